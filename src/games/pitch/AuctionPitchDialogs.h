#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "games/pitch/PitchEngine.h"
#include "games/pitch/PitchRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The six Auction Pitch options. Read-only (a guest, a resumed game) leaves only OK and
// Cancel.
class CAuctionPitchRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CAuctionPitchRulesDlg(QWidget* parent, const CPitchRules& rules, bool readOnly);
    // The values after OK.
    const CPitchRules& Rules() const { return m_rules; }

    // Controls by their old ids (1028..1031, 1036, 1037 the scores, 1039/1040 Won/Dealt,
    // 1035, 1038, 1041, 1061 the options), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    CPitchRules m_rules;
    QRadioButton* m_score[6] = {};
    QRadioButton* m_won = nullptr;
    QRadioButton* m_dealt = nullptr;
    QCheckBox* m_smudge = nullptr;
    QCheckBox* m_match = nullptr;
    QCheckBox* m_minimum = nullptr;
    QCheckBox* m_stick = nullptr;
};

// Which buttons of the bid dialog are enabled (index 0 "Pass", 1..4 the bids) and the one
// the pointer goes to.
struct PitchBidButtons
{
    bool enabled[5] = {};
    int target = 0;
};
PitchBidButtons PitchBidButtonsFor(int highBid, bool isDealer, const CPitchRules& rules);

// The human's turn in the auction. exec() answers 0 for a pass or the bid 1..4; Enter and
// Escape do nothing, so a bid is never made by accident.
class CAuctionPitchBidDlg : public QDialog
{
    Q_OBJECT
public:
    CAuctionPitchBidDlg(QWidget* parent, int highBid, bool isDealer, const CPitchRules& rules);
    // 0 "Pass", 1..4 the bid buttons.
    QPushButton* Button(int bid) const { return bid >= 0 && bid <= 4 ? m_buttons[bid] : nullptr; }
    int Target() const { return m_target; }

public slots:
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_buttons[5] = {};
    QLineEdit* m_focus = nullptr;
    int m_target = 0;
};

// The texts of the score sheet: who took each point ("NONE" for nobody) and one row per
// seat, marked when its total is the highest.
struct PitchScoreSheet
{
    QString high, low, jack, game;
    QString names[4];
    int hand[4] = {};
    int total[4] = {};
    bool marked[4] = {};
};
PitchScoreSheet MakePitchScoreSheet(const CAuctionPitchEngine& engine);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CAuctionPitchScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CAuctionPitchScoreDlg(QWidget* parent, const CAuctionPitchEngine& engine, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const PitchScoreSheet& Sheet() const { return m_sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PitchScoreSheet m_sheet;
    QFont m_font;
    QPushButton* m_ok = nullptr;
};
