#pragma once

namespace quillo {

// The windowed program from start to end: the application mutex, the
// single-instance check, the installation check and the main window.
// Returns the process exit code.
int RunProgram(int& argc, char** argv);

// Everything after the application object exists: the single-instance check,
// the installation check with its message box, then the main window until it
// closes. Returns the exit code.
int RunShell();

}  // namespace quillo
