/*
 * Sets a zero core-size limit and clears the process's dumpable flag through the Linux setrlimit
 * and prctl calls.
 */
#include "core/process_protection.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace dv {

void keepSecretsOutOfCoreDumps()
{
    const rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace dv
