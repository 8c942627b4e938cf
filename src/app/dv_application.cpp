#include "app/dv_application.h"

#include "core/error_handler.h"
#include "core/errors.h"

namespace dv {

DvApplication::DvApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name only: a display name set apart would be appended by the platform to
    // every caption. Where Qt wants a display name (an untitled window) it falls back
    // to this one.
    setApplicationName(QStringLiteral("DV Tagdesk"));
}

bool DvApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void DvApplication::report(const QString& message)
{
    if (m_handler)
        m_handler->report(message);
    else
        qCritical("dvapc: %s", qPrintable(message));
}

} // namespace dv
