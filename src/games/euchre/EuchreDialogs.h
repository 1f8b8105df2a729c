#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "dialogs/CardPictureDlg.h"
#include "games/euchre/EuchreEngine.h"
#include "games/euchre/EuchreRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The three Euchre options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CEuchreRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CEuchreRulesDlg(QWidget* parent, const EuchreRules& rules, bool readOnly);
    // The values after OK.
    const EuchreRules& Rules() const { return m_rules; }
    int GetWinningScore() const { return m_rules.winningScore; }
    int GetTeamPlay() const { return m_rules.teamPlay; }
    int GetDeckSize() const { return m_rules.deckSize; }

    // Controls by their old ids (1008 the score, 1060 team play, 1057..1059 deck sizes),
    // for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    EuchreRules m_rules;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_team = nullptr;
    QRadioButton* m_deck[3] = {};
};

// What the score sheet shows after a hand: one row per team (team play) or per seat.
struct EuchreScoreSheet
{
    int rows = 0;
    QString names[4];
    int tricks[4] = {};
    int hand[4] = {};
    int total[4] = {};
    bool marked[4] = {}; // drawn in blue: the leading total
    QString summary;
};
EuchreScoreSheet MakeEuchreScoreSheet(const CEuchreEngine& engine);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CEuchreScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CEuchreScoreDlg(QWidget* parent, const CEuchreEngine& engine, QWidget* centreOn,
                    bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const EuchreScoreSheet& Sheet() const { return m_sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    EuchreScoreSheet m_sheet;
    bool m_teamPlay = true;
    QFont m_font;
    QFont m_summaryFont;
    QPushButton* m_ok = nullptr;
    QWidget* m_centreOn = nullptr;
};

// "Choose a Suit" of the second bidding round: the aces of the three suits that may be
// named, and "Pass". IDOK with GetSuit(), or IDCANCEL for a pass.
class CEuchreSuitDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CEuchreSuitDlg(int excludedSuit, QWidget* parent);

    int GetSuit() const { return m_suit; }
    QPushButton* PassButton() const { return m_pass; }
    // The suit a click at a client point names (the excluded one never), or -1.
    int SuitAtPoint(int x, int y) const;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private:
    int m_suit = -1;
    int m_excluded = -1;
    QPushButton* m_pass = nullptr;
};
