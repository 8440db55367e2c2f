// The runtime (runtime.cpp): exit hooks, the program's name, and how the
// ending of a program reaches the seam.
#pragma once

#include <cstddef>
#include <string>

namespace display {

// Arranges, once, for the exit hooks to run when the process exits.
void RegisterExitHookOnce();
// The exit hooks: they close the screen.
void RunExitHooks();
// The executable's file name.
const std::string& ProgramName();
// Thrown by EndProgram and FailProgram when the seam wants control back
// (Seam().returnOnEnd); no std::exception, so nothing else catches it.
struct ProgramEnded {
    int exitCode;
};
// Writes all the bytes to the file descriptor, giving up at the first
// write that fails; safe inside a signal handler.
void WriteAll(int fd, const char* text, std::size_t size);

}  // namespace display
