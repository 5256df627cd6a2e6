// Outputs written as a set: temporary names, exclusive creation, commit by renaming,
// nothing left behind on failure; the directory lock.
#include "common/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <support/temp_dir.hpp>

namespace obs2met {
namespace {

using testing::TempDir;

// The records of these tests name text files: any of them is a member of a set.
const RecordCheck any_text_file = [](const RecordedCommit& commit) {
    // The predicate says which names are accepted, not which are refused: a name ending in .txt
    // passes, and the first that does not, such as input.dat in a later test, is the one the error
    // names.
    return first_refused(commit, [](std::string_view name) { return name.ends_with(".txt"); });
};

// Counts what lies directly in the directory. Names beginning with a dot and subdirectories count
// too, so a temporary or a commit record left behind shows up as a wrong number in the tests
// below.
int entries(const TempDir& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

TEST(OutputSet, CommitRenamesEveryOutputAndAbandonRemovesThem) {
    TempDir dir;
    dir.write("b.txt", "earlier b\n");
    {
        // The inner scope ends the set before the directory is counted again, so the later count
        // of 2 also covers what its destructor leaves.
        OutputSet outputs(dir.path());
        std::string error;
        OutputFile* a = outputs.create("a.txt", error);
        OutputFile* b = outputs.create("b.txt", error);
        ASSERT_TRUE(a && b) << error;
        // A std::ostream built on the OutputFile lives for this one statement. Its destructor does
        // not flush the buffer, so part of the text may reach the temporary no earlier than the
        // commit.
        std::ostream(a) << "new a\n";
        std::ostream(b) << "new b\n";
        EXPECT_EQ(entries(dir), 3);  // two temporaries and the earlier b.txt
        EXPECT_EQ(dir.read("b.txt"), "earlier b\n");
        // The set reports the names the outputs will have after the commit, not those of the
        // temporaries now on disk.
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
    // A directory at the final name is reported by create itself, before anything is written, and
    // the null pointer is the sign of failure.
    EXPECT_EQ(outputs.create("taken", error), nullptr);
    EXPECT_EQ(error, "Is a directory");
    ASSERT_NE(outputs.create("once", error), nullptr);
    // A second create of a name would give two temporaries for one final name, so the set refuses
    // it although the first output is still open.
    EXPECT_EQ(outputs.create("once", error), nullptr);
    EXPECT_EQ(error, "is written twice in one run");
}

TEST(OutputSet, LeftoversOfAKilledProgramAreRemovedButNotThoseOfALiveOne) {
    TempDir dir;
    dir.write(".obs2met-Ab3dE9", "left by a killed run");
    // The name has seven characters after the prefix where the removed one above has six, so the
    // prefix alone does not make a file a temporary.
    dir.write(".obs2met-toolong", "not a temporary of ours");
    // Named by a commit record that is still there: part of a set, never a leftover.
    dir.write(".obs2met-Named0", "of a set to finish");
    dir.write(".obs2met-commit-Named0", "obs2met commit record\nput .obs2met-Named0 c.txt\nend\n");
    dir.write("a.txt", "kept");
    // An input named like a temporary, and spared as one.
    dir.write(".obs2met-Input0", "observations");
    // The input is spared by the identity of the file, not by its name. The file was written just
    // above, so the optional holds a value and may be dereferenced.
    const std::vector<FileIdentity> spared{*file_identity(dir / ".obs2met-Input0")};
    // This set must exist, with its temporary on disk, when remove_leftovers runs: it stands for
    // the program still at work, and its commit further down proves that the temporary survived.
    OutputSet live(dir.path());
    std::string error;
    ASSERT_NE(live.create("b.txt", error), nullptr) << error;
    OutputSet::remove_leftovers(dir.path(), spared);
    EXPECT_FALSE(dir.exists(".obs2met-Ab3dE9"));
    EXPECT_TRUE(dir.exists(".obs2met-toolong"));
    EXPECT_TRUE(dir.exists(".obs2met-Named0"));
    EXPECT_TRUE(dir.exists("a.txt"));
    EXPECT_EQ(dir.read(".obs2met-Input0"), "observations");
    // Six files were written by hand and the live set added its temporary, which makes seven; with
    // the one leftover removed, six remain.
    EXPECT_EQ(entries(dir), 6);  // and the record, and the live set's temporary
    ASSERT_TRUE(live.commit(error)) << error;
    EXPECT_TRUE(dir.exists("b.txt"));
}

TEST(OutputSet, TemporaryNamesDifferFromSetToSet) {
    // Each set's temporary takes a name of its own at its first attempt, so that two
    // programs writing in one directory at once (two reports) do not meet on a name.
    TempDir dir;
    // The names are remembered across the rounds because each commit renames its temporary away: a
    // repeated name would meet nothing in the directory, and only this set can show it.
    std::set<std::string> seen;
    for (int set = 0; set < 20; ++set) {
        OutputSet outputs(dir.path());
        std::string error;
        ASSERT_NE(outputs.create("a.txt", error), nullptr) << error;
        // The directory has to be read before the commit, while the temporary still bears its own
        // name. From the second round on, a.txt of the round before lies beside it and is skipped.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "a.txt") continue;
            EXPECT_TRUE(seen.insert(name).second) << name << " came again";
        }
        ASSERT_TRUE(outputs.commit(error)) << error;
    }
    // Twenty rounds with one new name each. A larger number would mean that a set had put some
    // further file in the directory before its commit.
    EXPECT_EQ(seen.size(), 20u);
}

// A record as a killed commit leaves it: the first output in place, the second not yet.
TEST(OutputSet, RecordOfAKilledCommitIsFinishedOnceAndARecordThatIsNotOneIsAnError) {
    TempDir dir;
    dir.write("a.txt", "old a");
    dir.write("b.txt", "old b");
    dir.write("gone.txt", "old, to remove");
    dir.write(".obs2met-BBBBBB", "new b");
    dir.write(".obs2met-commit-Zz0000",
              "obs2met commit record\nput .obs2met-AAAAAA a.txt\nput .obs2met-BBBBBB b.txt\n"
              "remove gone.txt\nend\n");
    // The record's .obs2met-AAAAAA is never created while a.txt already holds the new text, which
    // is the state after a completed rename. A put whose temporary is gone must therefore count as
    // done, not as an error.
    std::filesystem::remove(dir / "a.txt");
    dir.write("a.txt", "new a");  // renamed already
    std::vector<std::string> done;
    std::string error;
    ASSERT_TRUE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error))
        << error;
    // The report names what this call did: a.txt is in the record but not in the message, since
    // its rename had happened before.
    EXPECT_EQ(done, (std::vector<std::string>{
                        ".obs2met-commit-Zz0000: finished the commit of an earlier run that was "
                        "stopped; put in place b.txt; removed gone.txt"}));
    EXPECT_EQ(dir.read("a.txt"), "new a");
    EXPECT_EQ(dir.read("b.txt"), "new b");
    // a.txt and b.txt remain; the temporary, gone.txt and the record itself are gone.
    EXPECT_EQ(entries(dir), 2);
    // Emptied first, so that an empty vector afterwards proves that the second call found nothing
    // to do.
    done.clear();
    ASSERT_TRUE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error));
    EXPECT_TRUE(done.empty());

    // The three records are broken in different ways: a target that leads out of the directory, a
    // missing end line as after a write cut short, and a first line that is not the record's
    // heading.
    for (const char* text :
         {"obs2met commit record\nput .obs2met-BBBBBB ../b.txt\nend\n",
          "obs2met commit record\nput .obs2met-BBBBBB b.txt\n", "something else\nend\n"}) {
        // A refused record stays on disk, so each round overwrites the one before it under the
        // same name.
        dir.write(".obs2met-commit-Zz0001", text);
        EXPECT_FALSE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error))
            << text;
        // rfind with position 0 tests for a prefix; the reason after the colon differs between the
        // three texts and is not compared.
        EXPECT_EQ(error.rfind("cannot finish the commit recorded in .obs2met-commit-Zz0001: ", 0),
                  0u)
            << error;
        EXPECT_TRUE(dir.exists(".obs2met-commit-Zz0001"));
    }
}

