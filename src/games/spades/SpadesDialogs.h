#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <vector>

#include "games/spades/SpadesEngine.h"
#include "games/spades/SpadesRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The five Spades options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CSpadesRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CSpadesRulesDlg(QWidget* parent, const SpadesRules& rules, bool readOnly);
    // The values after OK.
    const SpadesRules& Rules() const { return m_rules; }
    int GetMinimumBid() const { return m_rules.minimumBid; }

    // Controls by their old ids (1008 the score, 1026 team play, 1048 first-trick spade,
    // 1044/1042/1049 minimum bid, 1045..1047 nil), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    SpadesRules m_rules;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_team = nullptr;
    QCheckBox* m_spadeFirst = nullptr;
    QRadioButton* m_minimum[3] = {}; // none, 1, 2
    QRadioButton* m_nil[3] = {};     // none, without passing, with passing
};

// The human's bid: fourteen buttons "0" to "13" in two rows, those the engine does not
// allow seat 0 now disabled and drawn so. Only a button ends it: Enter and Escape do
// nothing.
class CSpadesBidDlg : public QDialog
{
    Q_OBJECT
public:
    CSpadesBidDlg(QWidget* parent, const CSpadesEngine& engine);
    int Bid() const { return m_bid; }
    QPushButton* Button(int bid) const;

public slots:
    void reject() override {}
    void accept() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_buttons[14] = {};
    int m_bid = -1;
};

// One piece of text of the score sheet, at its client pixel.
struct SpadesSheetText
{
    int x = 0, y = 0;
    QString text;
    bool blue = false;

    bool operator==(const SpadesSheetText&) const = default;
};

// What the score sheet shows for the engine's hand just scored, team or solo.
std::vector<SpadesSheetText> SpadesScoreSheet(const CSpadesEngine& engine);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CSpadesScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CSpadesScoreDlg(QWidget* parent, const CSpadesEngine& engine, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const std::vector<SpadesSheetText>& Texts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<SpadesSheetText> m_texts;
    QFont m_font;
    QPushButton* m_ok = nullptr;
};
