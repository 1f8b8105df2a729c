// The menus of the frame: the title menu bar, the in-game menu bar, the title popup and
// the in-game options popup, with their check marks.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/AppGlobals.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/MenuText.h"

// Makes a new action for each menu an id appears in, all leading to OnCommand with that id. An id
// without a text entry shows as a question mark but still works.
QAction* CMainFrame::AddCommand(QMenu* menu, int id)
{
    const CommandText* t = FindCommandText(id);
    QAction* action = menu->addAction(QString::fromLatin1(t ? t->text : "?"));
    if (t)
        action->setStatusTip(QString::fromLatin1(t->prompt));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // Qt toggles a checkable action by itself on a click, before OnCommand has decided anything;
    // UpdateOptionChecks afterwards puts the marks back in line with the real values.
    switch (id) {
    case ID_ANIMATION_SLOW:
    case ID_ANIMATION_NORMAL:
    case ID_ANIMATION_FAST:
    case ID_MESSAGES_SLOW:
    case ID_MESSAGES_NORMAL:
    case ID_MESSAGES_FAST:
    case ID_AUTOMOUSE:
    case ID_MUSIC:
    case ID_VOICES:
        action->setCheckable(true);
        break;
    default:
        break;
    }
    return action;
}

void CMainFrame::AddOptionsItems(QMenu* options, bool withChangePlayer, bool withSave)
{
    // Items of the popup and of the menu bar are kept apart because they live for different times:
    // the popup stays with the frame, while the bar's items go whenever a new bar is installed.
    QMultiHash<int, QAction*>& into = withSave ? m_popupActions : m_menuBarActions;
    auto add = [&](QMenu* m, int id) { into.insert(id, AddCommand(m, id)); };
    QMenu* animation = options->addMenu(QStringLiteral("&Animation"));
    add(animation, ID_ANIMATION_SLOW);
    add(animation, ID_ANIMATION_NORMAL);
    add(animation, ID_ANIMATION_FAST);
    QMenu* messages = options->addMenu(QStringLiteral("&Messages"));
    add(messages, ID_MESSAGES_SLOW);
    add(messages, ID_MESSAGES_NORMAL);
    add(messages, ID_MESSAGES_FAST);
    add(options, ID_AUTOMOUSE);
    options->addSeparator();
    if (withChangePlayer)
        add(options, ID_CHANGE_PLAYER);
    add(options, ID_BACK_COLOR);
    add(options, ID_TEXT_COLOR);
    add(options, ID_CARD_BACK);
    add(options, ID_MUSIC);
    add(options, ID_VOICES);
    if (withSave) {
        options->addSeparator();
        // Added by hand instead of through add, because its text is replaced with a shorter one
        // before it is registered.
        QAction* save = AddCommand(options, ID_GAME_SAVE);
        save->setText(QStringLiteral("&Save"));
        into.insert(ID_GAME_SAVE, save);
    }
}

void CMainFrame::BuildCommandActions()
{
    // The popups and the shortcut are made once; a second call would otherwise register every
    // popup item twice.
    if (m_titlePopup)
        return;
    m_titlePopup = new QMenu(this);
    for (int id : {ID_POPUP_PLAY, ID_POPUP_RULES, ID_POPUP_RECORDS, ID_POPUP_PLAY_SAVED})
        m_popupActions.insert(id, AddCommand(m_titlePopup, id));
    m_optionsPopup = new QMenu(this);
    AddOptionsItems(m_optionsPopup, false, true);

    // F1 works whichever menu bar is installed.
    m_helpShortcut = new QAction(this);
    m_helpShortcut->setShortcut(QKeySequence(Qt::Key_F1));
    m_helpShortcut->setShortcutContext(Qt::WindowShortcut);
    connect(m_helpShortcut, &QAction::triggered, this, [this] { OnCommand(ID_HELP_INDEX); });
    addAction(m_helpShortcut);
}

void CMainFrame::ClearMenuBar()
{
    // A new bar replaces (and deletes) the old one with its menus and items.
    setMenuBar(new QMenuBar(this));
    // Must follow the change of bar: the stored pointers belong to the old bar's items, and
    // SetChecked or SetEnabled would otherwise reach actions that are gone.
    m_menuBarActions.clear();
    m_menuBarOptions = m_menuBarMultiplayer = m_menuBarGame = m_menuBarRules = nullptr;
}

QMenu* CMainFrame::AddMenu(QMenu* parent, const QString& title)
{
    // Without a parent the menu goes on the bar itself, with one it becomes a submenu.
    return parent ? parent->addMenu(title) : menuBar()->addMenu(title);
}

