/*
 * Runs the program's main window: it owns the drawing surface and one table object per game kind,
 * and holds the state the games share. StartUp follows construction and brings up folders,
 * pictures, sound and the title screen. From then on m_gameKind, 0 on the title screen, selects
 * the table that receives events. Moves from remote seats pass a gate on arrival and again when
 * the table is free to take them. Closing leads to a single ShutDown, put off while a wait still
 * runs inside game code.
 */
#include "frame/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <functional>

#include "app/AppGlobals.h"
#include "app/DataPaths.h"
#include "app/Preferences.h"
#include "characters/MusicPlayer.h"
#include "characters/PhraseTexts.h"
#include "characters/Video.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PlayerNameDlg.h"
#include "dialogs/Roster.h"
#include "frame/Commands.h"
#include "frame/FrameNetwork.h"
#include "frame/GameRegistry.h"
#include "frame/GameTable.h"
#include "frame/HelpWindow.h"
#include "frame/TitleLayout.h"
#include "gfx/AutoMouse.h"
#include "gfx/CardFlight.h"
#include "gfx/HandInput.h"
#include "gfx/TablePictures.h"
#include "gfx/TableView.h"
#include "net/NetEvents.h"
#include "net/RemoteMoveGate.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

QString Std(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

CMainFrame::CMainFrame() : CMainFrame(GameRegistry())
{
}

CMainFrame::CMainFrame(CGameRegistry& registry) : m_registry(registry)
{
    setWindowTitle(QStringLiteral("Vantrell"));
    // A fixed frame: caption, system menu and minimise, no sizing and no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);

    // A new window: waits aborted by an earlier one run again.
    ResetWaitAbort();
    // These are stand-by values: StartUp chooses the real scale from the desktop's width, and the
    // surface gets its buffer in SetupDisplaySize.
    m_scale = DisplayScale::ForSize(0);
    m_surface = std::make_unique<CTableSurface>();
    // The table is as large as the window; the menu and status bars cover its edges, as
    // they always have, so the view sits in a clipping holder.
    auto* holder = new QWidget(this);
    m_tableView = new CTableView(holder);
    m_tableView->move(0, 0);
    m_tableView->setMouseTracking(true);
    m_tableView->onPress = [this](QPoint pos, Qt::MouseButton button) {
        OnTableMousePress(button, pos, m_tableView->mapToGlobal(pos));
    };
    // During a wait or a flight a left click counts only if the table waits for the
    // human's card or pass; others would play a card at the next turn.
    m_tableView->keepHeldPress = [this](Qt::MouseButton button) {
        return button != Qt::LeftButton || m_gameKind == 0 || m_pickMode || m_passMode;
    };
    m_tableView->onRelease = [this](QPoint pos, Qt::MouseButton button) {
        OnTableMouseRelease(button, pos);
    };
    m_tableView->onMove = [this](QPoint pos, Qt::MouseButtons buttons) {
        OnTableMouseMove(pos, buttons);
    };
    m_tableView->onLeave = [this] { OnTableMouseLeave(); };
    setCentralWidget(holder);

    m_passButton = new QPushButton(QStringLiteral("Pass Cards"), m_tableView);
    m_passButton->setGeometry(400, 280, 90, 25);
    m_passButton->hide();
    connect(m_passButton, &QPushButton::clicked, this, [this] { OnCommand(ID_PASS_BUTTON); });

    m_messagePane = new QLabel(this);
    m_dealerPane = new QLabel(this);
    // Both panes show players' names, and a peer's name is never markup.
    m_messagePane->setTextFormat(Qt::PlainText);
    m_dealerPane->setTextFormat(Qt::PlainText);
    m_dealerPane->setFixedWidth(250);
    SetDealerText(QString());

    // The tables receive a reference to a window still under construction, so their constructors
    // may only rely on what is set up above. A kind without a factory stays null, which is why
    // callers test what Table returns.
    for (int kind = 1; kind <= kGameKinds; ++kind)
        m_tables[kind] = m_registry.Create(kind, *this);
    g_mainWindow = this;
    // The network side comes last because it filters this window's events from its construction
    // on, and the handlers it calls look up the tables.
    m_network = std::make_unique<CFrameNetwork>(*this);
}

CMainFrame::~CMainFrame()
{
    // Another window may have put itself here since, and its pointer must stay.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

// Kind 0, the title screen, gives null, so events that arrive between games find no table and are
// dropped by the callers' null checks.
CGameTable* CMainFrame::Table(int kind) const
{
    return IsGameKind(kind) ? m_tables[kind].get() : nullptr;
}

QWidget* CMainFrame::TableWidget() const
{
    return m_tableView;
}

bool CMainFrame::CheckColorDepth() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Eight bits per pixel are 256 colours. When no screen is reported the check passes.
    return !screen || screen->depth() >= 8;
}

// Returns false when the program should not go on. After a failure m_exitCode is 1; when the
// player cancels the name dialog it is left as it was, so that counts as an ordinary exit.
bool CMainFrame::StartUp(const StartUpOptions& options)
{
    // The defaults, the roster and the name reach the file in one write once the program
    // waits for the player, not on the way to the first window.
    struct WritesHeld
    {
        // Tying the hold to a local object releases the writes on every return below, the failed
        // ones included.
        WritesHeld() { HoldSettingsWrites(true); }
        ~WritesHeld() { HoldSettingsWrites(false); }
    } held;
    if (!CheckColorDepth()) {
        ShowMessageBox(QStringLiteral("You need to be in at least 256 color mode to play."));
        m_exitCode = 1;
        return false;
    }

    const DataFolders folders =
        FindDataPaths(g_programFolder.toStdString(), FindMediaRoot(MountedMediaRoots()));
    // The folders are set before anything is loaded, since the phrase texts, pictures, music and
    // voices are all looked up through them.
    g_bitmapsFolder = Std(folders.bitmaps);
    g_musicFolder = Std(folders.music);
    g_wavesFolder = Std(folders.waves);
    g_helpFolder = Std(folders.help);
    LoadPhraseTexts(g_wavesFolder);

    BuildCommandActions();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The player has to exist before ApplyPreferences, which hands it the mode, wave table and
    // song flags only when there is one.
    if (!m_pMusic)
        m_pMusic = new CMusicPlayer(this);
    const Preferences prefs = ApplyPreferences();
    m_pMusic->DetectSequencer();
    m_pMusic->SetMusicFolder(g_musicFolder);
    int width = options.desktopWidth;
    if (width < 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // In Qt, right() is the last column and not the width: a screen covering columns 0 to 1023
        // gives 1023, so one is added to get 1024.
        width = screen ? screen->geometry().right() + 1 : 640;
    }
    m_displaySize = ChooseDisplaySize(width);
    // The scale is set before SetupDisplaySize, which takes the font size, the window's size and
    // the button's place from it.
    m_scale = DisplayScale::ForSize(m_displaySize);
    if (!SetupDisplaySize()) {
        // Override cursors are stacked, so this early return has to take the wait cursor off
        // itself.
        QApplication::restoreOverrideCursor();
        m_exitCode = 1;
        return false;
    }
    m_pickMode = false;
    m_passMode = false;
    m_gameKind = 0;
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    PlayAviFile(this, QStringLiteral("ZLMLIK30.AVI"));
    // The status bar measures its font, and loading the font database would hold up the
    // first window, the video, which shows no text.
    BuildStatusBar();
    if (m_voicesOn)
        StartVoices(g_wavesFolder);
    if (m_musicMode != 0)
        RestartMusic();
    if (BuildTitleScreen() != 0) {
        m_exitCode = 1;
        return false;
    }
    show();
    TakeKeyboardFocus();
    m_tableView->repaint(); // the title is on the screen before any dialog comes up

    if (prefs.futureSelect) {
        if (!AskPlayerName())
            return false;
        TakeKeyboardFocus();
    }
    // The roster is consulted after the name dialog, so the id belongs to the name the player
    // settled on and not to the one he replaced.
    m_localPlayer.playerId = FindOrAddRosterPlayer(Std(m_localPlayer.name));
    m_localPlayer.character = -1;
    return true;
}

void CMainFrame::TakeKeyboardFocus()
{
    // Without a window manager nothing gives the window the keyboard, and F1 and the
    // menu accelerators would do nothing until the player clicked into it.
    m_tableView->setFocusPolicy(Qt::StrongFocus);
    activateWindow();
    m_tableView->setFocus(Qt::ActiveWindowFocusReason);
}

Preferences CMainFrame::ApplyPreferences()
{
    const Preferences p = LoadPreferences();
    m_animationRate = p.animationRate;
    m_cardBack = p.cardBack;
    g_backColor = p.backColor;
    g_textColor = p.textColor;
    m_musicMode = p.musicEnabled;
    if (m_pMusic) {
        m_pMusic->SetMode(p.musicEnabled);
        m_pMusic->SetWaveTable(p.waveTable != 0);
        m_pMusic->SetSongFlags(p.songEnabled);
        // The mode is read back from the player, so the frame holds what the player reports and
        // not merely what was asked for.
        m_musicMode = m_pMusic->GetMode();
    }
    m_voicesOn = p.soundEnabled != 0;
    g_messageSpeed = p.messageSpeed;
    m_readDelay = ReadDelayForSpeed(p.messageSpeed);
    g_autoMouse = p.autoMouse != 0;
    m_localPlayer.name = LocalPlayerName(p.playerName).toStdString();
    return p;
}

bool CMainFrame::AskPlayerName()
{
    CPlayerNameDlg dlg(this, Std(m_localPlayer.name));
    // Cancelling leaves both the name in memory and the stored one as they were.
    if (dlg.exec() == QDialog::Rejected)
        return false;
    m_tableView->repaint();
    m_localPlayer.name = dlg.GetName().toStdString();
    SavePlayerName(dlg.GetName());
    return true;
}

// Loads the start pictures for m_displaySize and fits font, window, button and back buffer to
// m_scale, so both must be set beforehand. On false the view has not been given the surface.
bool CMainFrame::SetupDisplaySize()
{
    const PictureLoadResult loaded = LoadStartPictures(g_pictures, g_bitmapsFolder, m_displaySize);
    if (!loaded.ok) {
        ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
        return false;
    }
    m_statusFont = QFont(QStringLiteral("Times New Roman"));
    m_statusFont.setStyleHint(QFont::Serif);
    m_statusFont.setBold(true);
    m_statusFont.setPixelSize(m_scale.statusFontPx);
    // At start-up the bar is not built yet, and BuildStatusBar applies the font when it is. This
    // line serves a call made after that.
    if (m_statusBarBuilt)
        ApplyStatusFont();
    setFixedSize(m_scale.width, m_scale.height);
    const ButtonPlace home = ActionButtonHome(m_scale);
    m_passButton->setGeometry(home.x, home.y, home.w, home.h);
    // Create is handed a card back, so the pictures must be loaded by now. The view receives the
    // surface only after the buffer has been made at the new size.
    if (!m_surface->Create(m_scale.width, m_scale.height, g_pictures.cardBacks[0]))
        return false;
    m_tableView->SetSurface(m_surface.get());
    return true;
}

void CMainFrame::BuildStatusBar()
{
    if (m_statusBarBuilt)
        return;
    m_statusBarBuilt = true;
    // The font first: the bar takes its height from the panes as they are added.
    ApplyStatusFont();
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_messagePane, 1);
    statusBar()->addPermanentWidget(m_dealerPane);
}

