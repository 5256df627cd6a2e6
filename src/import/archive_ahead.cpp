#include "import/archive_ahead.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <common/files.hpp>

namespace obs2met::import {

namespace {

// True under a limit of the address space (ulimit -v) or of the data segment (ulimit -d,
// which counts every private mapping: the thread stacks and the heap's large blocks): each
// lane's stack (8 MiB mapped) and batches would come out of the room the hours' reduction
// has, so the archives are read in turn, as within such a limit before.
bool memory_limited() {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
    }
    return false;
}

// True under a small limit of open files (ulimit -n): each lane holds its archive open,
// and one descriptor more while it loads zlib, which would take the room the import's own
// files (the output, an archive read in turn and its zlib) have when reading in turn.
bool few_descriptors() {
    constexpr rlim_t kEnough = 64;
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kEnough;
}

}  // namespace

ArchivesAhead::ArchivesAhead(const std::vector<std::string>& paths, const DecoderOptions& options)
    : paths_(paths), options_(options), ahead_(paths.size(), false), lane_of_(paths.size()) {
    // Only a regular file is read before its turn: a FIFO or standard input may wait for a
    // writer, and what is read of it is gone for anyone else.
    std::size_t files = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ahead_[i] = paths[i] != "-" && regular_file_identity(paths[i]).has_value();
        if (ahead_[i]) ++files;
    }
    // One file alone is read in turn: its decoding overlapping its import gains less
    // than a thread and its batches cost, and a batch of single-year imports run side by
    // side needs the processors for the others.
    if (files < 2 || memory_limited() || few_descriptors()) return;
    try {
        start_lanes(std::min(kLanes, files));
    } catch (...) {
        stop_lanes();  // memory that ran out: the lanes started are joined first
        throw;
    }
}

ArchivesAhead::~ArchivesAhead() {
    stop_lanes();
}

void ArchivesAhead::start_lanes(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        auto lane = std::make_unique<Lane>();
        {
            const std::lock_guard<std::mutex> lock(dealing_);
            ++lanes_running_;
        }
        try {
            lane->thread = std::thread([this, at = lane.get()] { run_lane(*at); });
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> lock(dealing_);
            --lanes_running_;
            return;  // the lanes there are take every archive; with none, each at its turn
        }
        lanes_[lanes_started_++] = std::move(lane);
    }
}

bool ArchivesAhead::reads(std::size_t archive) {
    lane_ = lane_for(archive);
    if (lane_ == nullptr) return false;
    take_batch(*lane_);
    first_taken_ = archive;
    return !batch_->in_turn;
}

ArchivesAhead::Lane* ArchivesAhead::lane_for(std::size_t archive) {
    if (!ahead_[archive] || lanes_started_ == 0) return nullptr;
    std::unique_lock<std::mutex> lock(dealing_);
    dealt_.wait(lock, [&] { return lane_of_[archive] != nullptr || lanes_running_ == 0; });
    return lane_of_[archive];
}

// ---- The lanes ----

void ArchivesAhead::run_lane(Lane& lane) {
    // A lane that cannot have its memory takes no archive: the other lanes take them, or
    // the import reads them at their turn.
    bool reserved = true;
    try {
        reserve(lane);
    } catch (const std::bad_alloc&) {
        reserved = false;
    }
    try {
        if (reserved) take_archives(lane);
    } catch (...) {
        // Given to the import after the lines decoded before.
        const std::lock_guard<std::mutex> lock(lane.mutex);
        lane.failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(lane.mutex);
        lane.ended = true;
    }
    lane.changed.notify_all();
    {
        const std::lock_guard<std::mutex> lock(dealing_);
        --lanes_running_;
    }
    dealt_.notify_all();
}

void ArchivesAhead::reserve(Lane& lane) {
    for (Batch& batch : lane.batches) {
        batch.lines.reserve(kBatchLines);
        batch.texts.reserve(kBatchText);
    }
}

void ArchivesAhead::take_archives(Lane& lane) {
    for (;;) {
        Batch* batch = free_batch(lane);
        if (batch == nullptr) return;
        const std::optional<std::size_t> archive = deal(lane);
        if (!archive) return;
        decode_archive(lane, *archive, batch);
    }
}

std::optional<std::size_t> ArchivesAhead::deal(Lane& lane) {
    std::size_t archive = 0;
    {
        const std::lock_guard<std::mutex> lock(dealing_);
        while (next_dealt_ < paths_.size() && !ahead_[next_dealt_]) ++next_dealt_;
        if (dealing_stopped_ || next_dealt_ == paths_.size()) return std::nullopt;
        archive = next_dealt_++;
        lane_of_[archive] = &lane;
    }
    dealt_.notify_all();
    return archive;
}

void ArchivesAhead::decode_archive(Lane& lane, std::size_t archive, Batch* batch) {
    // A file that is no longer a regular one is not opened, and one that cannot be opened
    // as a regular file is closed at once: the import opens either at its turn, as it would
    // in turn, and says what that gives.
    ArchiveInput input;
    if (!regular_file_identity(paths_[archive]) ||
        !input.open(paths_[archive], InputFile::Accept::regular_file)) {
        batch->count = 0;
        batch->last = true;
        batch->in_turn = true;
        batch->error.clear();
        give(lane, true);
        return;
    }
    ArchiveReader reader(input, options_);
    DecodedLine line;
    for (;;) {
        batch->in_turn = false;
        batch->error.clear();
        batch->last = !fill(*batch, reader, line);
        if (batch->last && !input.close()) batch->error = input.error();
        const bool last = batch->last;
        give(lane, last);
        if (last) return;
        batch = free_batch(lane);
        if (batch == nullptr) return;
    }
}

