// The archives decoded ahead: each archive's lines as reading it in turn gives them,
// whatever lane decodes it and however its batches fall; the archives a lane leaves to
// their turn; an archive that cannot be opened or read failing at its turn; and the lanes
// stopped wherever they are.
#include "import/archive_ahead.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <common/archive_input.hpp>

#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::write_gzip;

// What the import takes of a line, as one text (the reason only of a line skipped,
// refused or read in part, the decoder leaving it as it was for any other).
std::string line_text(const DecodedLine& line) {
    const Fields& fields = line.report.fields;
    const bool skipped = line.kind == DecodedLine::Kind::skipped;
    const bool has_reason = skipped || line.kind == DecodedLine::Kind::refused || line.read_in_part;
    std::string text = std::to_string(line.number) + " kind " +
                       std::to_string(static_cast<int>(line.kind)) + " skip " +
                       std::to_string(skipped ? static_cast<int>(line.skip) : -1) + " '" +
                       (has_reason ? line.reason : "") + "' ";
    text += std::string(line.station) + " " + std::string(line.call_letters) + " " +
            std::string(line.report_type) + " " + std::to_string(line.report.utc_minutes) + " " +
            std::string(fields.sky_text()) + " " + std::to_string(fields.temperature) + " " +
            std::to_string(fields.speed) + " " + std::to_string(fields.direction) + " " +
            std::to_string(line.report.rank) + " " + std::to_string(line.report.position.latitude) +
            (line.holds_report ? " holds" : "") + (line.isd ? " isd" : "") +
            (line.read_in_part ? " in part" : "");
    return text;
}

// The lines of an archive read in turn, up to the first that refuses it (where the
// import stops).
std::vector<std::string> in_turn(const std::filesystem::path& path, const DecoderOptions& options) {
    ArchiveInput input;
    EXPECT_TRUE(input.open(path)) << path;
    ArchiveReader reader(input, options);
    std::vector<std::string> lines;
    DecodedLine line;
    while (reader.next(line)) {
        lines.push_back(line_text(line));
        if (line.kind == DecodedLine::Kind::refused) break;
    }
    return lines;
}

std::vector<std::string> ahead_lines(ArchivesAhead& ahead) {
    std::vector<std::string> lines;
    while (const DecodedLine* line = ahead.next()) lines.push_back(line_text(*line));
    return lines;
}

// `count` lines of the ISD examples in turn, from the `start`-th on.
std::string isd_lines(std::size_t count, std::size_t start) {
    const std::vector<std::string> examples =
        testing::lines_of(testing::read_test_file("isd-examples.txt"));
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += examples[(start + i) % examples.size()] + "\n";
    return text;
}

