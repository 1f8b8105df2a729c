#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <vector>

#include "games/thirtyone/ThirtyOneEngine.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The two 31 options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CThirtyOneRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CThirtyOneRulesDlg(QWidget* parent, int startingAmount, int blitzOption, bool readOnly);
    // The values after OK.
    int StartingAmount() const { return m_startingAmount; }
    int BlitzOption() const { return m_blitzOption; }

    // Controls by their old ids (1064 the amount, 1065 "Any 31", 1066 "Only on Ace, King
    // and Ten"), for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    int m_startingAmount;
    int m_blitzOption;
    QLineEdit* m_amount = nullptr;
    QRadioButton* m_any31 = nullptr;
    QRadioButton* m_aceKingTen = nullptr;
};

// One text of the score sheet at its client position; red marks a seat charged this hand.
struct ThirtyOneScoreText
{
    int x = 0;
    int y = 0;
    QString text;
    bool red = false;
};

// What the sheet writes after a hand: one row for every seat still in or just out.
std::vector<ThirtyOneScoreText> ThirtyOneScoreSheet(const CThirtyOneEngine& engine);

// The score sheet after each hand. Exec returns 0 for OK (and when it closes itself), 1
// for "Quit Game"; runs modally from its constructor unless told not to.
class CThirtyOneScoreDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 4000;

    CThirtyOneScoreDlg(QWidget* parent, const CThirtyOneEngine& engine, const bool remoteSeat[4],
                       bool guest, bool run = true);
    int Result() const { return m_result; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* QuitButton() const { return m_quit; }
    bool ClosesItself() const { return m_closesItself; }
    const std::vector<ThirtyOneScoreText>& Texts() const { return m_texts; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<ThirtyOneScoreText> m_texts;
    QFont m_font;
    QPushButton* m_ok = nullptr;
    QPushButton* m_quit = nullptr;
    QTimer* m_timer = nullptr;
    bool m_closesItself = false;
    int m_result = 0;
};
