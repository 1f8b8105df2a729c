/*
 * Lets the player pick one of sixteen card backs. The shared layout functions give both the
 * drawing places and the hit test. A click moves only the highlight, and either way of closing
 * copies it to the chosen back before Finish ends the box.
 */
#include "dialogs/CardBackDlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "dialogs/CardDialogsLayout.h"
#include "dialogs/MessageBoxLayout.h"
#include "gfx/CardDrawing.h"

// A number outside 0..15 becomes 0, so 16 or -1 starts with back 0 chosen and framed.
CCardBackDlg::CCardBackDlg(int currentBack, QWidget* parent, NoRun)
    : CCardPictureDlg(parent), m_back(currentBack >= 0 && currentBack <= 15 ? currentBack : 0),
      m_highlighted(m_back)
{
    setWindowTitle(QStringLiteral("Select Card Back"));
    const DialogSize size = CardBackDialogSize(m_scale);
    // The size must be fixed first, because PlaceBottomButton reads it.
    PlaceCentred(size.width, size.height);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    PlaceBottomButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &CCardBackDlg::accept);
}

CCardBackDlg::CCardBackDlg(int currentBack, QWidget* parent)
    : CCardBackDlg(currentBack, parent, NoRun{})
{
    exec();
}

void CCardBackDlg::DrawPictures(CTableSurface& surface)
{
    for (int back = 0; back < 16; ++back) {
        const TableRect r = CardBackRect(m_scale, back);
        DrawCardBack(surface, g_pictures, back, r.left, r.top);
    }
}

void CCardBackDlg::PaintOver(QPainter& painter)
{
    // The frame goes on the window, not the surface, so the next repaint wipes the old one.
    const BackFrame frame = CardBackFrame(m_scale, m_highlighted);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (const TableRect& r : {frame.inner, frame.outer})
        painter.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void CCardBackDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int back = CardBackAt(m_scale, pos.x(), pos.y());
    if (back < 0)
        return;
    // GetBack still answers the earlier back until the box closes.
    m_highlighted = back;
    update();
}

void CCardBackDlg::accept()
{
    m_back = m_highlighted;
    Finish(IDOK);
}

void CCardBackDlg::reject()
{
    // The box has only OK: Escape or closing it is no backing out, the click stands.
    m_back = m_highlighted;
    Finish(IDCANCEL);
}
