/*
 * Shows a folder of HTML pages in a browser beside a list of topics. The constructor finds the
 * index page, orders the folder's pages by the links in it, labels each row with the page's title
 * and opens the index. List and browser then steer each other: choosing a row loads its page, and
 * a page change moves the current row. Both directions match on the file name stored in each row.
 */
#include "frame/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include "app/AppGlobals.h"
#include "app/DataPaths.h"
#include "dialogs/DialogPlacement.h"

namespace {

QString PageTitle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // Only the first 8192 bytes are searched, so a long page is not read whole. A title further
    // down counts as missing, and the list shows the file name instead.
    const QRegularExpressionMatch m = title.match(QString::fromUtf8(file.read(8192)));
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

QString ReadPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Room left on the screen for the window's caption and borders.
constexpr int kFrameRoom = 40;

} // namespace

QStringList HelpTopicOrder(const QString& indexHtml, const QString& indexName,
                           const QStringList& pages)
{
    // Returns the name as the folder spells it, so a link to RULES.HTM finds rules.htm. A link to
    // a page outside the folder gives an empty name, which add skips.
    auto find = [&](const QString& name) -> QString {
        for (const QString& page : pages)
            if (page.compare(name, Qt::CaseInsensitive) == 0)
                return page;
        return {};
    };
    QStringList order;
    auto add = [&](const QString& name) {
        const QString page = find(name);
        if (!page.isEmpty() && !order.contains(page))
            order.append(page);
    };
    add(indexName);
    // The index names some pages in its running text too (a character page in its
    // introduction); its lists hold the contents, so they set the order.
    static const QRegularExpression listLink(
        QStringLiteral(R"(<li\b[^>]*>\s*<a\s[^>]*href\s*=\s*"([^"#]+)[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    // Both patterns end the name at the # sign, so rules.htm#bids and rules.htm#deal count as one
    // page, and a link to a bare anchor does not match.
    static const QRegularExpression anyLink(
        QStringLiteral(R"(<a\s[^>]*href\s*=\s*"([^"#]+)[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* links : {&listLink, &anyLink}) {
        for (auto it = links->globalMatch(indexHtml); it.hasNext();)
            add(it.next().captured(1).trimmed());
        // The index itself is the first entry, so a size above 1 means its lists named at least
        // one topic. Only otherwise are the links in the running text used.
        if (order.size() > 1)
            break;
    }
    QStringList rest;
    for (const QString& page : pages)
        if (!order.contains(page))
            rest.append(page);
    rest.sort(Qt::CaseInsensitive);
    return order + rest;
}

QSize HelpWindowSize(const QSize& screenArea)
{
    QSize size(760, 520);
    if (screenArea.isEmpty())
        return size;
    // A 640 x 480 area leaves 620 x 440, so the window shrinks to that. An 800 x 600 area leaves
    // 780 x 560, and it keeps its own size.
    return size.boundedTo(screenArea - QSize(kFrameRoom / 2, kFrameRoom));
}

QString HelpIndexPath(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QString::fromStdString(FindEntryNoCase(folder.toStdString(), "index.html"));
}

CHelpWindow::CHelpWindow(QWidget* parent, const QString& folder)
    : QWidget(parent, Qt::Window), m_folder(folder)
{
    setWindowTitle(QStringLiteral("Vantrell Help"));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(HelpWindowSize(screen ? screen->availableGeometry().size() : QSize()));
    auto* layout = new QHBoxLayout(this);
    m_index = new QListWidget(this);
    m_index->setMaximumWidth(220);
    m_browser = new QTextBrowser(this);
    m_browser->setSearchPaths({folder});
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_index);
    layout->addWidget(m_browser, 1);

    const QString indexPath = HelpIndexPath(folder);
    const QString indexName = QFileInfo(indexPath).fileName();
    const QStringList pages = HelpTopicOrder(
        ReadPage(indexPath), indexName,
        QDir(folder).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files));
    for (const QString& page : pages) {
        const QString title = PageTitle(QDir(folder).filePath(page));
        auto* item = new QListWidgetItem(title.isEmpty() ? page : title, m_index);
        item->setData(Qt::UserRole, page);
    }
    // Links inside a page move the list along with them.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString page = QFileInfo(url.toLocalFile()).fileName();
        for (int row = 0; row < m_index->count(); ++row)
            if (m_index->item(row)
                    ->data(Qt::UserRole)
                    .toString()
                    .compare(page, Qt::CaseInsensitive) == 0) {
                // Setting the row from code raises neither a click nor an activation, so the page
                // is not loaded a second time.
                m_index->setCurrentRow(row);
                return;
            }
        // A page without a row clears the mark, rather than leaving it on the topic shown before.
        m_index->setCurrentRow(-1);
    });
    // Activation serves the keyboard and the click below serves the mouse. Where one click raises
    // both, the same page is simply set twice.
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    connect(m_index, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    // The first page is opened after the connections are made, so that its row gets marked too.
    ShowPage(indexName);
    CentreOnMainWindow(this);
}

void CHelpWindow::ShowPage(const QString& fileName)
{
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(fileName)));
}

void CHelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it, so it can be closed where no window manager draws a frame.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