void CMainFrame::ApplyStatusFont()
{
    statusBar()->setFont(m_statusFont);
    m_messagePane->setFont(m_statusFont);
    m_dealerPane->setFont(m_statusFont);
}

// Loads the rest of the pictures when a table first needs them. A caller must stop at once on
// false: by then OnExit has shut the window down and the back buffer is gone.
bool CMainFrame::EnsureTablePictures()
{
    if (g_pictures.complete)
        return true;
    const PictureLoadResult loaded = EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    if (loaded.ok)
        return true;
    ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
    m_exitCode = 1;
    OnExit();
    return false;
}

void CMainFrame::AddDirtyRect(const QRect& rect)
{
    if (HasSurface())
        m_surface->AddDirtyRect(rect);
}

void CMainFrame::FlushDirtyRects()
{
    if (HasSurface())
        m_surface->FlushDirtyRects();
}

void CMainFrame::DrawCardFace(double x, double y, CCard card)
{
    // The table's pictures are requested at each draw, here and in the other card routines, so a
    // caller need not have loaded them beforehand.
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    ::DrawCardFace(*m_surface, g_pictures, x, y, card);
}

void CMainFrame::DrawCardBack(int back, double x, double y)
{
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    ::DrawCardBack(*m_surface, g_pictures, back, x, y);
}

