// The title screen: its pictures, its ten game buttons and the mouse over them.
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <algorithm>

#include "app/AppGlobals.h"
#include "app/DataPaths.h"
#include "dialogs/MessageBox.h"
#include "frame/Commands.h"
#include "frame/GameTable.h"
#include "frame/MainFrame.h"
#include "frame/TitleLayout.h"
#include "gfx/TablePictures.h"
#include "gfx/TableView.h"

namespace {

QRect ToQRect(const TitleRect& r)
{
    // Both rectangle types include their edges, so 25..77 becomes a width of 53 with nothing to
    // add.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// Hands back a picture object even when the file did not load; the caller has to look at missing
// to tell.
std::unique_ptr<CDIB> LoadTitlePicture(const std::string& name, QString& missing)
{
    auto picture = std::make_unique<CDIB>();
    LoadPicture(*picture, g_bitmapsFolder, QString::fromStdString(name), &missing);
    return picture;
}

// The title picture made taller by repeating rows, or null when it is tall enough.
std::unique_ptr<CDIB> StretchTitleRows(const CDIB& picture, int height)
{
    const int width = picture.GetWidth();
    auto tall = std::make_unique<CDIB>();
    if (height <= picture.GetHeight() || !tall->Create(width, height))
        return nullptr;
    // The rows are copied as raw pixel values, so the taller picture needs the same colours to
    // look the same.
    tall->SetColors(picture.Colors());
    for (int y = 0; y < height; ++y)
        std::copy_n(picture.GetPixelAddress(0, TitleSourceRow(y, picture.GetHeight(), height)),
                    width, tall->GetPixelAddress(0, y));
    return tall;
}

} // namespace

// Shows the title screen and returns 0, or -1 when a picture file is missing. Pictures are loaded
// and drawn into the back buffer only while m_titleImage is null; otherwise just the menu, texts
// and button state are reset and the buffer is shown again. After a change of display size,
// FreeTitleImages has to come first, or the old size's pictures stay in use.
int CMainFrame::BuildTitleScreen()
{
    bool loaded = false;
    if (!m_titleImage) {
        QString missing;
        std::unique_ptr<CDIB> title = LoadTitlePicture(TitleImageFileName(m_displaySize), missing);
        std::unique_ptr<CDIB> buttons[10][2];
        // Both loops stop at the first failure, so missing still names that file. Everything is
        // held in locals until all the pictures are there; a failed load leaves the members
        // untouched and the next call tries again.
        for (int i = 0; i < 10 && missing.isEmpty(); ++i)
            for (int pressed = 0; pressed < 2 && missing.isEmpty(); ++pressed)
                buttons[i][pressed] =
                    LoadTitlePicture(TitleButtonFileName(m_displaySize, i + 1, pressed), missing);
        if (!missing.isEmpty()) {
            // Name the file that is really missing, whichever of the 21 it is.
            ShowMessageBox(QStringLiteral("Unable to find bitmap file %1").arg(missing));
            return -1;
        }
        m_titleImage = std::move(title);
        loaded = true;
        for (int i = 0; i < 10; ++i)
            for (int pressed = 0; pressed < 2; ++pressed)
                m_buttonImages[i][pressed] = std::move(buttons[i][pressed]);
    }
    m_pressedButton = 0;
    SetStatusMessage(QString());
    SetDealerText(QString());
    InstallTitleMenu();
    setWindowTitle(QStringLiteral("Vantrell"));
    UpdateOptionChecks();
    if (loaded) {
        // Measured once and then kept, so later loads stretch the title to the same height.
        if (m_titleClientHeight <= 0) {
            // The menu bar just installed sets where the client area ends: lay the window
            // out now rather than at its next show.
            if (QLayout* frameLayout = layout())
                frameLayout->activate();
            const QWidget* client = centralWidget();
            // Without a central widget, or while it has no height yet, the surface's height stands
            // in.
            m_titleClientHeight =
                client && client->height() > 0 ? client->height() : m_surface->Height();
        }
        const int clientH = m_titleClientHeight;
        // The picture is a little shorter than the client area between the menu and status
        // bars: it is stretched to fill it, rows repeated evenly, so nothing flat shows below.
        if (std::unique_ptr<CDIB> tall =
                StretchTitleRows(*m_titleImage, std::min(clientH, m_surface->Height())))
            m_titleImage = std::move(tall);
        // The title goes down first because the buttons are drawn on top of it.
        m_surface->DrawPicture(*m_titleImage, 0, 0);
        for (int i = 1; i <= 10; ++i) {
            const TitleRect at = TitleButtonPlace(m_displaySize, i);
            m_surface->DrawPicture(*m_buttonImages[i - 1][0], at.left, at.top);
        }
    }
    m_surface->BlitToWindow();
    return 0;
}

void CMainFrame::FreeTitleImages()
{
    // An empty m_titleImage is what makes BuildTitleScreen load again, and it also turns
    // DrawTitleButton into a no-op.
    m_titleImage.reset();
    for (auto& pair : m_buttonImages)
        for (auto& image : pair)
            image.reset();
}

void CMainFrame::DrawTitleButton(int button, bool pressed)
{
    // The button pictures are set together with m_titleImage, so testing the title covers them as
    // well.
    if (!m_titleImage || !HasSurface() || button < 1 || button > 10)
        return;
    const QRect dirty = ToQRect(TitleButtonDirtyRect(m_displaySize, button));
    // The title's own pixels first (no key), then the button with its see-through parts.
    m_titleImage->CopyBits(m_surface->BackBuffer(), dirty.x(), dirty.y(), dirty.width(),
                           dirty.height(), dirty.x(), dirty.y(), kNoKey);
    const TitleRect at = TitleButtonPlace(m_displaySize, button);
    m_surface->DrawPicture(*m_buttonImages[button - 1][pressed ? 1 : 0], at.left, at.top);
    AddDirtyRect(dirty);
    FlushDirtyRects();
}

void CMainFrame::ShowHandCursor(bool hand)
{
    if (hand == m_handCursor)
        return;
    m_handCursor = hand;
    m_tableView->SetHandCursor(hand);
}

void CMainFrame::PopupAt(QMenu* menu, QPoint globalPos)
{
    if (!menu)
        return;
    // Centred on the pointer, as the popups have always opened.
    menu->popup(globalPos - QPoint(menu->sizeHint().width() / 2, 0));
}

// Keeps the pressed look on the button under the pointer while the left button is down. Dragging
// from button 3 to 4 restores 3 and presses 4, so letting go there starts game 4.
void CMainFrame::OnTitleMouseMove(QPoint pos, Qt::MouseButtons buttons)
{
    const int over = TitleButtonAt(m_displaySize, pos.x(), pos.y());
    if (m_pressedButton && m_pressedButton != over) {
        DrawTitleButton(m_pressedButton, false);
        m_pressedButton = 0;
    }
    if ((buttons & Qt::LeftButton) && over) {
        if (m_pressedButton != over) {
            m_pressedButton = over;
            DrawTitleButton(over, true);
        }
    } else if (m_pressedButton) {
        // Reached when the pointer is still on the pressed button but the left button is no longer
        // down, for instance when the release did not arrive here.
        DrawTitleButton(m_pressedButton, false);
        m_pressedButton = 0;
    }
    SetStatusMessage(QString::fromLatin1(TitleButtonPrompt(over)));
    if (over) {
        m_capture = true;
        ShowHandCursor(true);
    } else if (!m_captureByPress) {
        // Off the buttons the hand goes away, unless a press made the capture; then it stays until
        // the release.
        m_capture = false;
        ShowHandCursor(false);
    }
}

void CMainFrame::OnTitleMousePress(Qt::MouseButton button, QPoint pos, QPoint globalPos)
{
    const int over = TitleButtonAt(m_displaySize, pos.x(), pos.y());
    if (button == Qt::RightButton) {
        if (over && !m_guest) {
            ShowHandCursor(false);
            // The popup does not block, so the game is remembered here for OnTitlePopupCommand,
            // which runs later.
            m_popupGame = over;
            PopupAt(m_titlePopup, globalPos);
        } else {
            // The options menu belongs to no game; 0 makes OnTitlePopupCommand ignore an id that
            // arrives now.
            m_popupGame = 0;
            PopupAt(m_menuBarOptions, globalPos);
        }
        return;
    }
    if (button != Qt::LeftButton || !over)
        return;
    m_pressedButton = over;
    DrawTitleButton(over, true);
    // m_captureByPress is set only when hovering had not already set m_capture, so that
    // OnTitleMouseMove knows which of the two began it.
    if (!m_capture) {
        m_capture = true;
        m_captureByPress = true;
    }
}

void CMainFrame::OnTitleMouseRelease(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    m_capture = false;
    m_captureByPress = false;
    // The release point decides, not the button first pressed; letting go beside the buttons
    // starts nothing.
    const int over = TitleButtonAt(m_displaySize, pos.x(), pos.y());
    if (!over)
        return;
    DrawTitleButton(over, false);
    m_pressedButton = 0;
    ShowHandCursor(false);
    // The command comes last, after the button, its state and the cursor are restored, so nothing
    // here touches the title once the new game command has run.
    OnCommand(kNewGameCommands[over - 1]);
}

void CMainFrame::OnTitlePopupCommand(int id)
{
    // Checked again when the choice arrives, because m_guest may have changed while the menu was
    // open. The kind test also keeps the m_popupGame - 1 lookups within 0..9.
    if (!IsGameKind(m_popupGame) || m_guest)
        return;
    switch (id) {
    case ID_POPUP_PLAY:
        OnCommand(kNewGameCommands[m_popupGame - 1]);
        break;
    case ID_POPUP_RULES:
        OnCommand(kRulesCommands[m_popupGame - 1]);
        break;
    case ID_POPUP_RECORDS:
        OnCommand(kRecordsCommands[m_popupGame - 1]);
        break;
    case ID_POPUP_PLAY_SAVED:
        OnPlaySavedGame();
        break;
    default:
        break;
    }
}
