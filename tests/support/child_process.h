// Runs a program as a child process, so that a test can read what it writes
// (while it still runs, too), signal it and see how it ended. Every test
// that starts a process starts it through here.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

using Clock = std::chrono::steady_clock;
// Long enough for a busy machine; a wait that ends earlier costs nothing.
constexpr std::chrono::seconds kDeadline{90};

// Our own environment with changes: "NAME=value" sets NAME, "-NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// Where the child's output goes, and what it starts under besides its
// arguments and environment.
struct ChildSetup {
    std::string out, err;     // a file for the stream; empty: a pipe we read (Output(), Errors())
    rlim_t addressSpace = 0;  // RLIMIT_AS in bytes; 0 leaves it
    int keepFd = -1;          // one of our descriptors the child keeps open (Xvfb's -displayfd)
};

class ChildProcess {
public:
    // args[0] is the executable's path. env: the child's whole environment;
    // empty means ours. Throws when the program cannot be started.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 const std::string& workingDir = "", const ChildSetup& setup = {});
    ~ChildProcess();  // kills it if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads standard output until it holds at least `bytes` bytes or the
    // child closes it; gives what was read so far (kept in Output()).
    const std::string& ReadOutputAtLeast(std::size_t bytes, int timeoutMs = 20000);
    void WriteInput(const std::string& text);
    // Whether it still runs; reads what it has written meanwhile.
    bool Running();
    void Signal(int signalNumber);
    // Closes its standard input, reads both streams to their end and waits
    // for it to end; gives the exit code, 128 + the signal that ended it, or
    // -1 when it still ran at the deadline (it is killed then).
    int Wait(Clock::duration deadline = kDeadline);

    // Where each of its threads waits, one "name state wchan" a thread, for
    // a test that gave up waiting on it to say so.
    std::string Threads() const;

    const std::string& Output() const { return out_; }
    const std::string& Errors() const { return err_; }

private:
    bool Pump(int timeoutMs);  // false when nothing came within the time

    pid_t pid_ = -1;
    int in_ = -1, outFd_ = -1, errFd_ = -1;
    std::string out_, err_;
    int status_ = -2;  // -2 while it runs
};

}  // namespace testsupport
