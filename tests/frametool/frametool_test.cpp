// frametool writes the frame it is asked for, or says why not and exits
// with a code other than 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string errors;
};

Result RunFrametool(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {FRAMETOOL_EXE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    testsupport::ChildProcess tool(args);
    const int exitCode = tool.Wait();
    return {exitCode, tool.Errors()};
}

TEST(Frametool, WritesTheFrameAsA640By480Png) {
    const std::string out = testing::TempDir() + "frametool_" + std::to_string(getpid()) + ".png";
    const Result result = RunFrametool({"lovescene", "2", out});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    std::ifstream in(out, std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(out.c_str());
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The header's width and height, big-endian.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
}

TEST(Frametool, AFileThatCannotBeWrittenIsReported) {
    const Result result = RunFrametool({"lovescene", "2", "/nonexistent-folder/out.png"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "frametool: cannot write /nonexistent-folder/out.png\n");
}

}  // namespace
