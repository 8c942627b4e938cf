#pragma once

#include <QApplication>

namespace dv {

class ErrorHandler;

// The program's application object. Handlers report their own failures
// (reportFailures, connectCommand); one that escapes a handler anyway still ends that
// command only: it goes to the application-wide error handler, and the program keeps
// running. Its name is the product's; window captions are exactly the screens' own.
class DvApplication : public QApplication
{
public:
    DvApplication(int& argc, char** argv);

    // The handler in use; before start-up has made one, failures go to the console.
    void setErrorHandler(ErrorHandler* handler);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace dv
