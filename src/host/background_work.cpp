#include "host/background_work.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace dv {

void runInBackground(const std::function<void()>& work, const std::function<void()>& tick)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer ticker;
    ticker.setInterval(50);
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, &loop, tick);
        ticker.start();
    }
    thread->start();
    // The loop ends when the thread has finished; a thread that finished before the
    // loop began has already queued its quit.
    loop.exec();
    thread->wait();
    if (tick)
        tick();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace dv
