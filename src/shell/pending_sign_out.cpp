#include "shell/pending_sign_out.h"

#include "core/error_handler.h"
#include "shell/screen_conventions.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace dv {

PendingSignOut::PendingSignOut(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
}

bool PendingSignOut::holdsEdits(const QWidget* screen)
{
    const QList<ScreenConventions*> all = screen->findChildren<ScreenConventions*>();
    return std::any_of(all.begin(), all.end(), [](const ScreenConventions* c) { return c->isModified(); });
}

void PendingSignOut::request()
{
    m_due = true;
    queueStep();
}

void PendingSignOut::retry()
{
    if (m_due)
        queueStep();
}

void PendingSignOut::queueStep()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        reportFailures([this] { step(); });
    });
}

void PendingSignOut::step()
{
    if (!m_due || m_hooks.busy())
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Closed, its loop ends: the next step runs in the loop it returns to. A screen
        // that refuses to close is asked again at the next tick.
        if (!waitFor(modal) && modal->close())
            queueStep();
        return;
    }
    // A menu or another local loop is still running: the next tick tries again.
    if (QThread::currentThread()->loopLevel() > 1)
        return;
    bool waiting = false;
    for (QWidget* document : m_hooks.documents())
        waiting = waitFor(document) || waiting;
    if (waiting)
        return;
    m_due = false;
    m_hooks.signOut();
}

bool PendingSignOut::waitFor(QWidget* screen)
{
    if (!holdsEdits(screen))
        return false;
    for (ScreenConventions* conventions : screen->findChildren<ScreenConventions*>()) {
        if (conventions->isModified())
            conventions->setStatusText(noticeText());
    }
    // Installing it again on the same screen adds no second filter.
    screen->installEventFilter(this);
    return true;
}

bool PendingSignOut::eventFilter(QObject* watched, QEvent* event)
{
    // Only screens waited for are watched: one of them has closed.
    if (event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        if (m_due)
            queueStep();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dv
