#pragma once

#include <QString>
#include <stdexcept>

namespace dv {

// A failure that ends the current command. The application-wide error handler
// logs its message and shows it to the clerk; the program keeps running.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace dv
