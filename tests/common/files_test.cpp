// Outputs written as a set: temporary names, exclusive creation, commit by renaming,
// nothing left behind on failure; the directory lock.
#include "common/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "support/temp_dir.hpp"

namespace obs2met {
namespace {

using testing::TempDir;

int entries(const TempDir& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

TEST(OutputSet, CommitRenamesEveryOutputAndAbandonRemovesThem) {
    TempDir dir;
    dir.write("b.txt", "earlier b\n");
    {
        OutputSet outputs(dir.path());
        std::string error;
        OutputFile* a = outputs.create("a.txt", error);
        OutputFile* b = outputs.create("b.txt", error);
        ASSERT_TRUE(a && b) << error;
        std::ostream(a) << "new a\n";
        std::ostream(b) << "new b\n";
        EXPECT_EQ(entries(dir), 3);  // two temporaries and the earlier b.txt
        EXPECT_EQ(dir.read("b.txt"), "earlier b\n");
        EXPECT_EQ(outputs.names(), (std::vector<std::string>{"a.txt", "b.txt"}));
        ASSERT_TRUE(outputs.commit(error)) << error;
    }
    EXPECT_EQ(dir.read("a.txt"), "new a\n");
    EXPECT_EQ(dir.read("b.txt"), "new b\n");
    EXPECT_EQ(entries(dir), 2);
    {
        OutputSet outputs(dir.path());
        std::string error;
        OutputFile* a = outputs.create("a.txt", error);
        std::ostream(a) << "abandoned\n";
        // No commit: the set is dropped.
    }
    EXPECT_EQ(dir.read("a.txt"), "new a\n");
    EXPECT_EQ(entries(dir), 2);
}

TEST(OutputSet, RefusesADirectoryInTheWayAndANameTwice) {
    TempDir dir;
    std::filesystem::create_directory(dir / "taken");
    OutputSet outputs(dir.path());
    std::string error;
    EXPECT_EQ(outputs.create("taken", error), nullptr);
    EXPECT_EQ(error, "Is a directory");
    ASSERT_NE(outputs.create("once", error), nullptr);
    EXPECT_EQ(outputs.create("once", error), nullptr);
    EXPECT_EQ(error, "is written twice in one run");
}

TEST(OutputSet, LeftoversOfAKilledRunAreRemovedForTheOutputsNamed) {
    TempDir dir;
    dir.write(".a.txt.partial-Ab3dE9", "left by a killed run");
    dir.write(".b.txt.partial-Ab3dE9", "someone else's output");
    dir.write(".a.txt.partial-toolong", "not a temporary of ours");
    dir.write("a.txt", "kept");
    OutputSet::remove_leftovers(dir.path(), [](std::string_view name) { return name == "a.txt"; });
    EXPECT_FALSE(dir.exists(".a.txt.partial-Ab3dE9"));
    EXPECT_TRUE(dir.exists(".b.txt.partial-Ab3dE9"));
    EXPECT_TRUE(dir.exists(".a.txt.partial-toolong"));
    EXPECT_TRUE(dir.exists("a.txt"));
}

TEST(OutputFile, CreateNewRefusesAnExistingNameAndALink) {
    TempDir dir;
    dir.write("exists", "x");
    std::filesystem::create_symlink(dir / "nowhere", dir / "link");
    OutputFile file;
    EXPECT_FALSE(file.create_new(dir / "exists"));
    OutputFile through_link;
    EXPECT_FALSE(through_link.create_new(dir / "link"));
    EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(DirectoryLock, ExclusiveAgainstAnyAndSharedWithShared) {
    TempDir dir;
    DirectoryLock first;
    ASSERT_EQ(first.lock(dir.path(), DirectoryLock::Kind::shared), DirectoryLock::Result::locked);
    DirectoryLock second;
    EXPECT_EQ(second.lock(dir.path(), DirectoryLock::Kind::shared), DirectoryLock::Result::locked);
    DirectoryLock writer;
    EXPECT_EQ(writer.lock(dir.path(), DirectoryLock::Kind::exclusive),
              DirectoryLock::Result::in_use);
    DirectoryLock missing;
    EXPECT_EQ(missing.lock(dir / "no-such-directory", DirectoryLock::Kind::exclusive),
              DirectoryLock::Result::failed);
    EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace obs2met
