#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vantrell_test {

// Runs action on the next modal dialog that comes up (polling the event loop), so a test
// can answer a box that its code under test runs with exec().
inline void OnNextModal(std::function<void(QWidget*)> action, QWidget* ignore = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ignore] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == ignore || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// The same for the next modal dialog of class T (others are left alone).
template <typename T> void OnNextModalOf(std::function<void(T*)> action)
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

inline void PressOnNextModal(Qt::Key key, QWidget* ignore = nullptr)
{
    OnNextModal(
        [key](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key); },
        ignore);
}

} // namespace vantrell_test
