/*
 * Shows the characters with their portraits and lets the player choose opponents from them.
 * Everything is drawn into one off-screen surface that paints copy to the window; clicks and the
 * blink timer change small parts of it and request a repaint of just those. COpponentSelection
 * holds who is chosen, and this dialog draws the frames to match its answers. The surface must
 * exist before ticks or clicks have an effect, and both ways of closing release it.
 */
#include "dialogs/OpponentsDlg.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>
#include <algorithm>
#include <climits>

#include "characters/Characters.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Records.h"
#include "frame/SavedGame.h"
#include "gfx/CardDrawing.h"
#include "gfx/TablePictures.h"
#include "platform/Fonts.h"

namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kSelected(0, 0, 127);

QRect ToQRect(const TableRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

QString OpponentsTitle(int gameKind, int count)
{
    // Cribbage has a single opponent, so the count is not used.
    if (gameKind == kGameCribbage)
        return QStringLiteral("Choose your opponent");
    return QStringLiteral("Choose your %1 opponents").arg(count);
}

COpponentsDlg::COpponentsDlg(int gameKind, QWidget* parent, const QString& title, int required,
                             int maximum, int excludedCharacter)
    : QDialog(parent), m_selection(required, maximum, excludedCharacter),
      m_excluded(IsValidCharacter(excludedCharacter) ? excludedCharacter : -1),
      m_maximum(std::clamp(maximum, 1, 3)), m_network(gameKind == kOpponentsNetwork),
      m_scale(g_pictures.scale)
{
    // Bounded by the already clamped maximum, so required 5 with maximum 2 becomes 2 and accept
    // never asks for more than can be chosen.
    m_required = std::clamp(required, 0, m_maximum);
    // The network list has no records: they are neither read here nor drawn in BuildSurface.
    if (!m_network)
        for (int c = 0; c < kCharacterCount; ++c)
            ReadRecord(gameKind, c, m_wins[c], m_losses[c]);

    m_font = TimesFont(15);

    setWindowTitle(title);
    const OpponentsWindowLayout w = OpponentsWindowOf(m_scale);
    setFixedSize(w.clientW, w.clientH);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setGeometry(w.okX, w.okY, m_scale.S(90), m_scale.S(25));
    m_cancel->setGeometry(w.cancelX, w.cancelY, m_scale.S(90), m_scale.S(25));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &COpponentsDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &COpponentsDlg::reject);
    // Opens 10 pixels right of and below the corner of the parent's window; without a parent no
    // place is set here.
    if (parent) {
        const QPoint corner = parent->window()->frameGeometry().topLeft();
        move(corner + QPoint(10, 10));
    }
}

COpponentsDlg::~COpponentsDlg() = default;

void COpponentsDlg::GetChosen(int& first, int& second, int& third) const
{
    // A place that is not filled holds a negative number, which callers must expect when fewer
    // than three were chosen.
    const auto& chosen = m_selection.Chosen();
    first = chosen[0];
    second = chosen[1];
    third = chosen[2];
}

void COpponentsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The surface exists before the first tick can reach it.
    if (!m_surface)
        BuildSurface();
    // A second show event while the timer runs must not restart the blinking; after a close it
    // begins again from step 0.
    if (!m_timer.isActive()) {
        m_blinkCounter = 0;
        m_timer.start(200, this);
    }
}

void COpponentsDlg::BuildSurface()
{
    // Stored only once Create succeeds. On failure m_ready stays 0, so clicks are ignored until a
    // later paint manages to build it.
    auto surface = std::make_unique<CTableSurface>();
    if (!surface->Create(width() + 1, height() + 1, g_pictures.cardBacks[0]))
        return;
    // Must be stored before the frames are drawn below, because DrawFrame returns at once without
    // m_surface.
    m_surface = std::move(surface);
    m_surface->FillRect(m_surface->Rect(), kLightGrey);
    const QColor black(0, 0, 0);
    if (!m_network) {
        const OpponentsWindowLayout w = OpponentsWindowOf(m_scale);
        const char* headings[3] = {"Beginner", "Intermediate", "Expert"};
        for (int i = 0; i < 3; ++i)
            m_surface->DrawText(w.headingX[i], w.headingY, QString::fromLatin1(headings[i]), m_font,
                                black);
    }
    // Gives three lines for the network list and four otherwise; each line index also picks its
    // height from cell.textY.
    auto linesOf = [&](int c) {
        const CharacterRecord& who = g_characters[c];
        QStringList lines = {QString::fromLatin1(who.name), QStringLiteral("Age: %1").arg(who.age),
                             QString::fromLatin1(who.homeTown)};
        if (!m_network)
            lines << QStringLiteral("Record: %1-%2").arg(m_wins[c]).arg(m_losses[c]);
        return lines;
    };
    for (int c = 0; c < kCharacterCount; ++c) {
        // The excluded character's cell stays blank and the others keep their places, so
        // OpponentAt needs no adjusting.
        if (c == m_excluded)
            continue;
        const OpponentCell cell = OpponentCellOf(m_scale, c);
        DrawPortrait(*m_surface, g_pictures, c, 3, cell.portraitX, cell.portraitY);
        const QStringList lines = linesOf(c);
        for (int i = 0; i < lines.size(); ++i)
            m_surface->DrawText(cell.textX, cell.textY[i], lines[i], m_font, black);
    }
    // The selection outlives the surface, so earlier choices get their frames back when the box is
    // shown again.
    for (int c : m_selection.Chosen())
        if (c >= 0)
            DrawFrame(c, true);
    // From here on mousePressEvent accepts clicks.
    m_ready = 1;
}

