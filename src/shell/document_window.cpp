#include "shell/document_window.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace dv {

DocumentWindow::DocumentWindow(QWidget* parent) : QWidget(parent)
{
}

bool DocumentWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isWindow())
        activated();
    return QWidget::event(event);
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the main window the frame is activated, not this widget.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && !m_watchingFrame) {
        m_watchingFrame = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        activated();
                });
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Exit, Escape and Alt+X close this widget: its frame in the main window goes too.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->isHidden())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

} // namespace dv
