#pragma once

#include <QDialog>
#include <QFont>

#include "games/hearts/HeartsEngine.h"
#include "games/hearts/HeartsRules.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The eight Hearts options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CHeartsRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CHeartsRulesDlg(QWidget* parent, const HeartsRules& rules, bool readOnly);
    // The values after OK.
    const HeartsRules& Rules() const { return m_rules; }

    // Controls by their old ids (1008 the score, 1050..1053 passing, 1054..1056, 1082,
    // 1084/1085 shooting, 1126), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    HeartsRules m_rules;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_deuce = nullptr;
    QCheckBox* m_broken = nullptr;
    QCheckBox* m_points = nullptr;
    QCheckBox* m_goTo0 = nullptr;
    QCheckBox* m_quit = nullptr;
    QRadioButton* m_pass[4] = {};
    QRadioButton* m_add26 = nullptr;
    QRadioButton* m_subtract26 = nullptr;
};

// One line of the score sheet.
struct HeartsScoreLine
{
    int hand = 0;
    int total = 0;
    bool marked = false; // among the lowest totals
};

// The sheet's values from the engine's scores: the lines and the shooter (-1 for none).
int HeartsScoreSheet(const int hand[4], const int totals[4], bool shootingAdd26,
                     HeartsScoreLine out[4]);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CHeartsScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CHeartsScoreDlg(QWidget* parent, const CHeartsEngine& engine, bool shootingAdd26,
                    QWidget* centreOn, bool run = true);
    QPushButton* OkButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_names[4];
    HeartsScoreLine m_lines[4];
    int m_shooter = -1;
    QFont m_font;
    QPushButton* m_ok = nullptr;
    QWidget* m_centreOn = nullptr;
};
