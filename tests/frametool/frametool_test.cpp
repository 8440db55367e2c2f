// frametool writes the frame it is asked for, or says why not and exits
// with a code other than 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "picture.h"

namespace {

struct Result {
    // Stays -1 only if nothing overwrites it; RunFrametool always fills it from Wait.
    int exitCode = -1;
    std::string errors;
};

// The tool's own path goes first, as argv[0], before the given arguments.
Result RunFrametool(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {FRAMETOOL_EXE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    testsupport::ChildProcess tool(args);
    const int exitCode = tool.Wait();
    return {exitCode, tool.Errors()};
}

TEST(Frametool, WritesTheFrameAsA640By480Png) {
    // The process id keeps runs that share the temporary folder from writing the same file.
    const std::string out = testing::TempDir() + "frametool_" + std::to_string(getpid()) + ".png";
    const Result result = RunFrametool({"lovescene", "2", out});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    const testsupport::Picture frame = testsupport::ReadPicture(out);
    // Removed right after reading and before the checks, so a failing check never leaves the file
    // behind.
    std::remove(out.c_str());
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.pixels.size(), 640u * 480u);
}

TEST(Frametool, AFileThatCannotBeWrittenIsReported) {
    // The folder does not exist, so the write must fail; the message must match exactly, trailing
    // newline included.
    const Result result = RunFrametool({"lovescene", "2", "/nonexistent-folder/out.png"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "frametool: cannot write /nonexistent-folder/out.png\n");
}

}  // namespace