bool CMainFrame::AnimateCardFace(double x0, double y0, double x1, double y1, CCard card,
                                 bool leaveDrawn)
{
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    return ::AnimateCardFace(*m_surface, g_pictures, m_animationRate, x0, y0, x1, y1, card,
                             leaveDrawn);
}

bool CMainFrame::AnimateCardBack(int back, double x0, double y0, double x1, double y1,
                                 bool leaveDrawn)
{
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    return ::AnimateCardBack(*m_surface, g_pictures, m_animationRate, back, x0, y0, x1, y1,
                             leaveDrawn);
}

HandLayout CMainFrame::LayoutHand(int seat, int count) const
{
    HandLayout layout;
    ::LayoutHand(seat, count, m_scale, layout);
    return layout;
}

// Copies the frame's display state into a HandPaint, so the painter works without knowing the
// frame. The table is called back only when the painter reports that the seat's panel must be
// redrawn.
void CMainFrame::DrawHand(const CPlayer& player, int seat, bool showDealt)
{
    EnsureTableBitmaps(g_pictures, g_bitmapsFolder);
    HandPaint how;
    how.gameKind = m_gameKind;
    how.passMode = m_passMode;
    how.selected = m_selected;
    // The range test protects the array; a seat outside 0 to 3 is drawn face down.
    how.faceUp = seat >= 0 && seat < 4 && m_faceUp[seat];
    how.cardBack = m_cardBack;
    how.euchreTrump = m_euchreDisplayTrump;
    how.euchreSameColor = m_euchreDisplaySameColor;
    how.crazy8TwoPlayers = m_crazy8TwoPlayers;
    how.backColor = g_backColor;
    const HandPaintResult painted =
        ::DrawHand(*m_surface, g_pictures, player, seat, showDealt, how);
    if (painted.redrawSeatPanel)
        if (CGameTable* table = Table(m_gameKind)) {
            table->DrawSeatPanel(seat);
            // The panel's box reaches over the tops of raised cards: they go on top again.
            ::PaintHandCards(*m_surface, g_pictures, player, seat, showDealt, how, painted.layout);
        }
}

