#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "games/crazy8/Crazy8Engine.h"
#include "games/crazy8/Crazy8Rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Crazy 8 Rules": the winning score and the four options. Read-only (a guest, a resumed
// game) leaves only OK and Cancel.
class CCrazy8RulesDlg : public QDialog
{
    Q_OBJECT
public:
    CCrazy8RulesDlg(QWidget* parent, const Crazy8Rules& rules, bool readOnly);
    // The values after OK.
    const Crazy8Rules& Rules() const { return m_rules; }

    // Controls by their old ids (1008 the score, 1009, 1011, 1023, 1024 the options), for
    // tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    Crazy8Rules m_rules;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_drawTwo = nullptr;
    QCheckBox* m_skipNext = nullptr;
    QCheckBox* m_changeDirections = nullptr;
    QCheckBox* m_onlyDrawOne = nullptr;
};

// One row of the score sheet.
struct Crazy8ScoreLine
{
    QString name;
    int held = 0;
    int score = 0;
    int total = 0;
    bool leader = false; // among the highest totals
};

// The sheet's rows from the engine, one per seat in play; returns their number.
int Crazy8ScoreSheet(const CCrazy8Engine& engine, Crazy8ScoreLine out[4]);

// "Crazy 8 Score" after each hand; runs modally from its constructor unless told not to.
class CCrazy8ScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CCrazy8ScoreDlg(QWidget* parent, const CCrazy8Engine& engine, QWidget* centreOn,
                    bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    int Rows() const { return m_count; }
    const Crazy8ScoreLine& Row(int j) const { return m_lines[j]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Crazy8ScoreLine m_lines[4];
    int m_count = 0;
    QFont m_font;
    QPushButton* m_ok = nullptr;
    QWidget* m_centreOn = nullptr;
};