TEST(OutputSet, RenameThatFailsPartWayKeepsTheRecordForTheNextProgram) {
    TempDir dir;
    std::string error;
    {
        OutputSet outputs(dir.path());
        std::ostream(outputs.create("a.txt", error)) << "new a";
        std::ostream(outputs.create("b.txt", error)) << "new b";
        // A directory that appears at b.txt after the set was prepared.
        ASSERT_TRUE(outputs.prepare(error)) << error;
        std::filesystem::create_directory(dir / "b.txt");
        // The preparation is already done, so the directory is met during the renames: a.txt goes
        // into place, then b.txt fails.
        EXPECT_FALSE(outputs.commit(error));
    }
    EXPECT_EQ(
        error.rfind("cannot replace b.txt: Is a directory; the commit record .obs2met-commit-", 0),
        0u)
        << error;
    // A commit that fails part way is not rolled back. What was renamed stays, and the record lets
    // a later call carry on from there.
    EXPECT_EQ(dir.read("a.txt"), "new a");
    std::filesystem::remove(dir / "b.txt");
    std::vector<std::string> done;
    // The set has been destroyed by now, yet the temporary of b.txt must still be there, or this
    // call would have nothing to rename.
    ASSERT_TRUE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error))
        << error;
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].find("put in place b.txt"), std::string::npos) << done[0];
    EXPECT_EQ(dir.read("b.txt"), "new b");
    EXPECT_EQ(entries(dir), 2);
}

