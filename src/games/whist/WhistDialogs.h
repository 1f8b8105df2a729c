#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <vector>

#include "games/whist/WhistEngine.h"
#include "games/whist/WhistRules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The two Whist options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CWhistRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CWhistRulesDlg(QWidget* parent, const WhistRules& rules, bool readOnly);
    // The values after OK.
    const WhistRules& Rules() const { return m_rules; }

    // Controls by their old ids (1008 the score, 1026 team play), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    WhistRules m_rules;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_teamPlay = nullptr;
};

// One text of the score sheet at its client position; blue marks the leading side.
struct WhistScoreText
{
    int x = 0;
    int y = 0;
    QString text;
    bool blue = false;
};

// What the sheet writes for the hand just scored.
std::vector<WhistScoreText> WhistScoreSheet(const QString names[4], const int tricks[4],
                                            const int handPoints[4], const int totals[4],
                                            bool teamPlay);

// The score sheet after each hand; runs modally from its constructor unless told not to.
class CWhistScoreDlg : public QDialog
{
    Q_OBJECT
public:
    CWhistScoreDlg(QWidget* parent, const CWhistEngine& engine, QWidget* centreOn, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const std::vector<WhistScoreText>& Texts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<WhistScoreText> m_texts;
    QFont m_font;
    QPushButton* m_ok = nullptr;
    QWidget* m_centreOn = nullptr;
};
