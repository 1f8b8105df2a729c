/*
 * Shows one card face up with an OK button and moves the pointer onto that button once the box is
 * on screen. The NoRun constructor only builds the box; the public two-argument one builds it the
 * same way and then runs it.
 */
#include "dialogs/TrumpCardDlg.h"

#include <QPushButton>

#include "dialogs/CardDialogsLayout.h"
#include "dialogs/MessageBoxLayout.h"
#include "gfx/AutoMouse.h"
#include "gfx/CardDrawing.h"

CTrumpCardDlg::CTrumpCardDlg(CCard card, QWidget* parent, NoRun)
    : CCardPictureDlg(parent), m_card(card)
{
    setWindowTitle(QStringLiteral("Trump card"));
    const DialogSize size = TrumpCardDialogSize(m_scale);
    PlaceCentred(size.width, size.height);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    PlaceBottomButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &CTrumpCardDlg::accept);
}

CTrumpCardDlg::CTrumpCardDlg(CCard card, QWidget* parent) : CTrumpCardDlg(card, parent, NoRun{})
{
    // The delegated constructor has finished here, so m_ok exists when exec leads to showEvent.
    exec();
}

void CTrumpCardDlg::DrawPictures(CTableSurface& surface)
{
    const TableRect r = TrumpCardRect(m_scale);
    DrawCardFace(surface, g_pictures, r.left, r.top, m_card);
}

void CTrumpCardDlg::showEvent(QShowEvent* event)
{
    CCardPictureDlg::showEvent(event);
    PointToWidgetCentre(m_ok, true);
}

void CTrumpCardDlg::accept()
{
    Finish(IDOK);
}

void CTrumpCardDlg::reject()
{
    Finish(IDCANCEL);
}
