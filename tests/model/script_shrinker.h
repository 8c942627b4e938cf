#pragma once

#include "model/model_runner.h"

namespace dv::test::model {

// The shortest script found that still fails as `failing` does (the same signature): delta
// debugging, dropping chunks of halving size and then single steps, each candidate run on a
// fresh agency. `failing` must have failed.
RunResult shrinkFailure(const RunResult& failing);

} // namespace dv::test::model
