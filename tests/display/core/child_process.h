// Runs one of our executables as a child process with pipes on its standard
// streams, so that a test can read what it writes while it still runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace coretest {

class ChildProcess {
public:
    // env: the child's whole environment; empty means ours.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 const std::string& workingDir = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads standard output until it holds at least `bytes` bytes or the
    // child closes it; gives what was read so far (kept in Output()).
    const std::string& ReadOutputAtLeast(std::size_t bytes, int timeoutMs = 20000);
    void WriteInput(const std::string& text);
    void Signal(int signalNumber);
    // Reads both streams to their end and waits; gives the exit code, or
    // 128 + the signal that ended it.
    int Wait();

    const std::string& Output() const { return out_; }
    const std::string& Errors() const { return err_; }

private:
    bool Pump(int timeoutMs);  // false when nothing more can come

    pid_t pid_ = -1;
    int in_ = -1, outFd_ = -1, errFd_ = -1;
    std::string out_, err_;
    int status_ = -1;
};

}  // namespace coretest