// Starts the choice of cards to pass from seat 0's hand. The pointer is kept and not owned, so the
// hand must outlive the selection; a null hand is laid out with no cards.
void CMainFrame::BeginPassSelection(CPlayer* hand)
{
    m_passMode = true;
    m_selectedCount = 0;
    m_pPassHand = hand;
    m_handCount = hand ? hand->GetCardCount() : 0;
    m_handLayout = LayoutHand(0, m_handCount);
    for (int& s : m_selected)
        s = 0;
    const ButtonPlace place = PassButtonPlace(m_gameKind, m_scale);
    m_passButton->setText(QString::fromLatin1(place.caption));
    m_passButton->setGeometry(place.x, place.y, place.w, place.h);
    // No card is chosen yet, so the button starts disabled.
    m_passButton->setEnabled(false);
    m_passButton->show();
}

void CMainFrame::PointToHandCard(int index)
{
    ::PointToHandCard(m_tableView, m_handLayout, index, m_scale.cardH, g_autoMouse);
}

void CMainFrame::SetStatusMessage(const QString& text)
{
    m_statusText = text;
    m_messagePane->setText(text);
}

void CMainFrame::SetDealerText(const QString& name)
{
    // Without a dealer the pane is blank, rather than showing the caption with no name after it.
    m_dealerText = name.isEmpty() ? QString() : QStringLiteral("Dealer: ") + name;
    m_dealerPane->setText(m_dealerText);
}

void CMainFrame::RestartMusic()
{
    if (!m_pMusic)
        return;
    m_pMusic->Stop();
    // The song follows m_gameKind, so a change of game must be stored before this is called. On
    // the title screen the song is number 0.
    m_pMusic->PlaySong(m_gameKind);
}

void CMainFrame::QueueVoicePeek()
{
    if (m_voicesOn)
        ::QueueVoicePeek();
}

