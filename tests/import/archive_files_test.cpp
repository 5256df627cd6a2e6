// The archives obs2met-import reads: a FIFO is read as a stream (as a pipe or standard
// input is), and a file of another kind is one error line naming it, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <support/temp_dir.hpp>

#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::run_command;

const std::string kExe = OBS2MET_IMPORT_EXE;
const std::string kKbfl = "202407191154 KBFL 191154Z 32005KT 10SM CLR 25/10 A2998\n";

TEST(ImportArchiveFiles, FifoIsReadAsAStreamAndADeviceIsRefused) {
    const TempDir dir;
    dir.write("archive.txt", kKbfl);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const std::string command = "cd '" + dir.path().string() + "' && { timeout 20 '" + kExe +
                                "' -o from-fifo.out fifo 2>/dev/null & cat archive.txt >fifo; "
                                "wait $!; }";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto direct = run_command(dir.path(), kExe, "-o direct.out archive.txt");
    ASSERT_EQ(direct.exit_status, 0) << direct.err;
    EXPECT_EQ(dir.read("from-fifo.out"), dir.read("direct.out"));

    const auto device = run_command(dir.path(), kExe, "-o device.out /dev/zero");
    EXPECT_EQ(device.exit_status, 1);
    EXPECT_EQ(device.err,
              "obs2met-import: cannot open /dev/zero: not a regular file but a character device\n");
    EXPECT_FALSE(dir.exists("device.out"));
}

}  // namespace
}  // namespace obs2met::import
