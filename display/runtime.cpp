// The runtime's start-up and ending: signal handlers, the executable's folder
// as current directory, uncaught exceptions, exit hooks, the root class.
#include "runtime.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <sstream>

#include "display.h"
#include "seam_state.h"
#include "timers.h"

namespace display {
namespace {

// The runtime module's state.
struct RuntimeContext {
    std::string executablePath;  // forward slashes, as Linux has them
    std::string executableFolder;
    std::string programName;
    bool platformReady = false;
    bool exitHookRegistered = false;
    // The signal handlers' own stack, so that a stack overflow still
    // reaches them; aligned as a stack is.
    alignas(16) char signalStack[64 * 1024];
};

RuntimeContext& Runtime() {
    static RuntimeContext context;
    return context;
}

// A signal handler may call neither the exit hooks nor throw, so it does what
// the runtime error would have shown with write and _exit alone.
extern "C" void OnSignal(int signalNumber) {
    char line[32] = "signal!:";
    std::size_t length = 8;
    char digits[12];
    int count = 0;
    unsigned value = static_cast<unsigned>(signalNumber);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 12);
    while (count > 0) line[length++] = digits[--count];
    line[length++] = '\n';
    WriteAll(STDOUT_FILENO, line, length);
    static const char kText[] = "Received Signal\n";
    WriteAll(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(255);
}

extern "C" void OnFault(int) {
    static const char kText[] = "Unhandled Memory Exception Error\n";
    WriteAll(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(255);
}

void InstallSignalHandlers() {
    stack_t stack{};
    stack.ss_sp = Runtime().signalStack;
    stack.ss_size = sizeof Runtime().signalStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    action.sa_handler = OnSignal;
    for (int signalNumber : {SIGILL, SIGSEGV, SIGABRT, SIGTERM}) sigaction(signalNumber, &action, nullptr);
    action.sa_handler = OnFault;
    for (int signalNumber : {SIGBUS, SIGFPE}) sigaction(signalNumber, &action, nullptr);
}

void RecordExecutable(const char* argv0, bool enterFolder) {
    auto& runtime = Runtime();
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        runtime.executablePath.assign(path, static_cast<std::size_t>(length));
        const auto slash = runtime.executablePath.rfind('/');
        runtime.executableFolder = runtime.executablePath.substr(0, slash == 0 ? 1 : slash);
        if (enterFolder && chdir(runtime.executableFolder.c_str()) != 0) runtime.executableFolder.clear();
    }
    std::string name = argv0 && *argv0 ? argv0 : runtime.executablePath;
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    runtime.programName = name;
}

}  // namespace

void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

const std::string& ProgramName() {
    auto& runtime = Runtime();
    if (runtime.programName.empty()) RecordExecutable(nullptr, false);
    return runtime.programName;
}

void RegisterExitHookOnce() {
    if (Runtime().exitHookRegistered) return;
    Runtime().exitHookRegistered = true;
    std::atexit(RunExitHooks);
}

void RunExitHooks() { CloseScreen(); }

}  // namespace display

std::string Object::ToString() const {
    std::ostringstream text;
    text << static_cast<const void*>(this);
    return text.str();
}

int Object::Compare(const Object& other) const {
    if (std::less<const Object*>()(this, &other)) return -1;
    return this == &other ? 0 : 1;
}

int Object::SendMessage(const Object*, const Object*) { return 0; }

void InitPlatform() {
    auto& runtime = display::Runtime();
    if (runtime.platformReady) return;
    runtime.platformReady = true;
    // Our own handlers answer SIGTERM; SDL must not turn it into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    display::TimerEventType();
}

int RunProgram(int, char** argv, void (*programMain)()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    display::InstallSignalHandlers();
    display::RecordExecutable(argv ? argv[0] : nullptr, true);
    try {
        programMain();
    } catch (const display::ProgramEnded& ended) {
        return ended.exitCode;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", error.what());
        return 255;
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "Unknown exception\n");
        return 255;
    }
    return 0;
}

void EndProgram() {
    if (display::Seam().returnOnEnd) throw display::ProgramEnded{0};
    std::exit(0);  // runs the exit hooks, which close the screen
}

void FailProgram(const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", display::ProgramName().c_str(), what.c_str());
    if (display::Seam().returnOnEnd) throw display::ProgramEnded{1};
    std::exit(1);
}
