#include "app/VantrellApp.h"

#include <QApplication>
#include <QPalette>
#include <QThreadPool>

#include "app/AppGlobals.h"
#include "characters/SoundOutput.h"
#include "frame/MainFrame.h"

// Dialogs of the program are light grey with black text.
QPalette DialogPalette(QPalette pal)
{
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Button, QColor(192, 192, 192));
    pal.setColor(QPalette::ButtonText, Qt::black);
    // Black in every group would draw a disabled control like an enabled one (a read-only
    // rules dialog, a refused bid).
    const QColor grey(128, 128, 128);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    return pal;
}

int RunVantrell(int argc, char** argv)
{
    QuietSoundLibraries(); // before the application object exists
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationName(QStringLiteral("Vantrell"));
    QApplication::setDesktopFileName(QStringLiteral("com.quorvex.Vantrell"));
    app.setPalette(DialogPalette(app.palette()));
    // Qt converts and scales large pictures on pooled threads; at the idle title screen
    // they would linger for half a minute with nothing to do.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    // The data folders are looked for from the folder the program runs from.
    g_programFolder = QCoreApplication::applicationDirPath();
    if (g_programFolder.isEmpty())
        g_programFolder = QStringLiteral(".");

    CMainFrame frame;
    if (!frame.StartUp())
        return frame.ExitCode();
    return app.exec();
}
