/*
 * Keeps a dialog's pictures in an off-screen surface. Showing or painting builds it on demand
 * through the derived class's DrawPictures, each paint copies it and then calls PaintOver, and
 * Finish releases it.
 */
#include "dialogs/CardPictureDlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/AppGlobals.h"
#include "dialogs/DialogPlacement.h"
#include "gfx/TablePictures.h"

CCardPictureDlg::CCardPictureDlg(QWidget* parent) : QDialog(parent), m_scale(g_pictures.scale)
{
}

CCardPictureDlg::~CCardPictureDlg() = default;

void CCardPictureDlg::showEvent(QShowEvent* event)
{
    // A box shown again after Finish may build its surface anew.
    m_finished = false;
    if (!m_surface)
        BuildSurface();
    QDialog::showEvent(event);
}

void CCardPictureDlg::BuildSurface()
{
    // The card faces are read when a game first needs them; these boxes draw them too.
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    // Held locally until complete: if Create fails, m_surface stays null and the next paint tries
    // again.
    auto surface = std::make_unique<CTableSurface>();
    if (!surface->Create(width() + 1, height() + 1, g_pictures.cardBacks[0]))
        return;
    surface->FillRect(surface->Rect(), QColor(192, 192, 192));
    DrawPictures(*surface);
    m_surface = std::move(surface);
}

void CCardPictureDlg::paintEvent(QPaintEvent*)
{
    // Without the flag, a paint arriving after Finish would rebuild the freed surface.
    if (!m_surface && !m_finished)
        BuildSurface();
    QPainter p(this);
    if (m_surface)
        m_surface->BackBuffer().Draw(p, 0, 0);
    PaintOver(p);
}

void CCardPictureDlg::Finish(int result)
{
    m_surface.reset();
    m_finished = true;
    done(result);
}

void CCardPictureDlg::PlaceCentred(int width, int height)
{
    setFixedSize(width, height);
    CentreOnMainWindow(this);
}

void CCardPictureDlg::PlaceBottomButton(QPushButton* button)
{
    const QSize size(75, 23);
    // Needs the final dialog size: 400 by 200 puts the button at 162,172.
    button->setGeometry((width() - size.width()) / 2, height() - 5 - size.height(), size.width(),
                        size.height());
}
