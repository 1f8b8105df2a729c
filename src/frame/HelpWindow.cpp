#include "frame/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "app/DataPaths.h"

namespace {

QString PageTitle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(QString::fromUtf8(file.read(8192)));
    return m.hasMatch() ? m.captured(1).simplified() : QString();
}

} // namespace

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
    resize(760, 520);
    auto* layout = new QHBoxLayout(this);
    m_index = new QListWidget(this);
    m_index->setMaximumWidth(220);
    m_browser = new QTextBrowser(this);
    m_browser->setSearchPaths({folder});
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_index);
    layout->addWidget(m_browser, 1);

    const QString indexPath = HelpIndexPath(folder);
    QStringList pages = QDir(folder).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QString indexName = QFileInfo(indexPath).fileName();
    pages.removeAll(indexName);
    pages.prepend(indexName);
    for (const QString& page : pages) {
        const QString title = PageTitle(QDir(folder).filePath(page));
        auto* item = new QListWidgetItem(title.isEmpty() ? page : title, m_index);
        item->setData(Qt::UserRole, page);
    }
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    connect(m_index, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
    ShowPage(indexName);
}

void CHelpWindow::ShowPage(const QString& fileName)
{
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(fileName)));
}