void COpponentsDlg::paintEvent(QPaintEvent*)
{
    // Tries again if the surface could not be created when the box was shown.
    if (!m_surface)
        BuildSurface();
    QPainter p(this);
    if (m_surface)
        m_surface->BackBuffer().Draw(p, 0, 0);
}

void COpponentsDlg::DrawFrame(int character, bool selected)
{
    if (!m_surface)
        return;
    const OpponentCell cell = OpponentCellOf(m_scale, character);
    const TableRect& f = cell.frame;
    // Deselecting draws the same outline in the background colour, which erases it without
    // touching the portrait.
    const QColor color = selected ? kSelected : kLightGrey;
    // A one-pixel outline: right and bottom edges lie inside the rectangle.
    m_surface->FillRect(QRect(f.left, f.top, f.Width(), 1), color);
    // With top 20 and bottom 100 the lower line fills row 99, the last one inside.
    m_surface->FillRect(QRect(f.left, f.bottom - 1, f.Width(), 1), color);
    m_surface->FillRect(QRect(f.left, f.top, 1, f.Height()), color);
    m_surface->FillRect(QRect(f.right - 1, f.top, 1, f.Height()), color);
    update(ToQRect(cell.repaint));
}

void COpponentsDlg::ShowPicture(int character, int picture)
{
    // Blink groups are fixed sets of characters, so without this test the excluded one could
    // appear in its blank cell.
    if (!m_surface || character == m_excluded)
        return;
    const OpponentCell cell = OpponentCellOf(m_scale, character);
    DrawPortrait(*m_surface, g_pictures, character, picture, cell.portraitX, cell.portraitY);
    update(QRect(cell.portraitX, cell.portraitY, m_scale.portrait, m_scale.portrait));
}

void COpponentsDlg::Tick()
{
    if (!m_surface)
        return;
    const BlinkStep step = BlinkStepAt(m_blinkCounter);
    // A negative group means nothing changes on this tick; the counter advances all the same, so
    // pauses are part of the sequence.
    if (step.group >= 0)
        for (int c : BlinkGroup(step.group))
            ShowPicture(c, step.picture);
    ++m_blinkCounter;
}

void COpponentsDlg::timerEvent(QTimerEvent* event)
{
    // Other timers of the dialog belong to the base class.
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QDialog::timerEvent(event);
}

void COpponentsDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_ready)
        return;
    const QPoint pos = event->position().toPoint();
    const int c = OpponentAt(m_scale, pos.x(), pos.y());
    // The blank cell still has a place in the layout, so a hit on it has to be turned away here.
    if (c < 0 || c == m_excluded)
        return;
    // Toggle has already updated the selection when it answers; the cases only bring the frames
    // into line with it.
    switch (m_selection.Toggle(c)) {
    case COpponentSelection::Click::Selected:
        DrawFrame(c, true);
        break;
    case COpponentSelection::Click::Replaced:
        // The character that gave way loses its frame, so the number of frames keeps matching the
        // number of choices.
        DrawFrame(m_selection.Replaced(), false);
        DrawFrame(c, true);
        break;
    case COpponentSelection::Click::Deselected:
        DrawFrame(c, false);
        break;
    case COpponentSelection::Click::Full:
        // The message runs its own event loop, so the portraits go on blinking behind it.
        ShowMessageBox(QStringLiteral("You have already selected the maximum number of players"));
        break;
    case COpponentSelection::Click::Ignored:
        break;
    }
}

void COpponentsDlg::accept()
{
    // Looks at one place only: with 2 required, index 1 must be filled. This relies on choices
    // filling the places from the front. When it fails, the box stays open with its selection
    // intact.
    if (m_required > 0 && m_selection.Chosen()[static_cast<size_t>(m_required - 1)] < 0) {
        ShowMessageBox(QStringLiteral("You have not chosen enough players"));
        return;
    }
    FreeSurface();
    done(IDOK);
}

void COpponentsDlg::reject()
{
    FreeSurface();
    done(IDCANCEL);
}

void COpponentsDlg::closeEvent(QCloseEvent* event)
{
    // Qt's own handling of the close is refused, so closing the window takes the same path as
    // Cancel and answers IDCANCEL.
    event->ignore();
    reject();
}

void COpponentsDlg::FreeSurface()
{
    // Stopped before the surface goes, so no further tick is due for a closed box; clearing
    // m_ready makes late clicks leave the selection alone.
    m_timer.stop();
    m_ready = 0;
    m_surface.reset();
}
