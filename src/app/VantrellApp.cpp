#include "app/VantrellApp.h"

#include <QApplication>
#include <QMainWindow>

int RunVantrell(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quorvex");
    QApplication::setApplicationName("Vantrell");

    QMainWindow frame;
    frame.setWindowTitle("Vantrell");
    frame.setFixedSize(640, 480);
    frame.show();
    return app.exec();
}