// A writer that opens the FIFO `path` and closes it, ten seconds after it is made unless it
// is dropped before.
class WriterLater {
  public:
    explicit WriterLater(std::filesystem::path path)
        : thread_([this, path = std::move(path)] {
              if (dropped_.get_future().wait_for(std::chrono::seconds(10)) ==
                  std::future_status::ready)
                  return;
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    WriterLater(const WriterLater&) = delete;
    WriterLater& operator=(const WriterLater&) = delete;
    ~WriterLater() {
        dropped_.set_value();
        thread_.join();
    }

  private:
    std::promise<void> dropped_;
    std::thread thread_;
};

// Archives of every form and of sizes around the batches' (1024 lines) and beyond what a
// lane holds ahead (16 batches), more of them than the lanes: each gives the lines reading
// it in turn gives, in the archives' order.
TEST(ArchivesAhead, EachArchiveGivesTheLinesOfItsReadingInTurn) {
    const TempDir dir;
    dir.write("0.txt", isd_lines(1023, 0));
    dir.write("1.txt", isd_lines(1024, 3));
    dir.write("2.txt", isd_lines(1025, 5));
    dir.write("3.txt", "");
    dir.write("4.txt", isd_lines(20000, 7));
    write_gzip(dir / "5.gz", {isd_lines(3000, 1), isd_lines(10, 2)});
    dir.write("6.txt", testing::read_test_file("metar-examples.txt"));
    dir.write("7.csv", testing::read_test_file("isd-examples.csv"));
    dir.write("8.txt", isd_lines(2, 0) + "1901 01 01 06   -78 -9999 10200   270   159     8\n" +
                           isd_lines(3000, 0));
    dir.write("9.txt", "1901 01 01 06   -78 -9999 10200   270   159     8 -9999 -9999\n" +
                           isd_lines(3000, 0));
    dir.write("10.txt", std::string(20000, 'x') + "\n\n  \n" + isd_lines(5, 0));
    std::vector<std::string> paths;
    for (const std::string name : {"0.txt", "1.txt", "2.txt", "3.txt", "4.txt", "5.gz", "6.txt",
                                   "7.csv", "8.txt", "9.txt", "10.txt", "4.txt"})
        paths.push_back((dir / name).string());
    for (const bool drop_suspect : {false, true}) {
        const DecoderOptions options{.drop_suspect = drop_suspect};
        ArchivesAhead ahead(paths, options);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_TRUE(ahead.reads(i)) << paths[i];
            ahead.open(i);
            EXPECT_EQ(ahead_lines(ahead), in_turn(paths[i], options)) << paths[i];
            EXPECT_EQ(ahead.next(), nullptr);
            EXPECT_TRUE(ahead.close()) << ahead.error();
        }
    }
}

// Standard input, a FIFO, a directory, a missing file and a file alone are left to their
// turn, where the import opens them as before; so is a file that is gone or no longer a
// regular file when its lane comes to it (a lane never waits for a FIFO's writer). A file
// cut short fails at its turn with the reason reading it in turn gives, after its lines, and
// the archives after it are read.
TEST(ArchivesAhead, OnlyRegularFilesAreReadAheadAndTheirFailuresComeAtTheirTurn) {
    const TempDir dir;
    dir.write("a.txt", isd_lines(1500, 0));
    dir.write("big.txt", isd_lines(20000, 0));
    dir.write("gone.txt", isd_lines(10, 0));
    dir.write("swapped.txt", isd_lines(10, 0));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    write_gzip(dir / "whole.gz", {isd_lines(4000, 0)});
    const std::string whole = dir.read("whole.gz");
    dir.write("cut.gz", whole.substr(0, whole.size() / 2));
    // A lane holds 16 batches of a big file until they are taken: with eight big files
    // first, no lane (there are six) comes to gone.txt before the first is read.
    const std::string big = (dir / "big.txt").string();
    std::vector<std::string> paths(8, big);
    const std::vector<std::string> rest = {(dir / "gone.txt").string(),
                                           (dir / "swapped.txt").string(),
                                           "-",
                                           (dir / "fifo").string(),
                                           dir.path().string(),
                                           (dir / "missing").string(),
                                           (dir / "cut.gz").string(),
                                           (dir / "a.txt").string()};
    paths.insert(paths.end(), rest.begin(), rest.end());
    // A lane waiting for the writer of the FIFO put in place of swapped.txt would hold the
    // import (and the lanes' end) for ever: after a while a writer comes and goes, so that
    // such a lane fails this test instead of hanging it.
    const WriterLater writer(dir / "swapped.txt");
    ArchivesAhead ahead(paths, DecoderOptions{});
    std::filesystem::remove(dir / "gone.txt");
    std::filesystem::remove(dir / "swapped.txt");
    ASSERT_EQ(::mkfifo((dir / "swapped.txt").c_str(), 0600), 0);

    ASSERT_TRUE(ahead.reads(0));
    ahead.open(0);
    EXPECT_EQ(ahead_lines(ahead), in_turn(big, DecoderOptions{}));
    EXPECT_TRUE(ahead.close());
    for (std::size_t i = 1; i < 8; ++i) {
        ASSERT_TRUE(ahead.reads(i));
        ahead.open(i);
        EXPECT_EQ(ahead_lines(ahead).size(), 20000u);
        EXPECT_TRUE(ahead.close());
    }
    for (const std::size_t i : {8u, 9u, 10u, 11u, 12u, 13u}) {
        EXPECT_FALSE(ahead.reads(i)) << paths[i];
    }

    ASSERT_TRUE(ahead.reads(14));
    ahead.open(14);
    std::vector<std::string> cut = ahead_lines(ahead);
    EXPECT_GT(cut.size(), 1000u);
    EXPECT_FALSE(ahead.close());
    EXPECT_EQ(ahead.error(), "the gzip data is cut short");
    ArchiveInput input;
    ASSERT_TRUE(input.open(paths[14]));
    ArchiveReader reader(input, DecoderOptions{});
    DecodedLine line;
    for (const std::string& text : cut) {
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line_text(line), text);
    }
    EXPECT_FALSE(reader.next(line));
    EXPECT_FALSE(input.close());
    EXPECT_EQ(input.error(), ahead.error());

    ASSERT_TRUE(ahead.reads(15));
    ahead.open(15);
    EXPECT_EQ(ahead_lines(ahead).size(), 1500u);
    EXPECT_TRUE(ahead.close());

    // A file alone, or with only archives read at their turn, is read at its turn too.
    ArchivesAhead alone({paths[15]}, DecoderOptions{});
    EXPECT_FALSE(alone.reads(0));
    ArchivesAhead with_others({paths[15], "-", paths[13]}, DecoderOptions{});
    EXPECT_FALSE(with_others.reads(0));
}

// The import may stop at any point (a refused archive, a failure): the lanes are stopped
// wherever they are, whether waiting for room or decoding, and nothing is left running.
TEST(ArchivesAhead, TheLanesStopWhereverTheyAre) {
    const TempDir dir;
    dir.write("big.txt", isd_lines(40000, 0));
    const std::vector<std::string> paths(9, (dir / "big.txt").string());
    for (const std::size_t lines_taken : {0u, 1u, 1024u, 30000u}) {
        ArchivesAhead ahead(paths, DecoderOptions{});
        if (lines_taken == 0) continue;
        ahead.open(0);
        for (std::size_t i = 0; i < lines_taken; ++i) ASSERT_NE(ahead.next(), nullptr);
    }
}

}  // namespace
}  // namespace obs2met::import
