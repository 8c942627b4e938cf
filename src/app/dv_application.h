#pragma once

#include <QApplication>

namespace dv {

class ErrorHandler;

// The program's application object. An exception that escapes an event handler
// (a menu command, a button, a timer) ends that command only: it goes to the
// application-wide error handler, and the program keeps running. Its name is the
// product's; window captions are exactly the screens' own.
class DvApplication : public QApplication
{
public:
    DvApplication(int& argc, char** argv);

    // The handler in use; before start-up has made one, failures go to the console.
    void setErrorHandler(ErrorHandler* handler) { m_handler = handler; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& message);

    ErrorHandler* m_handler = nullptr;
};

} // namespace dv
