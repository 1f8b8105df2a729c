// Commands chosen while the flow is busy, run over every game's real table: each one
// chosen mid-flight, during a computer wait, inside the flow's notice and at the player's
// turn must act only where the player could have chosen it: never under a flying card or
// over the notice, Quit and Save only when the table waits for the player.
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "GameAdapters.h"
#include "TableFixture.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/MessageBox.h"

using namespace vantrell_test;

namespace {

enum class Moment
{
    Flight,
    Wait,
    Notice,
    Turn
};

const char* MomentName(Moment m)
{
    switch (m) {
    case Moment::Flight:
        return "mid-flight";
    case Moment::Wait:
        return "computer wait";
    case Moment::Notice:
        return "inside the notice";
    case Moment::Turn:
        return "player's turn";
    }
    return "";
}

bool NoticeShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CNoticeBox*>(w) && w->isVisible())
            return true;
    return false;
}

// Where a command's own dialog came up.
struct Seen
{
    bool flying = false;
    bool busy = false;
    bool overNotice = false;
};

class HeldCommandsTest : public TableTest, public ::testing::WithParamInterface<GameAdapter>
{
protected:
    HeldCommandsTest() : TableTest(GetParam().kind, GetParam().rulesKey) {}

    void SetUp() override
    {
        TableTest::SetUp();
        GetParam().writeShortRules();
        m_savePath = QString::fromStdString(UsePrivateHome()) + QStringLiteral("/held.sav");
    }

    void TearDown() override
    {
        delete m_watch;
        m_watch = nullptr;
        delete m_answer;
        m_answer = nullptr;
        TableTest::TearDown();
        g_backColor = QColor(21, 83, 106);
    }

    void InstallGameUi(CGameTable& table) override
    {
        TableUi& ui = GetParam().ui(table);
        InstallInstantUi(ui);
        GetParam().installGameUi(table);
        // The flow's notice as the program shows it: a modal box, closed a moment later.
        ui.notice = [this](const QString& text) {
            ++notices;
            CNoticeBox box(m_frame.get(), text, CNoticeBox::NoRun{});
            QTimer::singleShot(5, &box, &QDialog::accept);
            box.exec();
        };
    }

    CGameTable& Table() { return *m_frame->Table(GetParam().kind); }

    bool AtMoment(Moment m) const
    {
        switch (m) {
        case Moment::Flight:
            return g_animating > 0;
        case Moment::Wait:
            return g_busy > 0 && g_animating == 0 && !QApplication::activeModalWidget();
        case Moment::Notice:
            return qobject_cast<CNoticeBox*>(QApplication::activeModalWidget()) != nullptr;
        case Moment::Turn:
            return g_busy == 0 && g_animating == 0 && !QApplication::activeModalWidget();
        }
        return false;
    }

    // Chooses the command at the first moment of the kind and answers every dialog it
    // opens, noting where each came up. Plays for the human until `done` or the end.
    void Run(int command, Moment moment, const std::function<bool()>& done)
    {
        CMainFrame& f = *m_frame;
        f.OnCommand(GetParam().newCommand);
        ASSERT_EQ(f.GameKind(), GetParam().kind);
        f.m_animationRate = 1;
        // Two timers: a command's own dialog runs inside the slot that chose it, and a
        // timer does not fire again while its slot runs.
        m_answer = new QTimer;
        m_answer->setInterval(0);
        QObject::connect(m_answer, &QTimer::timeout, [this] { Answer(); });
        m_answer->start();
        m_watch = new QTimer;
        m_watch->setInterval(0);
        QObject::connect(m_watch, &QTimer::timeout, [this, command, moment] {
            if (!m_chosen && moment != Moment::Turn && AtMoment(moment)) {
                m_chosen = true;
                m_frame->OnCommand(command);
            }
        });
        m_watch->start();
        for (int step = 0; step < 20000 && f.GameKind() == GetParam().kind; ++step) {
            if (m_chosen && done())
                break;
            if (!m_chosen && moment == Moment::Turn && AtMoment(moment) &&
                (f.m_pickMode || f.m_passMode)) {
                m_chosen = true;
                f.OnCommand(command);
                continue;
            }
            if (!GetParam().humanStep(Table(), f))
                QCoreApplication::processEvents();
        }
        m_watch->stop();
        m_answer->stop();
    }

