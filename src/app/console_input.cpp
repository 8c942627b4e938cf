/*
 * Reads one line holding a secret. When the input is a terminal, NoEcho saves its settings, turns
 * echo off and writes the prompt to stderr; its destructor restores the settings and ends the
 * prompt line, since the typed Enter was not echoed.
 */
#include "app/console_input.h"

#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace dv {

namespace {

// Keeps a secret typed at a terminal off the screen while it is read.
class NoEcho
{
public:
    NoEcho(FILE* in, const char* prompt)
        : m_fd(fileno(in)), m_active(isatty(m_fd) && tcgetattr(m_fd, &m_saved) == 0)
    {
        if (m_active) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(m_fd, TCSANOW, &quiet);
            std::fprintf(stderr, "%s", prompt);
        }
    }
    ~NoEcho()
    {
        if (m_active) {
            tcsetattr(m_fd, TCSANOW, &m_saved);
            std::fprintf(stderr, "\n");
        }
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active;
};

} // namespace

std::optional<QString> readSecretLine(FILE* in, const char* prompt)
{
    char buffer[1024] = {};
    // The lambda's scope restores echo right after fgets, before the text is converted; lines
    // longer than 1023 bytes are split, with the rest left unread.
    const bool read = [&] {
        NoEcho quiet(in, prompt);
        return std::fgets(buffer, sizeof buffer, in) != nullptr;
    }();
    const QString line = QString::fromUtf8(buffer).trimmed();
    explicit_bzero(buffer, sizeof buffer);
    if (!read)
        return std::nullopt;
    return line;
}

} // namespace dv
