#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QListWidget;
class QTextBrowser;

// The help: the HTML pages of the HELP folder, an index of them on the left and the page
// on the right.
class CHelpWindow : public QWidget
{
public:
    CHelpWindow(QWidget* parent, const QString& folder);

    // Opens a page of the folder ("index.html").
    void ShowPage(const QString& fileName);
    QTextBrowser* Browser() const { return m_browser; }
    QListWidget* Index() const { return m_index; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_folder;
    QListWidget* m_index = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// The page that opens the help, or empty when the folder has none.
QString HelpIndexPath(const QString& folder);

// The topic list: the index page, then the pages its lists name in their order, then any
// other page of the folder by name. Names are matched without regard to case.
QStringList HelpTopicOrder(const QString& indexHtml, const QString& indexName,
                           const QStringList& pages);

// The window's size on a screen of that free area: its own 760 x 520, or less so that it
// fits with its frame.
QSize HelpWindowSize(const QSize& screenArea);
