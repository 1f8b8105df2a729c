#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "games/ohhell/OhHellEngine.h"
#include "games/ohhell/OhHellRules.h"

class QComboBox;
class QPushButton;
class QRadioButton;

// The three Oh Hell options. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class COhHellRulesDlg : public QDialog
{
    Q_OBJECT
public:
    COhHellRulesDlg(QWidget* parent, const COhHellRules& rules, bool readOnly);
    // The values after OK.
    const COhHellRules& Rules() const { return m_rules; }

    // Controls by their old ids (1088/1089 the two lists, 1090/1091 the zero options),
    // for tests.
    QWidget* Control(int id) const;

public slots:
    void accept() override;

private:
    COhHellRules m_rules;
    bool m_readOnly = false;
    QComboBox* m_starting = nullptr;
    QComboBox* m_ending = nullptr;
    QRadioButton* m_zeroTen = nullptr;
    QRadioButton* m_zeroPlus = nullptr;
};

// One row of number buttons, "0" up to the cards per hand; the dialog's result is the
// number pressed. Enter, Escape and the close box do nothing: a bid must be chosen.
class COhHellBidDlg : public QDialog
{
    Q_OBJECT
public:
    COhHellBidDlg(int cardsPerHand, QWidget* parent);
    // Button of bid n (0..13), shown or not.
    QPushButton* Button(int n) const;
    int Bid() const { return m_bid; }

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_buttons[kOhHellMaxCards + 1] = {};
    int m_bid = -1;
};

// One row of the score sheet.
struct OhHellScoreLine
{
    QString name;
    int bid = 0;
    int won = 0;
    int hand = 0;
    int total = 0;
    bool leading = false; // among the highest totals
};

// The sheet's rows from the engine.
void OhHellScoreSheet(const COhHellEngine& engine, OhHellScoreLine out[kOhHellSeats]);

// The result of a hand; runs modally from its constructor unless told not to.
class COhHellScoreDlg : public QDialog
{
    Q_OBJECT
public:
    COhHellScoreDlg(QWidget* parent, const COhHellEngine& engine, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const OhHellScoreLine& Line(int seat) const { return m_lines[seat]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    OhHellScoreLine m_lines[kOhHellSeats];
    QFont m_font;
    QPushButton* m_ok = nullptr;
};