void CMainFrame::QueueVoiceNoPeek()
{
    // The release flag is set whether or not voices are on.
    ::QueueVoiceNoPeek();
}

void CMainFrame::DrawTableAgain()
{
    if (CGameTable* table = Table(m_gameKind)) {
        // DrawTable paints only the back buffer, so the result has to be copied to the window
        // afterwards. On the title screen there is no table and nothing is drawn.
        table->DrawTable();
        if (HasSurface())
            m_surface->BlitToWindow();
    }
}

// Collects the state shared by all games for a saved file. ApplyCommonBlock is its mirror: a field
// added to one has to be added to the other, or a resumed game loses it.
CommonTableBlock CMainFrame::MakeCommonBlock() const
{
    CommonTableBlock b;
    b.localName = m_localPlayer.name;
    b.localPlayerId = m_localPlayer.playerId;
    b.localCharacter = m_localPlayer.character;
    for (int i = 0; i < 4; ++i)
        b.faceUp[i] = m_faceUp[i] ? 1 : 0;
    b.dealer = m_dealer;
    b.cardBack = m_cardBack;
    b.voicesOn = m_voicesOn ? 1 : 0;
    b.handLayout = {m_handLayout.left,   m_handLayout.right, m_handLayout.top,
                    m_handLayout.bottom, m_handLayout.stepX, m_handLayout.stepY};
    b.handCount = m_handCount;
    b.pickMode = m_pickMode ? 1 : 0;
    b.pickupMode = m_pickupMode ? 1 : 0;
    b.passMode = m_passMode ? 1 : 0;
    // Any non-zero mark is stored as 1, so the block carries only 0 or 1 for each of the 13 cards.
    for (int i = 0; i < 13; ++i)
        b.selected[i] = m_selected[i] ? 1 : 0;
    b.selectedCount = m_selectedCount;
    b.passes = m_passes;
    b.currentSeat = m_currentSeat;
    b.leader = m_leader;
    b.trickCount = m_trickCount;
    b.bidCount = m_bidCount;
    return b;
}

// Takes the block over as it stands, so the values must have been checked before. The player's own
// values are put aside only if none are stored yet: resuming a second game before returning to the
// title must not save the first file's values as his.
void CMainFrame::ApplyCommonBlock(const CommonTableBlock& b)
{
    // The file's local player, card back and voices flag hold for this game only.
    if (!m_ownValues)
        m_ownValues = OwnValues{m_localPlayer, m_cardBack, m_voicesOn};
    m_localPlayer.name = b.localName;
    m_localPlayer.playerId = b.localPlayerId;
    m_localPlayer.character = b.localCharacter;
    for (int i = 0; i < 4; ++i)
        m_faceUp[i] = b.faceUp[i];
    m_dealer = b.dealer;
    m_cardBack = b.cardBack;
    m_voicesOn = b.voicesOn != 0;
    // This must come after m_voicesOn has been taken from the block, since it compares that flag
    // with what is playing.
    FollowVoicesFlag();
    m_handLayout = {b.handLayout.left,   b.handLayout.right, b.handLayout.top,
                    b.handLayout.bottom, b.handLayout.stepX, b.handLayout.stepY};
    m_handCount = b.handCount;
    m_pickMode = b.pickMode != 0;
    m_pickupMode = b.pickupMode != 0;
    m_passMode = b.passMode != 0;
    for (int i = 0; i < 13; ++i)
        m_selected[i] = b.selected[i];
    m_selectedCount = b.selectedCount;
    m_passes = b.passes;
    m_currentSeat = b.currentSeat;
    m_leader = b.leader;
    m_trickCount = b.trickCount;
    m_bidCount = b.bidCount;
    UpdateOptionChecks();
}

void CMainFrame::FollowVoicesFlag()
{
    // What is heard follows the flag, so the Character Voices check mark tells the truth.
    if (m_voicesOn != VoicesOn())
        StartVoices(m_voicesOn ? g_wavesFolder : QString());
}

