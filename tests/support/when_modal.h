#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dv::test {

// Runs `act` on the modal dialog of type T as soon as it shows (a modal dialog's
// exec() does not return to the test until it is closed). A dialog that never shows leaves
// the timer to the application, which deletes it at the end of the test program.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace dv::test
