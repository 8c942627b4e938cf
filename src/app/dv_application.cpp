#include "app/dv_application.h"

#include "core/error_handler.h"

namespace dv {

DvApplication::DvApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name only: a display name set apart would be appended by the platform to
    // every caption. Where Qt wants a display name (an untitled window) it falls back
    // to this one.
    setApplicationName(QStringLiteral("DV Tagdesk"));
}

void DvApplication::setErrorHandler(ErrorHandler* handler)
{
    setCommandErrorHandler(handler);
}

bool DvApplication::notify(QObject* receiver, QEvent* event)
{
    // The last resort for a handler that let a failure out: the clerk is told and the
    // program goes on, though Qt's frames it passed through freed nothing.
    bool handled = false;
    if (const std::optional<QString> failure =
            failureOf([&] { handled = QApplication::notify(receiver, event); }))
        reportCommandFailure(*failure);
    return handled;
}

} // namespace dv
