#pragma once

namespace quillo {

// The windowed program from start to end: the application mutex, the
// single-instance check, the installation check and the main window.
// Returns the process exit code.
int RunProgram(int& argc, char** argv);

}  // namespace quillo
