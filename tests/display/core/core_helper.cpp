// A small program of ours that goes the runtime's whole road: the process
// tests run it and check its standard streams and exit code.
//   core_helper <mode>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "display.h"
#include "screen.h"

namespace {

std::string mode;

void ReportScreenAtExit() {
    // Registered before OpenScreen, so it runs after the screen's exit hook.
    EmitConsoleText(display::Screen().open ? "still open\n" : "closed\n");
}

void OpenForEnding() {
    std::atexit(ReportScreenAtExit);
    // A window: no vsync trial needed to prove the ending.
    EmitConsoleText(OpenScreen(640, 480, 0, 0, 0) ? "open\n" : "none\n");
}

void Main() {
    InitPlatform();
    if (mode == "wait") {  // stays until a signal ends it
        EmitConsoleText("ready\n");
        for (;;) pause();
    } else if (mode.starts_with("raise:")) {
        raise(std::stoi(mode.substr(6)));
    } else if (mode == "throw") {
        throw std::runtime_error("helper: something went wrong");
    } else if (mode == "end") {
        OpenForEnding();
        EndProgram();
    } else if (mode == "return") {
        OpenForEnding();
    } else if (mode == "fail") {
        FailProgram("cannot go on");
    } else if (mode == "cwd") {
        char dir[4096];
        EmitConsoleText(getcwd(dir, sizeof dir) ? dir : "?");
    } else if (mode == "console") {
        EmitConsoleText("no line break");
        std::string line;
        std::getline(std::cin, line);  // the test has read the text while we wait here
        EmitConsoleText(std::string("\xff\x00\x80 end", 7));
    } else if (mode == "random") {
        for (int i = 0; i < 8; ++i) EmitConsoleText(std::to_string(RandomRange(1, 1000000)) + " ");
    } else if (mode == "nodisplay") {
        EmitConsoleText(OpenScreen(640, 480, 32, 60, 0) ? "open" : "none");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) mode = argv[1];
    return RunProgram(argc, argv, Main);
}