TEST(OutputSet, DirectoryMadeBeforeThePrepareStopsTheSetBeforeAnyRename) {
    TempDir dir;
    dir.write("a.txt", "old a");
    std::string error;
    {
        OutputSet outputs(dir.path());
        std::ostream(outputs.create("a.txt", error)) << "new a";
        std::ostream(outputs.create("b.txt", error)) << "new b";
        std::filesystem::create_directory(dir / "b.txt");
        // There was no separate prepare before the directory appeared, so this commit finds it
        // before the first rename. That is why a.txt keeps its old text and the message below
        // mentions no record, unlike in the test above.
        EXPECT_FALSE(outputs.commit(error));
    }
    EXPECT_EQ(error, "cannot replace b.txt: Is a directory");
    EXPECT_EQ(dir.read("a.txt"), "old a");
    EXPECT_EQ(entries(dir), 2);  // a.txt and the directory: no temporary, no record
}

TEST(OutputSet, NamesThatCannotBeOutputsAreRefusedAtTheStart) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {std::string(256, 'n'), "File name too long (256 bytes, where the directory takes 255)"},
        {".obs2met-ab1999",
         "the name begins with .obs2met-, the start of the names of temporaries and commit "
         "records"},
        {".obs2met-commit-ab1999",
         "the name begins with .obs2met-, the start of the names of temporaries and commit "
         "records"},
        {"sub", "Is a directory"},
    };
    for (const auto& c : cases) {
        // A new set for each name, so that no refusal can come from an earlier case.
        OutputSet outputs(dir.path());
        std::string error;
        EXPECT_EQ(outputs.create(c.name, error), nullptr) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Just the directory sub: a refused create leaves no temporary behind.
    EXPECT_EQ(entries(dir), 1);
}

TEST(OutputSet, RecordNamingWhatItsReaderRefusesIsLeftWholeAndUntouched) {
    TempDir dir;
    dir.write("a.txt", "old a");
    dir.write("input.dat", "observations");
    dir.write(".obs2met-AAAAAA", "new a");
    const std::string record = ".obs2met-commit-Zz0000";
    // The acceptable a.txt comes before the refused input.dat. Were the names checked one at a
    // time while the work went on, a.txt would be replaced before the refusal; its old text below
    // shows that the whole record is checked first.
    dir.write(record, "obs2met commit record\nput .obs2met-AAAAAA a.txt\nremove input.dat\nend\n");
    std::vector<std::string> done;
    std::string error;
    EXPECT_FALSE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error));
    EXPECT_EQ(error,
              "cannot finish the commit recorded in .obs2met-commit-Zz0000: it names input.dat, "
              "which is no file of a set of outputs; nothing of it is done, and it is left for "
              "you to look at and remove");
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(dir.read("a.txt"), "old a");
    EXPECT_EQ(dir.read("input.dat"), "observations");
    EXPECT_TRUE(dir.exists(".obs2met-AAAAAA"));
    EXPECT_TRUE(dir.exists(record));
    // Its temporaries are no leftovers while it is there.
    OutputSet::remove_leftovers(dir.path(), {});
    EXPECT_TRUE(dir.exists(".obs2met-AAAAAA"));
}

TEST(OutputSet, RollForwardThatNeverCanPassSaysWhatToRemove) {
    // With .txt added the name has 260 bytes. It passes the check on the ending, so the failure
    // comes from the file system and not from the reader's refusal.
    const std::string longest(256, 'z');
    const struct {
        std::string name;
        bool directory;
        std::string advice;
    } cases[] = {
        {longest + ".txt", false,
         "File name too long; the name never fits this directory: remove .obs2met-commit-Zz0000 "
         "to go on (its temporaries then go as leftovers)"},
        {"b.txt", true,
         "Is a directory; remove the directory b.txt, and the next run finishes the commit"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.directory) {
            std::filesystem::create_directory(dir / c.name);
            dir.write(c.name + "/inside", "x");
        }
        dir.write(".obs2met-AAAAAA", "new");
        dir.write(".obs2met-commit-Zz0000",
                  "obs2met commit record\nput .obs2met-AAAAAA " + c.name + "\nend\n");
        std::vector<std::string> done;
        std::string error;
        EXPECT_FALSE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error));
        EXPECT_EQ(error,
                  "cannot finish the commit recorded in .obs2met-commit-Zz0000: cannot "
                  "replace " +
                      c.name + ": " + c.advice);
        // The record is kept even where no retry can succeed: removing it is left to the user, as
        // the advice says.
        EXPECT_TRUE(dir.exists(".obs2met-commit-Zz0000"));
    }
}

