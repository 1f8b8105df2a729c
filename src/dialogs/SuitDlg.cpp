/*
 * Shows four aces and ends with the suit of the one that was clicked. Drawing and hit testing both
 * work from the layout functions at m_scale, so picture and click area share one suit number from
 * 0 to 3. Cancel, Escape and the window's close button all meet in reject, which alone decides
 * whether the box may go.
 */
#include "dialogs/SuitDlg.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "cards/Card.h"
#include "dialogs/CardDialogsLayout.h"
#include "dialogs/MessageBoxLayout.h"
#include "gfx/CardDrawing.h"

CSuitDlg::CSuitDlg(QWidget* parent, bool hideCancel)
    : CCardPictureDlg(parent), m_hideCancel(hideCancel)
{
    setWindowTitle(QStringLiteral("Choose a Suit"));
    const DialogSize size = SuitDialogSize(m_scale);
    PlaceCentred(size.width, size.height);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    const QSize button(75, 23);
    m_cancel->setGeometry((size.width - button.width()) / 2, SuitCancelTop(m_scale), button.width(),
                          button.height());
    m_cancel->setVisible(!hideCancel);
    connect(m_cancel, &QPushButton::clicked, this, &CSuitDlg::reject);
    if (hideCancel)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void CSuitDlg::DrawPictures(CTableSurface& surface)
{
    for (int suit = 0; suit < 4; ++suit) {
        const TableRect r = SuitAceRect(m_scale, suit);
        DrawCardFace(surface, g_pictures, r.left, r.top, CCard(suit, 12));
    }
}

void CSuitDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int suit = SuitAt(m_scale, pos.x(), pos.y());
    if (suit < 0)
        return;
    // Stored before Finish, so GetSuit is already valid when the caller sees IDOK.
    m_suit = suit;
    Finish(IDOK);
}

void CSuitDlg::reject()
{
    // Without Cancel a suit has to be named: a game cannot go on without its trump.
    if (m_hideCancel)
        return;
    Finish(IDCANCEL);
}

void CSuitDlg::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window by itself; it goes only if reject reaches Finish.
    event->ignore();
    reject();
}
