#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The four Pinochle options. Switching the game type shows that type's own stored score;
// the count exists only for Partnership Auction. Read-only (a guest, a resumed game)
// leaves only OK and Cancel.
class CPinochleRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CPinochleRulesDlg(QWidget* parent, const PinochleRules& rules, bool readOnly);
    // The values after OK.
    const PinochleRules& Rules() const { return m_rules; }

    // Controls by their old ids (1086/1087 game type, 1008 score, 1089 count group,
    // 1084/1085 count), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    void ShowGameType(int type);

    PinochleRules m_rules;
    QRadioButton* m_auction = nullptr;
    QRadioButton* m_doublePack = nullptr;
    QLineEdit* m_score = nullptr;
    QGroupBox* m_countBox = nullptr;
    QRadioButton* m_original = nullptr;
    QRadioButton* m_simplified = nullptr;
};

// The human's auction turn: the bids from the high bid + 10 (at least the minimum) to
// 2000, "Bid" and "Pass". exec() gives the bid, 0 for a pass; Escape does nothing.
class CPinochleBidDlg : public QDialog
{
    Q_OBJECT
public:
    CPinochleBidDlg(QWidget* parent, int highBid, int gameType);
    QComboBox* List() const { return m_list; }
    QPushButton* BidButton() const { return m_bid; }
    QPushButton* PassButton() const { return m_pass; }

public slots:
    void reject() override {}

private:
    QComboBox* m_list = nullptr;
    QPushButton* m_bid = nullptr;
    QPushButton* m_pass = nullptr;
};

// One partnership's row of the score sheet.
struct PinochleScoreRow
{
    int bid = -1; // the high bid when this side bid it, else -1 (not shown)
    int won = 0;  // counters taken this hand
    int meld = 0; // meld that counted
    int total = 0;
    bool marked = false; // the higher total
    QString names;
};
void PinochleScoreSheet(const CPinochleEngine& engine, PinochleScoreRow rows[2]);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CPinochleScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CPinochleScoreDlg(QWidget* parent, const CPinochleEngine& engine, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const PinochleScoreRow& Row(int team) const { return m_rows[team == 1 ? 1 : 0]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PinochleScoreRow m_rows[2];
    QFont m_font;
    QPushButton* m_ok = nullptr;
};
