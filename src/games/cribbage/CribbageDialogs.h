#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

#include "dialogs/CardPictureDlg.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/cribbage/CribbageRules.h"

class QPushButton;
class QRadioButton;

// Board and game length. Read-only (a guest, a resumed game) leaves only OK and Cancel.
class CCribbageRulesDlg : public QDialog
{
    Q_OBJECT
public:
    CCribbageRulesDlg(QWidget* parent, const CribbageRules& rules, bool readOnly);
    // The values after OK.
    const CribbageRules& Rules() const { return m_rules; }
    // The radio buttons by their old ids (1092..1094 the boards, 1095/1096 the length).
    QRadioButton* Control(int id) const;

public slots:
    void accept() override;

private:
    CribbageRules m_rules;
    QRadioButton* m_board[3] = {};
    QRadioButton* m_length[2] = {};
};

// What the count view shows for one counted hand or crib.
struct CribbageCountView
{
    QString title;
    CCard starter;
    CCard cards[4];
    int cardCount = 0;
    int breakdown[kCribBreakdownSize] = {};
    int total = 0;
};

// who: 0 or 1 a player's hand, -1 the dealer's crib.
CribbageCountView MakeCribbageCountView(const CCribbageEngine& engine, int who);

// The five cards of a counted hand and its points by kind; runs modally from its
// constructor unless told not to.
class CCribbageCountDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CCribbageCountDlg(QWidget* parent, const CribbageCountView& view, bool run = true);
    QPushButton* OkButton() const { return m_ok; }
    const CribbageCountView& View() const { return m_view; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void showEvent(QShowEvent* event) override;

private:
    CribbageCountView m_view;
    QFont m_font;
    QPushButton* m_ok = nullptr;
};
