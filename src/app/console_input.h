#pragma once

#include <QString>
#include <cstdio>
#include <optional>

namespace dv {

// Reads one line holding a secret from `in`. At a terminal, `prompt` is written to
// the standard error stream and the typed characters are not echoed. The line comes
// back trimmed; nothing when the input has ended. The read buffer is wiped.
std::optional<QString> readSecretLine(FILE* in, const char* prompt);

} // namespace dv
