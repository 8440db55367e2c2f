/*
 * Starts a program with pipes on its three standard streams and collects what it writes. Pump
 * reads whichever stream is ready into out_ or err_ and closes a stream at its end.
 * ReadOutputAtLeast and Wait both loop on Pump. Wait then reaps the child and records status_,
 * which tells the destructor whether a kill is still needed.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace coretest {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const std::string& workingDir) {
    int in[2], out[2], err[2];
    // The child reads in[0] as stdin and writes out[1] and err[1]; the parent keeps the other
    // three ends.
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // With every original end closed in the child, only fds 0 to 2 remain there, so closing in_ in
    // the parent really ends the child's stdin.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // argv[0] is used as a path, with no search on PATH; an empty env passes our own environ.
    const int failed =
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends so that reads see end of file once the child closes its
    // streams.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    outFd_ = out[0];
    errFd_ = err[0];
    if (failed) throw std::runtime_error("cannot start " + args[0]);
}

ChildProcess::~ChildProcess() {
    // Only a child that Wait never reaped is killed and reaped here.
    if (status_ < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, outFd_, errFd_})
        if (fd >= 0) close(fd);
}

bool ChildProcess::Pump(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    if (poll(fds, 2, timeoutMs) <= 0) return false;
    int* owners[2] = {&outFd_, &errFd_};
    std::string* sinks[2] = {&out_, &err_};
    for (int i = 0; i < 2; ++i) {
        // Hang-up or error also triggers a read, whose result of 0 or -1 closes the stream and
        // marks it -1.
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
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("write to child failed");
}

void ChildProcess::Signal(int signalNumber) { kill(pid_, signalNumber); }

int ChildProcess::Wait() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    // Draining both pipes before waitpid keeps a child from blocking forever on a full pipe.
    while ((outFd_ >= 0 || errFd_ >= 0) && Pump(60000)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // For example, a child ended by SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

}  // namespace coretest
