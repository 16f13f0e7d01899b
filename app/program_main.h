// The program's own start, once the process has passed the platform test
// and set up COM and the common controls: the common controls once more,
// from the library itself, then the main window until it is gone.
#pragma once

// Returns the process's exit code, which is always 0.
int ProgramMain();

// The process once it has passed the platform test: COM and the common
// controls set up around ProgramMain. Returns ProgramMain's exit code.
int RunProgram();
