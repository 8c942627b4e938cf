#pragma once

namespace dv {

// The whole program: the command line, one copy per data folder, the start-up
// sequence, the main window and, after it closes, the shutdown order.
int runProgram(int argc, char** argv);

} // namespace dv
