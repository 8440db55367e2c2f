#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    auto changed = [&](const std::string& name) {
        for (const std::string& change : changes) {
            if ((change.starts_with("-") ? change.substr(1) : nameOf(change)) == name) return true;
        }
        return false;
    };
    for (char** entry = environ; *entry; ++entry) {
        if (!changed(nameOf(*entry))) env.push_back(*entry);
    }
    for (const std::string& change : changes) {
        if (!change.starts_with("-")) env.push_back(change);
    }
    return env;
}

namespace {

void ClosePipe(int fds[2]) {
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0) close(fds[i]);
        fds[i] = -1;
    }
}

// In the child, before exec: it runs in our memory (vfork), so only system
// calls on its own descriptors, directory and limits, which write nothing of
// ours. A file for a stream is opened close-on-exec, so that only its copy on
// 0, 1 or 2 stays open.
[[noreturn]] void StartInChild(char* const* argv, char* const* envp, const std::string& workingDir,
                               const ChildSetup& setup, int in, int out, int err, int report) {
    if (out < 0) out = open(setup.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) err = open(setup.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const rlimit limit{setup.addressSpace, setup.addressSpace};
    if (dup2(in, 0) >= 0 && dup2(out, 1) >= 0 && dup2(err, 2) >= 0 &&
        (workingDir.empty() || chdir(workingDir.c_str()) == 0) &&
        (setup.keepFd < 0 || fcntl(setup.keepFd, F_SETFD, 0) == 0) &&
        (setup.addressSpace == 0 || setrlimit(RLIMIT_AS, &limit) == 0)) {
        execve(argv[0], argv, envp);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const std::string& workingDir, const ChildSetup& setup) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Every pipe is close-on-exec: the child keeps only its copies on 0, 1
    // and 2, and no other child inherits them. `report` carries the errno of
    // a start that failed before or in exec.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
    bool piped = pipe2(in, O_CLOEXEC) == 0 && pipe2(report, O_CLOEXEC) == 0;
    if (setup.out.empty()) piped = piped && pipe2(out, O_CLOEXEC) == 0;
    if (setup.err.empty()) piped = piped && pipe2(err, O_CLOEXEC) == 0;
    int error = piped ? 0 : errno;
    if (piped) {
        // vfork: the child borrows our memory until exec instead of copying
        // it, so a start costs the same however large this process is (the
        // benchmark times start-ups from here).
        pid_ = vfork();
        if (pid_ < 0) error = errno;
    }
    if (pid_ == 0) {
        StartInChild(argv.data(), env.empty() ? environ : envp.data(), workingDir, setup, in[0], out[1],
                     err[1], report[1]);
    }
    if (pid_ > 0) {
        close(report[1]);
        report[1] = -1;
        if (read(report[0], &error, sizeof error) != sizeof error) error = 0;  // nothing: exec went through
    }
    ClosePipe(report);
    if (error != 0) {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        ClosePipe(in);
        ClosePipe(out);
        ClosePipe(err);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    }
    in_ = in[1];
    outFd_ = out[0];
    errFd_ = err[0];
    for (int childEnd : {in[0], out[1], err[1]}) {
        if (childEnd >= 0) close(childEnd);
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, outFd_, errFd_}) {
        if (fd >= 0) close(fd);
    }
}

bool ChildProcess::Pump(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    if (poll(fds, 2, timeoutMs) <= 0) return false;
    int* owners[2] = {&outFd_, &errFd_};
    std::string* sinks[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        if (*owners[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = read(*owners[i], buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
            close(*owners[i]);
            *owners[i] = -1;
        }
    }
    return true;
}

const std::string& ChildProcess::ReadOutputAtLeast(std::size_t bytes, int timeoutMs) {
    while (out_.size() < bytes && outFd_ >= 0 && Pump(timeoutMs)) {
    }
    return out_;
}

void ChildProcess::WriteInput(const std::string& text) {
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("write to child failed");
    }
}

bool ChildProcess::Running() {
    while (Pump(0)) {
    }
    if (pid_ <= 0 || status_ != -2) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

void ChildProcess::Signal(int signalNumber) {
    if (Running()) kill(pid_, signalNumber);
}

int ChildProcess::Wait(Clock::duration deadline) {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    const auto end = Clock::now() + deadline;
    while (Running()) {
        if (Clock::now() >= end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            status_ = -1;
            break;
        }
        if (outFd_ < 0 && errFd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            Pump(20);
        }
    }
    // It has ended: the rest of what it wrote waits in the pipes, unless a
    // child of its own still holds them open.
    while (Pump(100)) {
    }
    return status_;
}

std::string ChildProcess::Threads() const {
    std::string all;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        auto read = [&](const char* file) {
            std::ifstream in(task.path() / file);
            std::string text;
            std::getline(in, text);
            return text;
        };
        // stat: "tid (name) state ..."; the name may hold spaces.
        const std::string stat = read("stat");
        const std::size_t close = stat.rfind(')');
        const std::string state =
            close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1) : "?";
        all += read("comm") + " " + state + " " + read("wchan") + "; ";
    }
    return all.empty() ? "none (it has ended)" : all;
}

}  // namespace testsupport
