/*
 * Shows a phrase beside a portrait and runs its life with four timers. ShowPhrase resets the
 * mouth, draws the rest picture and starts the delay before talking; when that ends,
 * OnStartTalking starts the repeating mouth steps, and the reading time leads to Hide, by way of
 * OnFlightCheck while a card is moving. Portraits are copied into m_surface by DrawPicture, and
 * paintEvent puts that copy on the screen. EnsureSurface makes the surface on demand, so a
 * display-size change can drop it and lay the balloon out again.
 */
#include "characters/SpeechBalloon.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "app/AppGlobals.h"
#include "characters/Characters.h"
#include "frame/MainFrame.h"
#include "gfx/TablePictures.h"
#include "platform/Dib.h"
#include "platform/Waits.h"

namespace {

double g_timeScale = 1.0;

QTimer* MakeTimer(QObject* parent, bool singleShot)
{
    auto* timer = new QTimer(parent);
    timer->setSingleShot(singleShot);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

void CSpeechBalloon::SetTimeScaleForTests(double scale)
{
    g_timeScale = scale > 0 ? scale : 1.0;
}

CSpeechBalloon::CSpeechBalloon(CMainFrame* owner, int character, int position)
    : QFrame(owner ? owner->TableWidget() : nullptr), m_owner(owner),
      m_displaySize(owner ? owner->DisplaySize() : 0),
      m_character(IsValidCharacter(character) ? character : -1), m_position(position)
{
    Init(parentWidget());
}

CSpeechBalloon::CSpeechBalloon(QWidget* table, int displaySize, int character, int position)
    : QFrame(table), m_displaySize(displaySize),
      m_character(IsValidCharacter(character) ? character : -1), m_position(position)
{
    Init(table);
}

CSpeechBalloon::~CSpeechBalloon() = default;

void CSpeechBalloon::Init(QWidget*)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextFormat(Qt::PlainText);
    QFont font = m_text->font();
    font.setPointSize(8);
    m_text->setFont(font);

    m_readingTimer = MakeTimer(this, true);
    m_startTimer = MakeTimer(this, true);
    m_flightTimer = MakeTimer(this, false);
    m_mouthTimer = MakeTimer(this, false);
    connect(m_readingTimer, &QTimer::timeout, this, &CSpeechBalloon::OnReadingTime);
    connect(m_startTimer, &QTimer::timeout, this, &CSpeechBalloon::OnStartTalking);
    connect(m_flightTimer, &QTimer::timeout, this, &CSpeechBalloon::OnFlightCheck);
    connect(m_mouthTimer, &QTimer::timeout, this, &CSpeechBalloon::OnMouth);

    Place();
    hide();
}

// With an owner the display size is read afresh on each call, so a change reaches Place and the
// drawing without being stored here; m_displaySize counts only for a balloon without one.
DisplayScale CSpeechBalloon::Scale() const
{
    return DisplayScale::ForSize(m_owner ? m_owner->DisplaySize() : m_displaySize);
}

void CSpeechBalloon::Place()
{
    const DisplayScale scale = Scale();
    const BalloonRect r = BalloonPlacement(m_position, scale.factor);
    setGeometry(r.x, r.y, r.width, r.height);
    m_text->setGeometry(scale.S(100), scale.S(5), scale.S(135), scale.S(100));
}

QString CSpeechBalloon::Text() const
{
    return m_text->text();
}

void CSpeechBalloon::StartTimer(QTimer* timer, int ms)
{
    // At least 1 ms: a repeating timer at 0 would fire on every pass of the event loop. With a
    // scale of 0.01 a period of 50 ms comes to 0 and is raised to 1.
    timer->start(std::max(1, static_cast<int>(ms * g_timeScale)));
}

void CSpeechBalloon::StopTimer(QTimer* timer)
{
    timer->stop();
}

void CSpeechBalloon::ShowPhrase(const QString& text, int restImage, bool stay)
{
    // This comes first because the rest picture, the current picture and the delay below are read
    // from the mouth. The length is taken without the quotes.
    m_mouth.Start(static_cast<int>(text.size()), restImage);
    StopTimer(m_readingTimer);
    StopTimer(m_flightTimer);
    StopTimer(m_mouthTimer);
    m_text->setText(QLatin1Char('"') + text + QLatin1Char('"'));
    show();
    raise();
    // The rest picture is in place before the mouth starts to move.
    if (m_surface)
        DrawPicture(m_mouth.Rest());
    else
        EnsureSurface();
    repaint();
    StartTimer(m_startTimer, StartTalkingDelay(m_mouth.Current()));
    // A phrase that stays starts no reading timer, so it stands until HidePhrase or until a later
    // phrase runs out.
    if (!stay)
        StartTimer(m_readingTimer, BalloonReadingTime(g_messageSpeed));
}

void CSpeechBalloon::HidePhrase()
{
    Hide(m_readingTimer);
}

void CSpeechBalloon::Hide(QTimer* expiring)
{
    hide();
    StopTimer(expiring);
    StopTimer(m_mouthTimer);
    // The table under the balloon comes back at once.
    if (QWidget* table = parentWidget())
        table->repaint(geometry());
}

void CSpeechBalloon::OnStartTalking()
{
    m_mouth.BeginTalking();
    StopTimer(m_startTimer);
    StartTimer(m_mouthTimer, kMouthStepMs);
}

void CSpeechBalloon::OnMouth()
{
    const int picture = m_mouth.Step();
    if (picture >= 0 && m_surface)
        DrawPicture(picture);
}

void CSpeechBalloon::OnReadingTime()
{
    // A balloon never leaves while a card is in flight.
    if (g_animating > 0) {
        // The repeating flight timer takes over from the single reading time and looks again until
        // no card is moving.
        StartTimer(m_flightTimer, kFlightCheckMs);
        StopTimer(m_readingTimer);
        return;
    }
    Hide(m_readingTimer);
}

void CSpeechBalloon::OnFlightCheck()
{
    if (g_animating > 0)
        return;
    Hide(m_flightTimer);
}

void CSpeechBalloon::EnsureSurface()
{
    if (m_surface)
        return;
    const int side = Scale().portrait;
    auto surface = std::make_unique<CDIB>();
    if (!surface->Create(side, side))
        return;
    if (m_character >= 0) {
        if (const CDIB* first = g_pictures.portraits[m_character][kTalkingPicture].get())
            surface->SetColors(first->Colors());
    }
    // Handed over before drawing, since DrawPicture returns at once without m_surface.
    m_surface = std::move(surface);
    DrawPicture(m_mouth.Current());
}

void CSpeechBalloon::DrawPicture(int picture)
{
    if (!m_surface)
        return;
    // Noted before the checks below, so both values move on even for a balloon without a portrait.
    m_lastDrawn = picture;
    ++m_drawCount;
    if (m_character < 0 || picture < 0 || picture > 7)
        return;
    const CDIB* portrait = g_pictures.portraits[m_character][picture].get();
    if (!portrait)
        return;
    portrait->CopyBits(*m_surface, 0, 0, m_surface->GetWidth(), m_surface->GetHeight(), 0, 0,
                       PaletteIndex(kTransparentIndex));
    const DisplayScale scale = Scale();
    update(QRect(scale.S(10), scale.S(5), m_surface->GetWidth(), m_surface->GetHeight()));
}

void CSpeechBalloon::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The first paint may make the surface, and DrawPicture then asks for one more paint; that one
    // finds the surface made, so the paints do not go on.
    EnsureSurface();
    if (!m_surface)
        return;
    QPainter painter(this);
    const DisplayScale scale = Scale();
    m_surface->Draw(painter, scale.S(10), scale.S(5));
}

// The old surface has to go first, or EnsureSurface would keep it at the former portrait size. The
// pictures are loaded before the new one is made because its colours come from them.
void CSpeechBalloon::RelayoutBalloon()
{
    m_surface.reset();
    Place();
    if (m_character >= 0)
        LoadCharacterPictures(g_pictures, g_bitmapsFolder, m_character);
    EnsureSurface();
    if (m_surface)
        DrawPicture(kTalkingPicture);
}
