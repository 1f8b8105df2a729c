// The frame's commands: games, saved games, options, quitting, help, and the mouse on the
// table while a game runs.
#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include "app/AppGlobals.h"
#include "app/Preferences.h"
#include "characters/MusicPlayer.h"
#include "characters/MusicSettingsDlg.h"
#include "characters/Voices.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CardBackDlg.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PlayerNameDlg.h"
#include "dialogs/Records.h"
#include "dialogs/Roster.h"
#include "frame/Commands.h"
#include "frame/GameTable.h"
#include "frame/HelpWindow.h"
#include "frame/MainFrame.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandInput.h"
#include "platform/Waits.h"

namespace {

// Indexed by kind - 1, because game kinds start at 1 and 0 means that no game is running: kind 5
// reads entry 4, Cribbage.
const char* const kGameNames[10] = {
    "Crazy 8's", "Spades", "Auction Pitch", "Hearts", "Cribbage",
    "Euchre",    "Whist",  "Oh Hell",       "31",     "Pinochle",
};

QString GameFilter(int kind)
{
    return QStringLiteral("%1 (*.%2)")
        .arg(QString::fromLatin1(SavedGameFilterName(kind)),
             QString::fromLatin1(SavedGameExtension(kind)));
}

QString AllGamesFilter()
{
    QStringList filters;
    for (int kind = 1; kind <= kGameKinds; ++kind)
        filters << (kind == kGameAuctionPitch ? QStringLiteral("Auction Pitch Games (*.pit)")
                                              : GameFilter(kind));
    // Two semicolons are what QFileDialog expects between the filters of one string.
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// Save and Pass come first because each has its own rule for waiting. Everything else is held back
// during a flight or under a box, then looked up in the three per-game command tables, then in the
// switch, and what is left goes to the options. An id that no step knows has no effect.
void CMainFrame::OnCommand(int id)
{
    if (id == ID_GAME_SAVE) {
        OnSaveGame(); // holds itself until the table waits for the player
        return;
    }
    if (id == ID_PASS_BUTTON) {
        OnPassButtonCommand();
        return;
    }
    if (g_animating > 0 || IsModalBoxUp()) {
        // The flight restores the table it saved along its path, so a command that draws
        // now would be undone; it runs when the card has landed. One that reaches us under
        // a modal box (a popup left open over the flow's notice) waits for the box to go:
        // then it meets the wait and busy rules of that moment, as if chosen then.
        QPointer<CMainFrame> guard(this);
        // The call may run long after this one has returned, so it holds a guarded pointer and
        // does nothing once the frame is gone or shut down. It enters OnCommand from the top and
        // is held again if another flight or box has begun.
        RunWhenNoFlight([guard, id] {
            if (guard && !guard->ShutDownDone())
                guard->OnCommand(id);
        });
        UpdateOptionChecks(); // a checkable item has toggled itself already
        return;
    }
    // GameOfCommand yields a kind from 1 upward for an id in the given table and 0 otherwise, so a
    // zero falls through to the next table.
    if (const int kind = GameOfCommand(kNewGameCommands, id)) {
        StartGame(kind);
        return;
    }
    if (const int kind = GameOfCommand(kRulesCommands, id)) {
        ChangeRules(kind);
        return;
    }
    if (const int kind = GameOfCommand(kRecordsCommands, id)) {
        ShowRecords(kind);
        return;
    }
    switch (id) {
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_APP_EXIT:
        OnExit();
        break;
    case ID_GAME_QUIT:
        OnQuitGame();
        break;
    case ID_POPUP_PLAY:
    case ID_POPUP_RULES:
    case ID_POPUP_RECORDS:
    case ID_POPUP_PLAY_SAVED:
        OnTitlePopupCommand(id);
        break;
    case ID_HELP_INDEX:
        OnHelpIndex();
        break;
    case ID_ABOUT:
    case ID_APP_ABOUT: {
        CAboutDlg about(this);
        about.exec();
        break;
    }
    case ID_CONNECT_MODEM:
        ConnectModem();
        break;
    case ID_CONNECT_NETWORK:
        ConnectNetwork();
        break;
    case ID_LISTEN_MODEM:
        ListenModem();
        break;
    case ID_LISTEN_NETWORK:
        ListenNetwork();
        break;
    case ID_CHAT:
        OnChat();
        break;
    default:
        OnOptionCommand(id);
        break;
    }
}

void CMainFrame::StartGame(int kind)
{
    if (CGameTable* table = Table(kind)) {
        // The pictures must be there before the table deals and draws; without them the game is
        // not started.
        if (!EnsureTablePictures())
            return;
        table->NewGame();
        return;
    }
    SetStatusMessage(
        QStringLiteral("%1 is not available yet.").arg(QString::fromLatin1(kGameNames[kind - 1])));
}

void CMainFrame::ChangeRules(int kind)
{
    if (CGameTable* table = Table(kind))
        table->ChangeRules();
}

void CMainFrame::ShowRecords(int kind)
{
    CRecordsDlg records(this, kind);
}

void CMainFrame::OnQuitGame()
{
    // While the flow is busy the request is dropped, not held; the player has to choose Quit
    // again.
    if (g_busy > 0 || m_gameKind == 0)
        return;
    if (ShowMessageBox(QStringLiteral("Are you sure you want to quit the current game?"),
                       MB_YESNO) == IDNO)
        return;
    QuitInGroup();
    if (CGameTable* table = Table(m_gameKind))
        table->EndGame();
    // Every game's end returns to the title; make sure of it.
    if (m_gameKind != 0)
        ReturnToTitleScreen();
}

// Returns an empty string when the player cancels, which the callers take as nothing to do.
QString CMainFrame::ChooseSavedGameFile(const QString& filter, const QString& extension)
{
    QFileDialog dlg(this, QStringLiteral("Saved game to load"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(extension);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void CMainFrame::OnSaveGame()
{
    // Only a game played alone can be saved: as coordinator or guest, or with no game running, the
    // command ends here without a message.
    if (m_coordinator || m_guest || m_gameKind == 0)
        return;
    CGameTable* table = Table(m_gameKind);
    if (!table)
        return;
    // Pressed while the computer plays (a wait pumping events, a card in flight, the
    // flow's notice): a file written now would hold a step half taken, so the Save is
    // held and goes on as soon as the table waits for the human again (the table's own
    // save says when), a bid dialog included. It is dropped when the game ends first.
    if (g_busy > 0 || g_animating > 0 || IsModalBoxUp()) {
        static const QString kHeldSave = QStringLiteral("heldSave");
        // The named timer marks a Save that is already waiting, so pressing Save several times
        // during the computer's turn still leads to one file dialog.
        if (findChild<QTimer*>(kHeldSave))
            return;
        auto* held = new QTimer(this);
        held->setObjectName(kHeldSave);
        // The kind is fixed at the moment of the press. If the game has ended or another kind is
        // running when the timer fires, the held Save counts as over and is dropped.
        const int kind = m_gameKind;
        connect(held, &QTimer::timeout, this, [this, held, kind] {
            CGameTable* t = Table(kind);
            const bool over = m_gameKind != kind || m_coordinator || m_guest || !t;
            // A trial save into a writer that is thrown away: its return value is the table's
            // answer to whether the game can be saved now. The real bytes are collected again
            // later.
            CBlockWriter probe;
            // IsModalBoxUp is not asked here, because a bid dialog is such a box and the Save may
            // go ahead over it.
            if (!over && (g_busy > 0 || g_animating > 0 || !t->SaveGame(probe)))
                return;
            // Stopped before the file dialog opens, since the dialog runs its own event loop and
            // the timer would otherwise fire again every 50 ms and open another one.
            held->stop();
            held->deleteLater();
            if (!over)
                SaveGameToChosenFile(*t);
        });
        held->start(50);
        return;
    }
    SaveGameToChosenFile(*table);
}

void CMainFrame::SaveGameToChosenFile(CGameTable& table)
{
    QFileDialog dlg(this, QStringLiteral("File to save game to"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(GameFilter(m_gameKind));
    dlg.setDefaultSuffix(QString::fromLatin1(SavedGameExtension(m_gameKind)));
    // The dialog's own overwrite question is switched off because this method asks below; with
    // both, the player would have to answer twice.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().constFirst();
    if (QFileInfo::exists(path) &&
        ShowMessageBox(QStringLiteral("%1 already exists. Do you want to replace it?")
                           .arg(QFileInfo(path).fileName()),
                       MB_YESNO) != IDYES)
        return;

    // The whole game is first collected in memory, after the last question is answered. If the
    // table refuses, nothing on disk has been touched.
    CBlockWriter out;
    if (!table.SaveGame(out)) {
        ShowMessageBox(QStringLiteral("Unable to save the game."));
        return;
    }
    // Written beside the old file and renamed over it only when whole: a full disk or a
    // failed write leaves the previous game as it was.
    switch (WriteSavedGameFile(QFile::encodeName(path).toStdString(), out.Bytes())) {
    case SavedFileWrite::kSaved:
        break;
    case SavedFileWrite::kCannotCreate:
        ShowMessageBox(QStringLiteral("Unable to create the file."));
        break;
    case SavedFileWrite::kFailed:
        ShowMessageBox(QStringLiteral("Unable to save the game."));
        break;
    }
}

void CMainFrame::OnFileOpen()
{
    // A saved game opens only from the title and only outside a multiplayer session, so it cannot
    // replace a running game.
    if (m_gameKind != 0 || m_coordinator || m_guest)
        return;
    const QString path = ChooseSavedGameFile(AllGamesFilter(), QStringLiteral("cra"));
    if (!path.isEmpty())
        OpenSavedGame(path);
}

void CMainFrame::OnPlaySavedGame()
{
    if (!IsGameKind(m_popupGame) || m_coordinator || m_guest)
        return;
    // The filter shows the files of the popup's game only, but OpenSavedGame takes the kind from
    // the contents, so a file of another game typed in by name starts that other game.
    const QString path = ChooseSavedGameFile(GameFilter(m_popupGame),
                                             QString::fromLatin1(SavedGameExtension(m_popupGame)));
    if (!path.isEmpty())
        OpenSavedGame(path);
}

// The steps go from cheap to costly, each with its own way out: read the bytes, recognize the
// kind, find its table, load the pictures, and only then let the table take over the game. Up to
// ResumeGame no game state has changed.
void CMainFrame::OpenSavedGame(const QString& path)
{
    std::vector<uint8_t> bytes;
    if (ReadSavedGameFile(QFile::encodeName(path).toStdString(), bytes) != SavedFileRead::kOk) {
        ShowMessageBox(QStringLiteral("Unable to open the file."));
        return;
    }
    // The kind comes from the bytes, not from the extension, so a renamed file still opens as the
    // right game. 0 means not recognized, which also keeps kind - 1 below from indexing before the
    // names.
    const int kind = GameKindOfSavedFile(bytes.data(), bytes.size());
    if (kind == 0) {
        ShowMessageBox(QStringLiteral("That file is not recognized as a saved game."));
        return;
    }
    CGameTable* table = Table(kind);
    if (!table) {
        ShowMessageBox(QStringLiteral("%1 is not available yet.")
                           .arg(QString::fromLatin1(kGameNames[kind - 1])));
        return;
    }
    if (!EnsureTablePictures())
        return;
    if (!table->ResumeGame(bytes))
        ShowMessageBox(
            QStringLiteral("The saved game %1 is damaged and cannot be played.").arg(path));
}

// Each case changes the live value and writes it to the settings at once, so there is no separate
// step that saves options on exit. An unknown id returns before the check marks are touched.
void CMainFrame::OnOptionCommand(int id)
{
    switch (id) {
    case ID_ANIMATION_SLOW:
    case ID_ANIMATION_NORMAL:
    case ID_ANIMATION_FAST:
        // Animation rates are stored as 1 to 3, while the message speeds below are stored as 0 to
        // 2. UpdateOptionChecks compares with the same numbers, so both places must change
        // together.
        m_animationRate = id == ID_ANIMATION_SLOW ? 1 : id == ID_ANIMATION_NORMAL ? 2 : 3;
        SaveAnimationRate(m_animationRate);
        break;
    case ID_MESSAGES_SLOW:
    case ID_MESSAGES_NORMAL:
    case ID_MESSAGES_FAST:
        g_messageSpeed = id == ID_MESSAGES_SLOW ? 0 : id == ID_MESSAGES_NORMAL ? 1 : 2;
        m_readDelay = ReadDelayForSpeed(g_messageSpeed);
        SaveMessageSpeed(g_messageSpeed);
        break;
    case ID_AUTOMOUSE:
        g_autoMouse = !g_autoMouse;
        SaveAutoMouse(g_autoMouse);
        break;
    case ID_VOICES:
        m_voicesOn = !m_voicesOn;
        SaveSoundEnabled(m_voicesOn);
        StartVoices(m_voicesOn ? g_wavesFolder : QString());
        if (m_ownValues)
            m_ownValues->voicesOn = m_voicesOn; // the player's choice outlasts a resumed game
        break;
    case ID_BACK_COLOR:
        ChooseColor(true);
        break;
    case ID_TEXT_COLOR:
        ChooseColor(false);
        break;
    case ID_CARD_BACK: {
        if (!EnsureTablePictures())
            break;
        const CCardBackDlg dialog(m_cardBack, this);
        const int chosen = dialog.GetBack();
        // Compared before m_cardBack is overwritten. The choice is saved either way, but the table
        // is drawn again only when the back is a different one.
        const bool changed = chosen != m_cardBack;
        m_cardBack = chosen;
        SaveCardBack(m_cardBack);
        // As with the voices, the player's own stored values follow the new choice when they are
        // being kept.
        if (m_ownValues)
            m_ownValues->cardBack = chosen;
        if (changed)
            DrawTableAgain();
        break;
    }
    case ID_MUSIC:
        OnMusicSettings();
        break;
    case ID_CHANGE_PLAYER:
        OnChangePlayer();
        break;
    default:
        return;
    }
    // Needed even after a cancelled dialog: the Music item is checkable and toggles itself when
    // clicked, so its mark has to be set back from m_musicMode.
    UpdateOptionChecks();
}

void CMainFrame::ChooseColor(bool background)
{
    QColorDialog dlg(background ? g_backColor : g_textColor, this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(background ? QStringLiteral("Background Color")
                                  : QStringLiteral("Text Color"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The picker may hold the color in another model such as HSV; it is turned into RGB before it
    // is kept and saved.
    const QColor color = dlg.selectedColor().toRgb();
    if (!color.isValid())
        return;
    if (background) {
        g_backColor = color;
        SaveBackColor(color);
    } else {
        g_textColor = color;
        SaveTextColor(color);
    }
    DrawTableAgain();
}

void CMainFrame::OnChangePlayer()
{
    CPlayerNameDlg dlg(this, QString::fromStdString(m_localPlayer.name));
    if (dlg.exec() == QDialog::Rejected)
        return;
    const QString name = dlg.GetName();
    m_localPlayer.name = name.toStdString();
    SavePlayerName(name);
    // A name already on the roster gets its old id back, and with it the records kept under that
    // id; a new name is added and starts with cleared ones.
    m_localPlayer.playerId = FindOrAddRosterPlayer(name);
}

void CMainFrame::OnHelpIndex()
{
    const QString index = HelpIndexPath(g_helpFolder);
    if (index.isEmpty()) {
        ShowMessageBox(QStringLiteral("Unable to find the help file %1.")
                           .arg(g_helpFolder + QStringLiteral("/index.html")));
        return;
    }
    // The help window is created on first use and kept, so later calls only turn it to the index
    // page and bring it to the front.
    if (!m_helpWindow)
        m_helpWindow = new CHelpWindow(this, QFileInfo(index).absolutePath());
    m_helpWindow->ShowPage(QFileInfo(index).fileName());
    m_helpWindow->show();
    m_helpWindow->raise();
}

void CMainFrame::OnPassButtonCommand()
{
    // A press the flow did not wait for (during a flight, a wait or a box) counts once
    // the table is back with the player, and only if the button still asks for it.
    if (IsInputHeld() || g_animating > 0 || IsModalBoxUp()) {
        QPointer<CMainFrame> guard(this);
        RunWhenInputReleased([guard] {
            // Everything is tested again at release, because the wait may have ended in a new box,
            // another wait, or a state in which the button is hidden or disabled. A press that no
            // longer fits is dropped.
            if (guard && !guard->ShutDownDone() && !IsInputHeld() && !IsModalBoxUp() &&
                !guard->m_passButton->isHidden() && guard->m_passButton->isEnabled())
                guard->OnPassButton();
        });
        return;
    }
    if (!m_passButton->isHidden() && m_passButton->isEnabled())
        OnPassButton();
}

void CMainFrame::OnPassButton()
{
    // The button is hidden and pass mode cleared before the table is told. The table's handler may
    // begin a step that sets them up again, and clearing them afterwards would undo that.
    m_passButton->hide();
    m_passMode = false;
    if (CGameTable* table = Table(m_gameKind))
        table->OnPassButton();
}

// A press is offered in a fixed order, and the first taker ends it: the title when no game runs,
// the options popup for the right button, a card in the hand, a target on the table, and last the
// selection of cards to pass.
void CMainFrame::OnTableMousePress(Qt::MouseButton button, QPoint pos, QPoint globalPos)
{
    if (m_gameKind == 0) {
        // A guest waiting without a game can reach the title only with the right button; left
        // clicks do nothing.
        if (!m_guest || button == Qt::RightButton)
            OnTitleMousePress(button, pos, globalPos);
        return;
    }
    CGameTable* table = Table(m_gameKind);
    if (button == Qt::RightButton) {
        ShowHandCursor(false);
        UpdateOptionChecks();
        PopupAt(m_optionsPopup, globalPos);
        return;
    }
    if (button != Qt::LeftButton || !table)
        return;
    if (m_pickMode) {
        const int k =
            HitTestHand(m_handLayout, m_handCount, m_scale.cardW, m_scale.cardH, pos.x(), pos.y());
        if (k >= 0) {
            table->OnCardClick(k);
            return;
        }
        // The gaps within the hand's rectangle, edges included, swallow the click, so a near miss
        // on a card does not trigger a target lying at the same point.
        if (m_handLayout.left <= pos.x() && pos.x() <= m_handLayout.right &&
            m_handLayout.top <= pos.y() && pos.y() <= m_handLayout.bottom)
            return; // inside the hand but on no card
    }
    // Targets are numbered from the table's side, with 0 meaning that there is none at this point.
    if (const int target = table->TargetAt(pos.x(), pos.y())) {
        table->OnTargetClick(target);
        return;
    }
    if (m_passMode)
        OnPassModeClick(pos);
}

void CMainFrame::OnPassModeClick(QPoint pos)
{
    const PassClickOutcome outcome = HandlePassClick(m_handLayout, m_handCount, m_scale, m_selected,
                                                     m_selectedCount, m_gameKind, pos.x(), pos.y());
    if (outcome.result == PassClick::TooMany) {
        ShowMessageBox(QString::fromLatin1(outcome.message));
        return;
    }
    if (outcome.result == PassClick::Ignored)
        return;
    // The hand is drawn again so that the changed selection shows at once, and the dirty area is
    // flushed without waiting for the next update.
    if (m_pPassHand) {
        DrawHand(*m_pPassHand, 0, false);
        FlushDirtyRects();
    }
    // Remembered so that the pointer jumps only when the button turns from disabled to enabled. A
    // click that leaves it enabled does not pull the pointer away from the cards.
    const bool wasEnabled = m_passButton->isEnabled();
    m_passButton->setEnabled(outcome.buttonEnabled);
    if (outcome.buttonEnabled && !wasEnabled && g_autoMouse) {
        ShowHandCursor(false);
        PointToWidgetCentre(m_passButton, true);
    }
}

void CMainFrame::OnTableMouseRelease(Qt::MouseButton button, QPoint pos)
{
    // Only the title acts on a release; during a game the press has already done the work.
    if (m_gameKind == 0 && !m_guest)
        OnTitleMouseRelease(button, pos);
}

// Sets the hand cursor by the same order as the press: hand, target, pass selection. The hand test
// is narrower here, since a card that may not be played shows no hand cursor, although a press on
// it is still passed to the table.
void CMainFrame::OnTableMouseMove(QPoint pos, Qt::MouseButtons buttons)
{
    if (m_gameKind == 0) {
        if (!m_guest)
            OnTitleMouseMove(pos, buttons);
        else
            ShowHandCursor(false);
        return;
    }
    CGameTable* table = Table(m_gameKind);
    bool hand = false;
    if (table && m_pickMode) {
        const int k =
            HitTestHand(m_handLayout, m_handCount, m_scale.cardW, m_scale.cardH, pos.x(), pos.y());
        hand = k >= 0 && table->IsCardPlayable(k);
    }
    if (table && !hand)
        hand = table->TargetAt(pos.x(), pos.y()) != 0;
    if (table && !hand && m_passMode) {
        const int k =
            HitTestPassHover(m_handLayout, m_handCount, m_scale, m_selected, pos.x(), pos.y());
        hand = k >= 0 && PassHoverShowsHand(k, m_selected, m_selectedCount, m_gameKind);
    }
    ShowHandCursor(hand);
}

void CMainFrame::OnTableMouseLeave()
{
    // The point (-1, -1) lies outside the table, so the title handles leaving like any move off
    // its pictures. While a press holds the mouse this is skipped, because the drag is still going
    // on.
    if (m_gameKind == 0 && !m_guest && !m_captureByPress)
        OnTitleMouseMove(QPoint(-1, -1), Qt::NoButton);
}

void CMainFrame::OnMusicSettings()
{
    if (!m_pMusic)
        return;
    // Filled from the player, handed to the dialog, and overwritten with the dialog's choice only
    // after it is accepted, so cancelling changes nothing.
    int flags[kSongCount] = {};
    m_pMusic->GetSongFlags(flags);
    CMusicSettingsDlg dlg(this, m_pMusic->GetMode(), flags, m_pMusic->GetWaveTable() ? 1 : 0);
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.GetSongFlags(flags);
    m_pMusic->SetMode(dlg.m_mode);
    m_pMusic->SetWaveTable(dlg.GetWaveTable() != 0);
    m_pMusic->SetSongFlags(flags);
    // Read back after the change, so the check mark and the restart below follow the mode the
    // player reports.
    m_musicMode = m_pMusic->GetMode();
    SaveMusicSettings(dlg.m_mode, flags, dlg.GetWaveTable());
    if (m_musicMode == MUSIC_PER_GAME || m_musicMode == MUSIC_LOOP_SELECTED)
        RestartMusic();
    else
        m_pMusic->Stop();
}
