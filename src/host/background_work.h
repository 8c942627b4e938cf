#pragma once

#include <functional>

namespace dv {

// Runs `work` on a thread of its own and returns when it is done, while the calling
// thread goes on handling its events: a window keeps repainting and its Cancel button
// can be pressed. `tick` runs on the calling thread every 50 ms meanwhile. What `work`
// throws is thrown again here. The caller keeps everything `work` uses alive and
// untouched until it returns (a database connection stays on the calling thread).
void runInBackground(const std::function<void()>& work, const std::function<void()>& tick = {});

} // namespace dv