void CMainFrame::ReturnToTitleScreen()
{
    // The kind is cleared first: from here on Table finds no game, and RestartMusic below picks
    // the title's song.
    m_gameKind = 0;
    m_pickMode = false;
    m_passMode = false;
    m_pickupMode = false;
    m_passButton->hide();
    if (m_ownValues) {
        // Puts back what ApplyCommonBlock set aside for a resumed game. Emptying the store
        // afterwards lets the next resumed game save afresh.
        m_localPlayer = m_ownValues->localPlayer;
        m_cardBack = m_ownValues->cardBack;
        m_voicesOn = m_ownValues->voicesOn;
        m_ownValues.reset();
        FollowVoicesFlag();
    }
    if (BuildTitleScreen() != 0) {
        m_exitCode = 1;
        // The exit is queued so that it runs from the event loop, and not within the call that
        // ended the game.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    RestartMusic();
}

// Only a seat's first dropped move is logged, so a peer that keeps sending cannot flood the log.
// The link is cut only when the gate's verdict is Break; otherwise the move is just ignored.
void CMainFrame::DropRemote(int seat, CRemoteMoveGate::Verdict verdict)
{
    if (m_moveGate.FirstDrop(seat))
        qWarning("Dropping moves from seat %d that the table is not waiting for", seat);
    if (verdict == CRemoteMoveGate::Verdict::Break)
        g_coordinatorSession.BreakSeat(seat);
}

// A move is judged twice. Arrive compares it with what the table awaits now and fills in a ticket;
// Hand checks that ticket again when input is released, because the game may have moved on or
// ended in between.
void CMainFrame::DeliverRemote(int seat, RemoteMove kind, std::function<void(CGameTable&)> move)
{
    RemoteMoveTicket ticket;
    const CRemoteMoveGate::Verdict verdict =
        m_moveGate.Arrive(RemoteWait(), seat, kind, IsInputHeld(), ticket);
    if (verdict != CRemoteMoveGate::Verdict::Take) {
        DropRemote(seat, verdict);
        return;
    }
    // Handed on once no flow holds the table, to the game that runs then.
    QPointer<CMainFrame> guard(this);
    // The call may run much later, so it holds its own copies of the ticket and the move, and a
    // guarded pointer in case the window has gone.
    RunWhenInputReleased([guard, ticket, move] {
        if (!guard || guard->ShutDownDone())
            return;
        if (!guard->m_moveGate.Hand(guard->RemoteWait(), ticket))
            return;
        // The table is looked up at delivery and not on arrival, so a finished game's table is not
        // called.
        if (CGameTable* table = guard->Table(guard->GameKind()))
            move(*table);
    });
}

// Takes a snapshot of what the table is waiting for. It is built anew for each of the gate's two
// checks, so the second one sees any change made since the first.
RemoteWaitState CMainFrame::RemoteWait() const
{
    RemoteWaitState wait;
    for (int seat = 0; seat < 4; ++seat) {
        wait.remoteSeat[seat] = m_remoteSeat[seat];
        // Which seats still owe their pass is the game's to know; it refuses a second one.
        wait.passPending[seat] = m_remoteSeat[seat];
    }
    wait.waitRemotePlay = m_waitRemotePlay;
    wait.waitRemoteBid = m_waitRemoteBid;
    wait.waitRemotePass = m_waitRemotePass;
    wait.waitRemotePickup = m_waitRemotePickup;
    wait.waitRemoteTrump = m_waitRemoteTrump;
    wait.currentSeat = m_currentSeat;
    // A table may await a seat other than the current one. With m_currentSeat at 2 and a table
    // answering 3, the gate is told 3; an answer of -1 leaves it at 2.
    if (const CGameTable* table = Table(m_gameKind))
        if (const int awaited = table->AwaitedRemoteSeat(); awaited >= 0)
            wait.currentSeat = awaited;
    return wait;
}

void CMainFrame::OnRemoteCard(int seat, CCard card, int value)
{
    DeliverRemote(seat, RemoteMove::Card,
                  [seat, card, value](CGameTable& t) { t.OnRemoteCardValue(seat, card, value); });
}

void CMainFrame::OnRemoteDraw(int seat)
{
    DeliverRemote(seat, RemoteMove::Ready, [seat](CGameTable& t) { t.OnRemoteDraw(seat); });
}

void CMainFrame::OnRemotePass(int seat, const CCard (&cards)[3])
{
    // The cards come from another machine and are checked before the gate sees the move. Cribbage
    // has its own rule for a valid set, so the test depends on the running game.
    const bool sound =
        m_gameKind == kGameCribbage ? AreDistinctCribCards(cards) : AreDistinctRealCards(cards);
    if (!sound) {
        // Unsound cards are reported to the gate as a refusal, and its verdict decides whether the
        // link is cut as well.
        DropRemote(seat, m_moveGate.Refuse(seat));
        return;
    }
    // The parameter refers to the caller's array, which may be gone when the queued move runs. A
    // std::array can be captured by value, and it is turned back into a plain array for the call.
    const std::array<CCard, 3> copy{cards[0], cards[1], cards[2]};
    DeliverRemote(seat, RemoteMove::ThreeCards, [seat, copy](CGameTable& t) {
        const CCard three[3] = {copy[0], copy[1], copy[2]};
        t.OnRemotePass(seat, three);
    });
}

void CMainFrame::OnRemoteChoice(int seat, int value, int second)
{
    DeliverRemote(seat, RemoteMove::Choice, [seat, value, second](CGameTable& t) {
        t.OnRemoteChoicePair(seat, value, second);
    });
}

// Handles a departed guest in two stages. The gate, the link's seat and the player id are cleared
// at once, even while a flow holds the table, so nothing more is credited to him. The game's own
// reaction waits until input is released.
void CMainFrame::OnSeatLost(int seat)
{
    if (!m_coordinator)
        return;
    m_moveGate.Forget(seat);
    LoseSeat(seat);
    if (CGameTable* table = Table(GameKind()))
        table->ForgetSeatPlayer(seat);
    QPointer<CMainFrame> guard(this);
    RunWhenInputReleased([guard, seat] {
        if (!guard || guard->ShutDownDone())
            return;
        if (CGameTable* table = guard->Table(guard->GameKind()))
            table->OnSeatLost(seat);
    });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Once ShutDown has run, a close request goes straight through. FinishPendingClose and OnExit
    // rely on this to close without the question below.
    if (m_shutDown) {
        event->accept();
        return;
    }
    // A close is already under way and will finish by itself, so further requests are ignored and
    // the question is not asked again.
    if (m_closePending) {
        event->ignore();
        return;
    }
    if (m_gameKind != 0 &&
        ShowMessageBox(QStringLiteral("Are you sure you want to quit?  The game in progress "
                                      "will not be saved."),
                       MB_YESNO) == IDNO) {
        event->ignore();
        return;
    }
    if (g_busy > 0) {
        // A wait is pumping events inside the game's code: end the waits, let the game
        // unwind to the message loop, and only then free what it draws with.
        m_closePending = true;
        AbortAllWaits();
        event->ignore();
        QTimer::singleShot(0, this, &CMainFrame::FinishPendingClose);
        return;
    }
    ShutDown();
    event->accept();
}

// Looks again every 5 milliseconds until the last wait has unwound. Running from a timer gives the
// game's code the chance to return in between.
void CMainFrame::FinishPendingClose()
{
    if (g_busy > 0) {
        QTimer::singleShot(5, this, &CMainFrame::FinishPendingClose);
        return;
    }
    ShutDown();
    close();
}

void CMainFrame::ShutDown()
{
    if (m_shutDown)
        return;
    // Set before the work starts, so that a call arriving during it returns at once and nothing is
    // released twice.
    m_shutDown = true;
    AbortAllWaits();
    ShutDownNetwork();
    ShutdownVoices();
    if (m_pMusic)
        m_pMusic->Stop();
    FreeTitleImages();
    // The view lets go of the surface before it is replaced, or it would keep a pointer to a freed
    // one.
    m_tableView->SetSurface(nullptr);
    // An empty surface takes the old one's place instead of null, so code that goes through
    // m_surface still finds an object.
    m_surface = std::make_unique<CTableSurface>(); // back buffer and palette
    m_statusFont = QFont();
    FlushSettings();
    if (m_helpWindow)
        m_helpWindow->close();
}

void CMainFrame::OnExit()
{
    // Shutting down first makes closeEvent accept at once, so this way out does not ask about a
    // game in progress.
    ShutDown();
    close();
}