ArchivesAhead::Batch* ArchivesAhead::free_batch(Lane& lane) {
    std::unique_lock<std::mutex> lock(lane.mutex);
    if (lane.filled == lane.released + kBatches) {
        lane.thread_waits = true;
        lane.changed.wait(lock, [&] {
            return lane.stop || lane.filled + kBatches / 2 <= lane.released + kBatches;
        });
        lane.thread_waits = false;
    }
    if (lane.stop) return nullptr;
    // The batch is the thread's alone until it is given.
    return &lane.batches[lane.filled % kBatches];
}

bool ArchivesAhead::ready_for_import(const Lane& lane) {
    return lane.filled >= lane.taken + kBatches / 2 || lane.archive_end > lane.taken || lane.ended;
}

void ArchivesAhead::give(Lane& lane, bool last) {
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(lane.mutex);
        ++lane.filled;
        if (last) lane.archive_end = lane.filled;
        wake = lane.import_waits && ready_for_import(lane);
    }
    if (wake) lane.changed.notify_all();
}

void ArchivesAhead::keep(Batch& batch, const DecodedLine& line) {
    KeptLine& kept = batch.lines.emplace_back();
    ++batch.count;
    kept.report = line.report;
    kept.number = line.number;
    kept.kind = line.kind;
    kept.skip = line.skip;
    kept.holds_report = line.holds_report;
    kept.isd = line.isd;
    kept.read_in_part = line.read_in_part;
    kept.has_reason = line.kind == DecodedLine::Kind::skipped ||
                      line.kind == DecodedLine::Kind::refused || line.read_in_part;
    kept.texts_at = static_cast<std::uint32_t>(batch.texts.size());
    kept.station_size = static_cast<std::uint32_t>(line.station.size());
    kept.call_size = static_cast<std::uint32_t>(line.call_letters.size());
    kept.type_size = static_cast<std::uint32_t>(line.report_type.size());
    kept.reason_size = kept.has_reason ? static_cast<std::uint32_t>(line.reason.size()) : 0;
    batch.texts.append(line.station);
    batch.texts.append(line.call_letters);
    batch.texts.append(line.report_type);
    if (kept.has_reason) batch.texts.append(line.reason);
}

bool ArchivesAhead::fill(Batch& batch, ArchiveReader& reader, DecodedLine& line) {
    batch.lines.clear();
    batch.count = 0;
    batch.texts.clear();
    while (batch.count < kBatchLines) {
        if (!reader.next(line)) return false;
        keep(batch, line);
        // The import stops at a line that refuses the archive.
        if (line.kind == DecodedLine::Kind::refused) return false;
    }
    return true;
}

void ArchivesAhead::stop_lanes() {
    {
        const std::lock_guard<std::mutex> lock(dealing_);
        dealing_stopped_ = true;
    }
    for (auto& lane : lanes_) {
        if (lane == nullptr) continue;
        {
            const std::lock_guard<std::mutex> lock(lane->mutex);
            lane->stop = true;
        }
        lane->changed.notify_all();
    }
    for (auto& lane : lanes_) {
        if (lane != nullptr) lane->thread.join();
    }
}

// ---- The import's side ----

void ArchivesAhead::take_batch(Lane& lane) {
    std::unique_lock<std::mutex> lock(lane.mutex);
    // The batch in use is done with: the thread may fill it again.
    lane.released = lane.taken;
    if (lane.thread_waits && lane.filled + kBatches / 2 <= lane.released + kBatches)
        lane.changed.notify_all();
    if (lane.filled == lane.taken) {
        lane.import_waits = true;
        lane.changed.wait(lock, [&] { return ready_for_import(lane); });
        lane.import_waits = false;
    }
    if (lane.filled == lane.taken) {
        if (lane.failure) std::rethrow_exception(lane.failure);
        throw std::logic_error("a lane ended before the archives it reads");
    }
    batch_ = &lane.batches[lane.taken % kBatches];
    next_line_ = 0;
    ++lane.taken;
}

void ArchivesAhead::open(std::size_t archive) {
    error_.clear();
    if (first_taken_ != archive && !reads(archive))
        throw std::logic_error("an archive no lane reads opened as one");
    if (batch_->in_turn) throw std::logic_error("an archive left to its turn opened as one");
    first_taken_ = SIZE_MAX;
}

const DecodedLine* ArchivesAhead::next() {
    while (next_line_ == batch_->count) {
        if (batch_->last) return nullptr;
        take_batch(*lane_);
    }
    const KeptLine& kept = batch_->lines[next_line_++];
    line_.report = kept.report;
    line_.number = kept.number;
    line_.kind = kept.kind;
    line_.skip = kept.skip;
    line_.holds_report = kept.holds_report;
    line_.isd = kept.isd;
    line_.read_in_part = kept.read_in_part;
    // The texts in the order kept.
    std::string_view texts = std::string_view(batch_->texts).substr(kept.texts_at);
    const auto take = [&](std::uint32_t size) {
        const std::string_view text = texts.substr(0, size);
        texts.remove_prefix(size);
        return text;
    };
    line_.station = take(kept.station_size);
    line_.call_letters = take(kept.call_size);
    line_.report_type = take(kept.type_size);
    if (kept.has_reason) line_.reason = take(kept.reason_size);
    line_.text = {};
    return &line_;
}

bool ArchivesAhead::close() {
    while (!batch_->last) take_batch(*lane_);
    error_ = batch_->error;
    return error_.empty();
}

}  // namespace obs2met::import
