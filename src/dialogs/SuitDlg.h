#pragma once

#include "dialogs/CardPictureDlg.h"

// "Choose a Suit": four aces; a click on one ends the box with IDOK and that suit. With
// Cancel hidden (Pinochle's trump, which must be named) the box only closes on an ace:
// Escape and closing do nothing.
class CSuitDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CSuitDlg(QWidget* parent, bool hideCancel);

    // 0 clubs, 1 diamonds, 2 spades, 3 hearts; -1 until an ace was clicked.
    int GetSuit() const { return m_suit; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void reject() override;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int m_suit = -1;
    bool m_hideCancel;
    QPushButton* m_cancel = nullptr;
};