TEST(OutputSet, RecordHeldByALiveProcessIsLeftAlone) {
    TempDir dir;
    dir.write(".obs2met-AAAAAA", "new a");
    dir.write(".obs2met-commit-Zz0000",
              "obs2met commit record\nput .obs2met-AAAAAA a.txt\nremove b.txt\nend\n");
    // flock belongs to the open file description, so this separate open stands for another process
    // although the test runs in one.
    const int held = open((dir / ".obs2met-commit-Zz0000").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> done;
    std::string error;
    // A held record is no failure: the call returns true and reports nothing, as the commit
    // belongs to whoever holds the lock.
    EXPECT_TRUE(OutputSet::finish_interrupted_commits(dir.path(), any_text_file, done, error));
    // Closing the descriptor releases the lock, so it has to come after the call under test.
    close(held);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(dir.exists("a.txt"));
    EXPECT_TRUE(dir.exists(".obs2met-commit-Zz0000"));
}

TEST(OutputSet, CommitOfSeveralChangesLeavesNoRecordAndRemovesWhatItWasAsked) {
    TempDir dir;
    dir.write("stale.txt", "earlier");
    std::filesystem::create_directory(dir / "stale-dir");
    OutputSet outputs(dir.path());
    std::string error;
    // The longest name a file system takes: the temporary's own name is short.
    const std::string longest(255, 'y');
    ASSERT_NE(outputs.create(longest, error), nullptr) << error;
    outputs.remove_on_commit("stale.txt");
    // A directory given for removal is left in place without failing the commit, and so is a name
    // that does not exist; removed() lists what really went.
    outputs.remove_on_commit("stale-dir");
    outputs.remove_on_commit("never-there.txt");
    ASSERT_TRUE(outputs.commit(error)) << error;
    EXPECT_EQ(outputs.removed(), (std::vector<std::string>{"stale.txt"}));
    EXPECT_TRUE(dir.exists(longest));
    EXPECT_TRUE(dir.exists("stale-dir"));
    EXPECT_EQ(entries(dir), 2);
}

TEST(OutputFile, CreateNewRefusesAnExistingNameAndALink) {
    TempDir dir;
    dir.write("exists", "x");
    // The link points to a name that does not exist. An open that followed it would create that
    // file, so the check that nowhere is still missing shows that the link itself was refused.
    std::filesystem::create_symlink(dir / "nowhere", dir / "link");
    OutputFile file;
    EXPECT_FALSE(file.create_new(dir / "exists"));
    OutputFile through_link;
    EXPECT_FALSE(through_link.create_new(dir / "link"));
    EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(DirectoryLock, ExclusiveAgainstAnyAndSharedWithShared) {
    TempDir dir;
    // The parts are what is locked, the holder to name when the lock is held exclusively, and the
    // holder to name when it is held shared. The expected messages below show each in use.
    const DirectoryLock::Wording wording{"the folder", "a writer", "readers"};
    std::string error;
    {
        DirectoryLock first;
        ASSERT_TRUE(first.lock(dir.path(), DirectoryLock::Kind::shared, wording, error)) << error;
        // Two lock objects in one process count as two holders, so the test needs no second
        // process.
        DirectoryLock second;
        EXPECT_TRUE(second.lock(dir.path(), DirectoryLock::Kind::shared, wording, error)) << error;
        // Held shared: the readers hold it.
        DirectoryLock writer;
        EXPECT_FALSE(writer.lock(dir.path(), DirectoryLock::Kind::exclusive, wording, error));
        EXPECT_EQ(error, "the folder " + dir.path().string() + " is in use by readers");
    }
    {
        DirectoryLock writer;
        ASSERT_TRUE(writer.lock(dir.path(), DirectoryLock::Kind::exclusive, wording, error));
        // An exclusive holder shuts out both kinds, and the message names the holder's kind, not
        // the kind asked for.
        for (const auto kind : {DirectoryLock::Kind::exclusive, DirectoryLock::Kind::shared}) {
            DirectoryLock other;
            EXPECT_FALSE(other.lock(dir.path(), kind, wording, error));
            EXPECT_EQ(error, "the folder " + dir.path().string() + " is in use by a writer");
        }
    }
    // The lock a refused program probed with is gone: a writer now gets it.
    DirectoryLock writer;
    EXPECT_TRUE(writer.lock(dir.path(), DirectoryLock::Kind::exclusive, wording, error)) << error;
    DirectoryLock missing;
    const auto nowhere = dir / "no-such-directory";
    // A directory that cannot be opened gives a message of its own, with the system's reason,
    // instead of "is in use".
    EXPECT_FALSE(missing.lock(nowhere, DirectoryLock::Kind::exclusive, wording, error));
    EXPECT_EQ(error, "cannot open the folder " + nowhere.string() + ": No such file or directory");
}

}  // namespace
}  // namespace obs2met