void CMainFrame::InstallTitleMenu()
{
    ClearMenuBar();
    auto add = [this](QMenu* m, int id) { m_menuBarActions.insert(id, AddCommand(m, id)); };
    QMenu* file = AddMenu(nullptr, QStringLiteral("&File"));
    add(file, ID_FILE_OPEN);
    file->addSeparator();
    add(file, ID_APP_EXIT);
    m_menuBarGame = AddMenu(nullptr, QStringLiteral("&Game"));
    for (int id : kNewGameCommands)
        add(m_menuBarGame, id);
    m_menuBarRules = AddMenu(nullptr, QStringLiteral("&Change Rules"));
    for (int id : kRulesCommands)
        add(m_menuBarRules, id);
    QMenu* records = AddMenu(nullptr, QStringLiteral("&Records"));
    for (int id : kRecordsCommands)
        add(records, id);
    m_menuBarOptions = AddMenu(nullptr, QStringLiteral("&Options"));
    AddOptionsItems(m_menuBarOptions, true, false);
    m_menuBarMultiplayer = AddMenu(nullptr, QStringLiteral("&Multiplayer"));
    QMenu* connectMenu = AddMenu(m_menuBarMultiplayer, QStringLiteral("&Connect"));
    add(connectMenu, ID_CONNECT_MODEM);
    add(connectMenu, ID_CONNECT_NETWORK);
    QMenu* listen = AddMenu(m_menuBarMultiplayer, QStringLiteral("&Listen"));
    add(listen, ID_LISTEN_MODEM);
    add(listen, ID_LISTEN_NETWORK);
    add(m_menuBarMultiplayer, ID_CHAT);
    QMenu* help = AddMenu(nullptr, QStringLiteral("&Help"));
    add(help, ID_ABOUT);
    add(help, ID_HELP_INDEX);

    // Disabling the menu's own action greys out the whole menu, so a guest can neither start a
    // game nor change rules from the bar.
    if (m_guest) {
        m_menuBarGame->menuAction()->setEnabled(false);
        m_menuBarRules->menuAction()->setEnabled(false);
    }
    UpdateNetworkMenu();
}

void CMainFrame::InstallGameMenu()
{
    ClearMenuBar();
    auto add = [this](QMenu* m, int id) { m_menuBarActions.insert(id, AddCommand(m, id)); };
    QMenu* game = AddMenu(nullptr, QStringLiteral("&Game"));
    add(game, ID_GAME_SAVE);
    add(game, ID_GAME_QUIT);
    m_menuBarOptions = AddMenu(nullptr, QStringLiteral("&Options"));
    AddOptionsItems(m_menuBarOptions, false, false);
    m_menuBarMultiplayer = AddMenu(nullptr, QStringLiteral("&Multiplayer"));
    add(m_menuBarMultiplayer, ID_CHAT);
    QMenu* help = AddMenu(nullptr, QStringLiteral("&Help"));
    add(help, ID_ABOUT);
    add(help, ID_HELP_INDEX);
    // Chat is the only item here, so the menu is open only to a coordinator or a guest.
    m_menuBarMultiplayer->menuAction()->setEnabled(m_coordinator || m_guest);
    UpdateNotInSession();
}

void CMainFrame::UpdateNotInSession()
{
    const bool alone = !m_coordinator && !m_guest;
    // The list covers both bars. An id that the current bar lacks, such as Listen during a game,
    // has no entries and is passed over, while Save in the options popup is switched along with
    // the bar's.
    for (int id : {ID_LISTEN_MODEM, ID_LISTEN_NETWORK, ID_FILE_OPEN, ID_GAME_SAVE})
        SetEnabled(id, alone);
}

void CMainFrame::SetChecked(int id, bool on)
{
    // One id can have several actions, so each stored one is set. setChecked does not emit
    // triggered, so the command is not run again from here.
    for (QAction* a : m_menuBarActions.values(id))
        a->setChecked(on);
    for (QAction* a : m_popupActions.values(id))
        a->setChecked(on);
}

void CMainFrame::SetEnabled(int id, bool on)
{
    for (QAction* a : m_menuBarActions.values(id))
        a->setEnabled(on);
    for (QAction* a : m_popupActions.values(id))
        a->setEnabled(on);
}

void CMainFrame::UpdateOptionChecks()
{
    // The marks are derived from the live values alone, so exactly one speed in a group is marked
    // as long as its value is in range: rate 2 marks Normal and clears Slow and Fast.
    SetChecked(ID_ANIMATION_SLOW, m_animationRate == 1);
    SetChecked(ID_ANIMATION_NORMAL, m_animationRate == 2);
    SetChecked(ID_ANIMATION_FAST, m_animationRate == 3);
    SetChecked(ID_MESSAGES_SLOW, g_messageSpeed == 0);
    SetChecked(ID_MESSAGES_NORMAL, g_messageSpeed == 1);
    SetChecked(ID_MESSAGES_FAST, g_messageSpeed == 2);
    SetChecked(ID_MUSIC, m_musicMode != 0);
    SetChecked(ID_VOICES, m_voicesOn);
    SetChecked(ID_AUTOMOUSE, g_autoMouse);
}

QList<QAction*> CMainFrame::Actions(int id) const
{
    return m_menuBarActions.values(id) + m_popupActions.values(id);
}

QAction* CMainFrame::MenuBarAction(int id) const
{
    // Null when the installed bar has no such item, so callers have to test the result.
    return m_menuBarActions.value(id, nullptr);
}

void CMainFrame::UseGameMenu()
{
    SetStatusMessage(QString());
    SetDealerText(QString());
    InstallGameMenu();
    // After the install, because the new bar's items start out unchecked.
    UpdateOptionChecks();
    FreeTitleImages();
}
