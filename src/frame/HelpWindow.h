#pragma once

#include <QString>
#include <QWidget>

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

private:
    QString m_folder;
    QListWidget* m_index = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// The page that opens the help, or empty when the folder has none.
QString HelpIndexPath(const QString& folder);
