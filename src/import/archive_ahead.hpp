// The archives of an import decoded ahead: the named regular files among them are opened,
// read and decoded on a few threads of their own (lanes: each takes the next archive not
// yet taken once it has room for its lines) while the import takes the lines of the
// archives before them. The decoded lines are handed over in batches, a bounded number per
// lane, so that what is held ahead is bounded whatever the archives' sizes. The import
// takes the archives in their order, one at a time, so every message and count is what
// reading them in turn gives. Any other archive (standard input, a FIFO, a device) is
// opened and read at its turn by the import, as is every archive when only one file is
// given, under a limit of the address space or the data segment or a small one of open
// files, or when no thread can be had.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <common/archive_input.hpp>

#include "import/archive.hpp"

namespace obs2met::import {

class ArchivesAhead final : public DecodedLines {
  public:
    // The archives `paths` ("-": standard input); the lanes start at once.
    ArchivesAhead(const std::vector<std::string>& paths, const DecoderOptions& options);
    ArchivesAhead(const ArchivesAhead&) = delete;
    ArchivesAhead& operator=(const ArchivesAhead&) = delete;
    // Stops the lanes wherever they are.
    ~ArchivesAhead() override;

    // True when a lane reads the archive `index`; the import reads any other at its turn.
    // Asked at the archive's turn: it waits until a lane takes it, or none is left that
    // could (a lane that cannot have its memory takes none), and until the lane has opened
    // it (a lane leaves to its turn a file it cannot open as a regular file: one gone, or a
    // FIFO put in its place, whose writer a lane never waits for). What stopped the lane
    // (std::bad_alloc) is thrown here.
    bool reads(std::size_t index);
    // The archive `index` that a lane reads, at its turn (they are taken in order, each
    // once).
    void open(std::size_t index);
    // The next decoded line of the archive open, valid until the one after is asked for;
    // null at its end. What stopped a lane (std::bad_alloc) is thrown here, after the
    // lines it decoded before.
    const DecodedLine* next() override;
    // After the archive's last line: false when reading it failed (see error()).
    bool close();
    // Why reading the archive open failed.
    const std::string& error() const { return error_; }

  private:
    static constexpr std::size_t kLanes = 6;
    static constexpr std::size_t kBatches = 16;
    static constexpr std::size_t kBatchLines = 1024;
    static constexpr std::size_t kBatchText = 1 << 15;  // room kept for a batch's texts
    // A decoded line as a batch keeps it: what the import takes of it, its texts (station,
    // call letters, report type and, for a line skipped, refused or read in part, the
    // reason) one after the other in the batch's texts. Decoding into one line that stays
    // in the cache and keeping this much of it costs the thread less than decoding into the
    // batch's memory.
    struct KeptLine {
        TimedReport report;
        std::int64_t number = 0;
        std::uint32_t texts_at = 0;
        std::uint32_t station_size = 0;
        std::uint32_t call_size = 0;
        std::uint32_t type_size = 0;
        std::uint32_t reason_size = 0;
        DecodedLine::Kind kind = DecodedLine::Kind::skipped;
        Skip skip = Skip::unreadable;
        bool holds_report = false;
        bool isd = false;
        bool read_in_part = false;
        bool has_reason = false;
    };
    // Decoded lines of one archive. The last batch of an archive says so, with the reason
    // it could not be read, if any; the one batch of an archive the lane could not open
    // says that it is left to its turn.
    struct Batch {
        std::vector<KeptLine> lines;
        std::string texts;
        std::size_t count = 0;
        bool last = false;
        bool in_turn = false;
        std::string error;
    };
    // A thread and the batches it fills, of the archives it took in turn.
    struct Lane {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable changed;
        std::array<Batch, kBatches> batches;
        std::size_t filled = 0;       // batches the thread has given
        std::size_t taken = 0;        // batches the import has taken, the last one in use
        std::size_t released = 0;     // batches the import is done with
        std::size_t archive_end = 0;  // batches up to the last one of an archive given
        // Who waits for the other: each is woken once half the batches are there for it
        // (or the import at the end of an archive), not at every batch.
        bool thread_waits = false;
        bool import_waits = false;
        bool ended = false;  // the thread has given its last batch
        bool stop = false;   // the import is done
        std::exception_ptr failure;
    };

    // The lane that took the archive, once one has; null when none will.
    Lane* lane_for(std::size_t archive);
    // Starts up to `count` lanes, as many as threads can be had.
    void start_lanes(std::size_t count);
    void run_lane(Lane& lane);
    // The room of every batch of the lane, had before it takes an archive.
    static void reserve(Lane& lane);
    // The archives the lane takes, one after the other, until none is left.
    void take_archives(Lane& lane);
    // The next archive read ahead, now the lane's; nothing when none is left.
    std::optional<std::size_t> deal(Lane& lane);
    // The archive into `batch` and the lane's next batches.
    void decode_archive(Lane& lane, std::size_t archive, Batch* batch);
    // A batch to fill, once the import has released one; null when it stops.
    Batch* free_batch(Lane& lane);
    void give(Lane& lane, bool last);
    // The import's next batch is there, or enough of them to be woken for.
    static bool ready_for_import(const Lane& lane);
    // The next lines of `reader` into `batch`, each decoded into `line`; false once the
    // archive's last line is in it.
    static bool fill(Batch& batch, ArchiveReader& reader, DecodedLine& line);
    static void keep(Batch& batch, const DecodedLine& line);
    // The import's next batch of the lane; it throws what stopped the lane.
    void take_batch(Lane& lane);
    void stop_lanes();

    const std::vector<std::string> paths_;
    DecoderOptions options_;
    std::vector<bool> ahead_;  // by archive: a named regular file, read by its lane
    std::array<std::unique_ptr<Lane>, kLanes> lanes_;
    std::size_t lanes_started_ = 0;
    // The archives dealt to the lanes, in their order.
    std::mutex dealing_;
    std::condition_variable dealt_;
    std::size_t next_dealt_ = 0;  // the first archive not dealt
    std::vector<Lane*> lane_of_;  // by archive, once dealt
    std::size_t lanes_running_ = 0;
    bool dealing_stopped_ = false;
    std::string error_;
    // The archive open: its lane and the batch taken from it; the archive whose first batch
    // reads() took, until it is opened.
    Lane* lane_ = nullptr;
    std::size_t first_taken_ = SIZE_MAX;
    const Batch* batch_ = nullptr;
    std::size_t next_line_ = 0;
    DecodedLine line_;  // the line given, from the batch
};

}  // namespace obs2met::import