    void Note() { m_seen.push_back({g_animating > 0, g_busy > 0, NoticeShown()}); }

    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<CMessageBoxDlg*>(modal)) {
            m_boxes.push_back(box->Text());
            if (box->Text() == QStringLiteral("Are you sure you want to quit the current game?")) {
                Note();
                box->done(IDYES);
            } else {
                box->done(IDNO);
            }
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            Note();
            files->selectFile(m_savePath);
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto* colors = qobject_cast<QColorDialog*>(modal)) {
            Note();
            colors->setCurrentColor(QColor(40, 50, 60));
            colors->accept();
        } else if (auto* about = qobject_cast<CAboutDlg*>(modal)) {
            Note();
            about->accept();
        }
    }

    bool SavedFileIsTheGame() const
    {
        QFile file(m_savePath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        return GameKindOfSavedFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size())) == GetParam().kind;
    }

    QString m_savePath;
    QTimer* m_watch = nullptr;
    QTimer* m_answer = nullptr;
    bool m_chosen = false;
    std::vector<Seen> m_seen;
    std::vector<QString> m_boxes;
};

TEST_P(HeldCommandsTest, EachCommandActsOnlyWhereThePlayerCouldHaveChosenIt)
{
    struct Case
    {
        int command;
        bool needsTurn; // Quit and Save: only while the table waits for the player
    };
    const Case cases[] = {
        {ID_GAME_QUIT, true}, {ID_GAME_SAVE, true},       {ID_BACK_COLOR, false},
        {ID_ABOUT, false},    {ID_ANIMATION_FAST, false},
    };
    for (const Case& c : cases)
        for (Moment moment : {Moment::Flight, Moment::Wait, Moment::Notice, Moment::Turn}) {
            SCOPED_TRACE(::testing::Message()
                         << "command " << c.command << " " << MomentName(moment));
            TearDown();
            SetUp();
            m_chosen = false;
            m_seen.clear();
            m_boxes.clear();
            QFile::remove(m_savePath);
            CMainFrame& f = *m_frame;
            std::function<bool()> done;
            switch (c.command) {
            case ID_GAME_SAVE:
                done = [this] { return QFile::exists(m_savePath); };
                break;
            case ID_BACK_COLOR:
                done = [] { return g_backColor == QColor(40, 50, 60); };
                break;
            case ID_ABOUT:
                done = [this] { return !m_seen.empty(); };
                break;
            case ID_ANIMATION_FAST:
                done = [&f] { return f.m_animationRate == 3; };
                break;
            default: // Quit: asked once the player may act, ignored in a wait
                done = [this, &f] {
                    return !m_seen.empty() || (AtMoment(Moment::Turn) && f.m_pickMode);
                };
                break;
            }
            Run(c.command, moment, done);
            if (!m_chosen)
                continue; // this game never came to that moment
            for (const Seen& s : m_seen) {
                EXPECT_FALSE(s.flying);
                EXPECT_FALSE(s.overNotice);
                if (c.needsTurn) {
                    EXPECT_FALSE(s.busy);
                }
            }
            for (const QString& text : m_boxes)
                EXPECT_NE(text, QStringLiteral("Unable to save the game."));
            switch (c.command) {
            case ID_GAME_QUIT:
                if (moment == Moment::Turn) {
                    EXPECT_EQ(m_seen.size(), 1u);
                }
                if (!m_seen.empty()) {
                    EXPECT_EQ(f.GameKind(), 0); // Yes ended it, with no flow left under it
                }
                break;
            case ID_GAME_SAVE:
                if (f.GameKind() == GetParam().kind) {
                    EXPECT_TRUE(SavedFileIsTheGame());
                }
                break;
            default:
                EXPECT_TRUE(f.GameKind() != GetParam().kind || done());
                break;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Games, HeldCommandsTest, ::testing::ValuesIn(GameAdapters()),
                         [](const ::testing::TestParamInfo<GameAdapter>& info) {
                             std::string name = info.param.name;
                             std::erase_if(name, [](char ch) { return !std::isalnum(ch); });
                             return name;
                         });

} // namespace
