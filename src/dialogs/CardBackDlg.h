#pragma once

#include "dialogs/CardPictureDlg.h"

// "Select Card Back": the sixteen backs in two rows; a click selects one, OK keeps it.
// Runs modally from the constructor. Escape or closing the box keeps the back selected
// last, as OK does.
class CCardBackDlg : public CCardPictureDlg
{
    Q_OBJECT
public:
    CCardBackDlg(int currentBack, QWidget* parent);

    // For tests: built, not run.
    struct NoRun
    {
    };
    CCardBackDlg(int currentBack, QWidget* parent, NoRun);

    // The back to use from now on (0..15).
    int GetBack() const { return m_back; }
    // The back framed at the moment.
    int Highlighted() const { return m_highlighted; }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void DrawPictures(CTableSurface& surface) override;
    void PaintOver(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_back;
    int m_highlighted;
    QPushButton* m_ok = nullptr;
};
