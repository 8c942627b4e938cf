/*
 * Gives the document windows their shared frame layout and tells a subclass, through activated(),
 * each time the window becomes active, whether it stands alone or sits in a QMdiSubWindow of the
 * main window. On its own, activation arrives as a WindowActivate event; inside a frame, only the
 * frame's state changes report it. Closing the widget also closes its frame.
 */
#include "shell/document_window.h"

#include "core/error_handler.h"
#include "shell/command_connection.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

void DocumentWindow::layOutFrame(QLayout* lists, QVBoxLayout* buttons, const FootButtons& foot,
                                 QWidget* statusLine, int height)
{
    // The stretch comes before Help and Exit, so they sit at the foot of the column under whatever
    // buttons the caller added.
    buttons->addStretch();
    for (QPushButton* button : {foot.help, foot.exit}) {
        buttons->addWidget(button);
        button->setMinimumWidth(foot.widthOf->minimumWidth());
    }

    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 10, 10, 8);
    body->setSpacing(12);
    // Stretch factor 1: extra width goes to the lists, never to the button column.
    body->addLayout(lists, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // No outer margins, so the status line runs the full width along the foot.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine);
    resize(sizeHint().width(), height);
}

DocumentWindow::DocumentWindow(QWidget* parent) : QWidget(parent)
{
}

bool DocumentWindow::event(QEvent* event)
{
    // Inside a frame this widget is not a window and gets no WindowActivate; showEvent covers that
    // case.
    if (event->type() == QEvent::WindowActivate && isWindow())
        reportFailures([this] { activated(); });
    return QWidget::event(event);
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the main window the frame is activated, not this widget.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The flag keeps repeated shows from connecting the frame more than once.
    if (frame && !m_watchingFrame) {
        m_watchingFrame = true;
        connectCommand(frame, &QMdiSubWindow::windowStateChanged, this,
                       [this](Qt::WindowStates before, Qt::WindowStates now) {
                           // Only a change into the active state counts, not every state change of
                           // an already active frame.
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
