#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace nettest {

// Runs action on the next visible modal dialog of class T, so a test can drive code that
// runs its dialogs with exec().
template <typename T> void OnNextModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// A port for this test process that parallel test runs are unlikely to share.
inline uint16_t TestPort(int offset)
{
    return static_cast<uint16_t>(20000 + (QCoreApplication::applicationPid() * 7 % 20000) + offset);
}

} // namespace nettest
