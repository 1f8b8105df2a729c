#pragma once

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QMultiHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/Preferences.h"
#include "cards/Player.h"
#include "cards/SeatRecord.h"
#include "frame/SavedGame.h"
#include "gfx/CardDrawing.h"
#include "gfx/DisplayScale.h"
#include "gfx/HandLayout.h"
#include "net/RemoteMoveGate.h"
#include "platform/Dib.h"
#include "platform/Surface.h"

class CFrameNetwork;
class CGameRegistry;
class CGameTable;
class CTableView;
class CHelpWindow;
class CMusicPlayer;
class CSpeechBalloon;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

// What start-up may be told from outside (tests pick the desktop width).
struct StartUpOptions
{
    int desktopWidth = -1; // -1: the primary screen's
};

// The program's one window: a fixed-size frame at the table size with the menu bar, the
// status bar and the table. It holds the game kind and the table state every game
// shares, and routes commands, mouse input and saved games to the running game.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CMainFrame(CGameRegistry& registry);
    CMainFrame();
    ~CMainFrame() override;

    // The start-up sequence. False when the program must end (the reason has been shown);
    // ExitCode() then says how.
    bool StartUp(const StartUpOptions& options = {});
    int ExitCode() const { return m_exitCode; }

    // Every menu, popup, accelerator and button command.
    void OnCommand(int id);

    // --- Services the games use ---
    int GameKind() const { return m_gameKind; }
    void SetGameKind(int kind) { m_gameKind = kind; }
    CGameTable* Table(int kind) const;
    int DisplaySize() const { return m_displaySize; }
    const DisplayScale& Scale() const { return m_scale; }
    int S(double value) const { return m_scale.S(value); }
    // The back buffer; it exists from start-up until the window has closed.
    CTableSurface& Surface() { return *m_surface; }
    bool HasSurface() const { return m_surface && m_surface->IsValid(); }
    void AddDirtyRect(const QRect& rect);
    void FlushDirtyRects();

    // Drawing and flights on the table (the program's pictures and settings).
    void DrawCardFace(double x, double y, CCard card);
    void DrawCardBack(int back, double x, double y);
    bool AnimateCardFace(double x0, double y0, double x1, double y1, CCard card, bool leaveDrawn);
    bool AnimateCardBack(int back, double x0, double y0, double x1, double y1, bool leaveDrawn);
    HandLayout LayoutHand(int seat, int count) const;
    // Paints a seat's hand (seat 0 raised by the selection in pass mode) and adds it as
    // dirty; the game's seat panel is drawn again when the pass area covered it.
    void DrawHand(const CPlayer& player, int seat, bool showDealt);
    // The human chooses cards of hand for the action button.
    void BeginPassSelection(CPlayer* hand);
    // AutoMouse onto card index (from the left) of seat 0's layout.
    void PointToHandCard(int index);
    // Two-handed Crazy 8's puts the opponent at the top.
    bool m_crazy8TwoPlayers = false;
    int m_euchreDisplayTrump = -1;
    int m_euchreDisplaySameColor = -1;

    void SetStatusMessage(const QString& text);
    void SetDealerText(const QString& name);
    QString StatusMessage() const { return m_statusText; }
    QString DealerText() const { return m_dealerText; }

    // The in-game menu with the game's window title ("Vantrell - Hearts").
    void UseGameMenu();
    // The title screen with the title menu; 0, or -1 when a picture is missing (the
    // program then ends).
    int BuildTitleScreen();
    void FreeTitleImages();
    // After a game's end: game kind 0, the program's own local player and card back back
    // in place (a resumed game took them from its file), the title screen and its music.
    void ReturnToTitleScreen();
    void RestartMusic();
    // Before a score or end-of-hand dialog (with HoldVoices) and after it.
    void QueueVoicePeek();
    void QueueVoiceNoPeek();

    // The common table block of every saved game.
    CommonTableBlock MakeCommonBlock() const;
    void ApplyCommonBlock(const CommonTableBlock& block);

    void DrawTableAgain();

    // The moves of guests' seats, as their links' readers post them: judged against what
    // the table waits for when they arrive, handed to the running game once no flow holds
    // the table (and judged again then).
    void OnRemoteCard(int seat, CCard card, int value = -1);
    void OnRemoteDraw(int seat);
    void OnRemotePass(int seat, const CCard (&cards)[3]);
    void OnRemoteChoice(int seat, int value, int second = -1);
    RemoteWaitState RemoteWait() const;
    void OnSeatLost(int seat);

    // The Multiplayer menu and the group's handlers (the multiplayer layer's side).
    void ConnectNetwork();
    void ListenNetwork();
    void ConnectModem();
    void ListenModem();
    void OnChat();
    // A guest's reader reported type instead of what it waited for.
    void HandleNetworkError(int type);
    // The guest waits for the coordinator's next game (the joined event).
    void WaitForGameSelection();
    CFrameNetwork& Network() { return *m_network; }

    // --- Shared table state (the fields every game reads and writes) ---
    int m_displaySize = 0;
    int m_gameKind = 0;
    int m_popupGame = 0;
    int m_pressedButton = 0;
    int m_animationRate = 2;
    SeatRecord m_localPlayer;
    int32_t m_faceUp[4] = {0, 0, 0, 0};
    int m_dealer = 0;
    int m_cardBack = 0;
    bool m_voicesOn = true;
    int m_readDelay = 2000;
    HandLayout m_handLayout;
    int m_handCount = 0;
    bool m_pickMode = false;
    bool m_waitRemotePlay = false;
    bool m_pickupMode = false;
    bool m_waitRemotePickup = false;
    bool m_passMode = false;
    bool m_waitRemotePass = false;
    bool m_waitRemoteBid = false;
    bool m_waitRemoteTrump = false;
    int m_selected[13] = {};
    CPlayer* m_pPassHand = nullptr;
    int m_selectedCount = 0;
    int m_passes = 0;
    int m_currentSeat = 0;
    int m_leader = 0;
    int m_trickCount = 0;
    bool m_handCursor = false;
    SeatRecord m_seats[4];
    bool m_remoteSeat[4] = {false, false, false, false};
    bool m_coordinator = false;
    bool m_guest = false;
    int m_bidCount = 0;
    int m_musicMode = 1;
    CMusicPlayer* m_pMusic = nullptr;   // owned by the window
    CSpeechBalloon* m_pBalloon[4] = {}; // seats 1 to 3 of the running game

    // --- For tests and the games ---
    QPushButton* PassButton() const { return m_passButton; }
    QMenu* TitlePopup() const { return m_titlePopup; }
    QMenu* OptionsPopup() const { return m_optionsPopup; }
    QLabel* MessagePane() const { return m_messagePane; }
    QLabel* DealerPane() const { return m_dealerPane; }
    QWidget* TableWidget() const;
    // The actions of a command in the installed menu bar and the popups.
    QList<QAction*> Actions(int id) const;
    // The action of a command in the installed menu bar (null when it has none).
    QAction* MenuBarAction(int id) const;
    bool TitleImagesLoaded() const { return m_titleImage != nullptr; }
    bool ShutDownDone() const { return m_shutDown; }
    CHelpWindow* HelpWindow() const { return m_helpWindow; }

    // Mouse on the table (client coordinates).
    void OnTableMousePress(Qt::MouseButton button, QPoint pos, QPoint globalPos);
    void OnTableMouseRelease(Qt::MouseButton button, QPoint pos);
    void OnTableMouseMove(QPoint pos, Qt::MouseButtons buttons);
    void OnTableMouseLeave();
    void OnPassModeClick(QPoint pos);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildCommandActions();
    void InstallTitleMenu();
    void InstallGameMenu();
    QMenu* AddMenu(QMenu* parent, const QString& title);
    QAction* AddCommand(QMenu* menu, int id);
    void AddOptionsItems(QMenu* options, bool withChangePlayer, bool withSave);
    void ClearMenuBar();
    void UpdateOptionChecks();
    void SetChecked(int id, bool on);
    void SetEnabled(int id, bool on);
    void UpdateNotInSession();
    void UpdateNetworkMenu();
    // The seat-lost bookkeeping of the group (message, seat record, group end).
    void LoseSeat(int seat);
    // Lets a move from seat through the gate, or drops it (quietly, one log line a link).
    void DeliverRemote(int seat, RemoteMove kind, std::function<void(CGameTable&)> move);
    void DropRemote(int seat, CRemoteMoveGate::Verdict verdict);
    void ForgetFreeSeats();
    CRemoteMoveGate m_moveGate;
    void ShutDownNetwork();
    // Game, Quit in a group: a guest leaves it; the coordinator's guests wait for the next.
    void QuitInGroup();
    friend class CFrameNetwork;

    bool SetupDisplaySize();
    void BuildStatusBar();
    void ApplyStatusFont();
    // The table pictures beyond the first back, read before the first game or card-back
    // dialog draws; a missing one ends the program as at start-up.
    bool EnsureTablePictures();
    QString FindMissingTableBitmap() const;
    bool CheckColorDepth() const;
    Preferences ApplyPreferences();
    bool AskPlayerName();
    void TakeKeyboardFocus();

    // Title screen.
    void DrawTitleButton(int button, bool pressed);
    void OnTitleMouseMove(QPoint pos, Qt::MouseButtons buttons);
    void OnTitleMousePress(Qt::MouseButton button, QPoint pos, QPoint globalPos);
    void OnTitleMouseRelease(Qt::MouseButton button, QPoint pos);
    void OnTitlePopupCommand(int id);
    void ShowHandCursor(bool hand);
    void PopupAt(QMenu* menu, QPoint globalPos);

    // Commands.
    void StartGame(int kind);
    void ChangeRules(int kind);
    void ShowRecords(int kind);
    void OnQuitGame();
    void OnExit();
    void OnSaveGame();
    void SaveGameToChosenFile(CGameTable& table);
    void OnFileOpen();
    void OnPlaySavedGame();
    void OpenSavedGame(const QString& path);
    QString ChooseSavedGameFile(const QString& filter, const QString& extension);
    void OnOptionCommand(int id);
    void ChooseColor(bool background);
    void OnChangePlayer();
    void OnMusicSettings();
    void OnHelpIndex();
    void OnPassButtonCommand();
    void OnPassButton();
    void ShutDown();
    void FinishPendingClose();

    CGameRegistry& m_registry;
    std::unique_ptr<CGameTable> m_tables[11];
    int m_exitCode = 0;

    DisplayScale m_scale;
    std::unique_ptr<CTableSurface> m_surface;
    CTableView* m_tableView = nullptr;
    QPushButton* m_passButton = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_dealerPane = nullptr;
    bool m_statusBarBuilt = false;
    QFont m_statusFont;
    QString m_statusText;
    QString m_dealerText;

    QMultiHash<int, QAction*> m_menuBarActions;
    QMultiHash<int, QAction*> m_popupActions;
    QMenu* m_titlePopup = nullptr;
    QMenu* m_optionsPopup = nullptr;
    QMenu* m_menuBarOptions = nullptr;
    QMenu* m_menuBarMultiplayer = nullptr;
    QMenu* m_menuBarGame = nullptr;
    QMenu* m_menuBarRules = nullptr;
    QAction* m_helpShortcut = nullptr;
    CHelpWindow* m_helpWindow = nullptr;

    std::unique_ptr<CDIB> m_titleImage;
    // The client height the title picture fills, measured once: a menu bar installed on a
    // shown window has no height until its next layout.
    int m_titleClientHeight = 0;
    std::unique_ptr<CDIB> m_buttonImages[10][2];
    bool m_capture = false;
    bool m_captureByPress = false;

    // Starts or stops the voices to match m_voicesOn.
    void FollowVoicesFlag();
    // What this program had before a resumed game took the file's values; an option the
    // player chooses during that game replaces its value here too.
    struct OwnValues
    {
        SeatRecord localPlayer;
        int cardBack = 0;
        bool voicesOn = true;
    };
    std::optional<OwnValues> m_ownValues;

    std::unique_ptr<CFrameNetwork> m_network;
    bool m_waitingForGame = false;
    bool m_shutDown = false;
    bool m_closePending = false;
};
