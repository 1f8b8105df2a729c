/*
 * Shows three received cards face up in a modal dialog with one OK button. The public constructor
 * delegates to the one that builds the window and then runs it, so creating the object blocks
 * until the dialog is closed. Both ways of closing go through Finish with their own result code.
 */
#include "dialogs/PassedCardsDlg.h"

#include <QPushButton>

#include "dialogs/CardDialogsLayout.h"
#include "dialogs/MessageBoxLayout.h"
#include "gfx/AutoMouse.h"
#include "gfx/CardDrawing.h"

// Keeps only the pointer to the cards, so the caller's array must outlive the dialog and its
// repaints.
CPassedCardsDlg::CPassedCardsDlg(const CCard cards[3], QWidget* parent, NoRun)
    : CCardPictureDlg(parent), m_cards(cards)
{
    setWindowTitle(QStringLiteral("Cards passed to you"));
    const DialogSize size = PassedCardsDialogSize(m_scale);
    PlaceCentred(size.width, size.height);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    PlaceBottomButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &CPassedCardsDlg::accept);
}

CPassedCardsDlg::CPassedCardsDlg(const CCard cards[3], QWidget* parent)
    : CPassedCardsDlg(cards, parent, NoRun{})
{
    // Virtual calls made during this loop stop at this class, because a derived part would not be
    // constructed yet.
    exec();
}

void CPassedCardsDlg::DrawPictures(CTableSurface& surface)
{
    if (!m_cards)
        return;
    for (int i = 0; i < 3; ++i) {
        const TableRect r = PassedCardRect(m_scale, i);
        DrawCardFace(surface, g_pictures, r.left, r.top, m_cards[i]);
    }
}

void CPassedCardsDlg::showEvent(QShowEvent* event)
{
    CCardPictureDlg::showEvent(event);
    // Whatever AutoMouse says: the player has to acknowledge the cards.
    PointToWidgetCentre(m_ok, true);
}

void CPassedCardsDlg::accept()
{
    Finish(IDOK);
}

void CPassedCardsDlg::reject()
{
    Finish(IDCANCEL);
}
