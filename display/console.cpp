// The console: text on standard output.
#include <cstdio>

#include "display.h"

void EmitConsoleText(const std::string& text) {
    // Each character as one byte, exactly as given; the reader may be a pipe
    // that waits for the text now, so flush at once.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
