#pragma once

namespace dv {

// Keeps the site secret that this process may hold out of core files and away from
// other processes of the same user: no core file is written (a zero core-size limit
// that the process cannot raise again) and the process is not dumpable, so that it
// cannot be traced and its memory cannot be read through /proc. Called once at start.
void keepSecretsOutOfCoreDumps();

} // namespace dv
