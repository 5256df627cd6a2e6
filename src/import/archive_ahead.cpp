#include "import/archive_ahead.hpp"

#include <stdexcept>
#include <system_error>
#include <utility>

#include <common/files.hpp>

namespace obs2met::import {

ArchivesAhead::ArchivesAhead(const std::vector<std::string>& paths, const DecoderOptions& options)
    : paths_(paths), options_(options), ahead_(paths.size(), false) {
    // Only a regular file is read before its turn: a FIFO or standard input may wait for a
    // writer, and what is read of it is gone for anyone else.
    for (std::size_t i = 0; i < paths.size(); ++i)
        ahead_[i] = paths[i] != "-" && regular_file_identity(paths[i]).has_value();
    for (std::size_t first = 0; first < kLanes && first < paths.size(); ++first) {
        bool reads = false;
        for (std::size_t i = first; i < paths.size(); i += kLanes) reads = reads || ahead_[i];
        if (!reads) continue;
        auto lane = std::make_unique<Lane>();
        try {
            lane->thread = std::thread([this, at = lane.get(), first] { run_lane(*at, first); });
        } catch (const std::system_error&) {
            continue;  // no thread: the lane's archives are read at their turn
        }
        lanes_[first] = std::move(lane);
    }
}

ArchivesAhead::~ArchivesAhead() {
    stop_lanes();
}

bool ArchivesAhead::reads(std::size_t archive) const {
    return ahead_[archive] && lanes_[archive % kLanes] != nullptr;
}

// ---- The lanes ----

void ArchivesAhead::run_lane(Lane& lane, std::size_t first) {
    try {
        for (std::size_t archive = first; archive < paths_.size(); archive += kLanes) {
            if (ahead_[archive]) decode_archive(lane, archive);
        }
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
}

void ArchivesAhead::decode_archive(Lane& lane, std::size_t archive) {
    Batch* batch = free_batch(lane);
    if (batch == nullptr) return;
    ArchiveInput input;
    if (!input.open(paths_[archive])) {
        batch->count = 0;
        batch->last = true;
        batch->opened = false;
        batch->error = input.error();
        give(lane);
        return;
    }
    ArchiveReader reader(input, options_);
    for (;;) {
        batch->opened = true;
        batch->error.clear();
        batch->last = !fill(*batch, reader);
        if (batch->last && !input.close()) batch->error = input.error();
        const bool last = batch->last;
        give(lane);
        if (last) return;
        batch = free_batch(lane);
        if (batch == nullptr) return;
    }
}

ArchivesAhead::Batch* ArchivesAhead::free_batch(Lane& lane) {
    std::unique_lock<std::mutex> lock(lane.mutex);
    lane.changed.wait(lock, [&] { return lane.stop || lane.filled < lane.released + kBatches; });
    if (lane.stop) return nullptr;
    // The batch is the thread's alone until it is given.
    return &lane.batches[lane.filled % kBatches];
}

void ArchivesAhead::give(Lane& lane) {
    {
        const std::lock_guard<std::mutex> lock(lane.mutex);
        ++lane.filled;
    }
    lane.changed.notify_all();
}

ArchivesAhead::TextAt ArchivesAhead::keep(Batch& batch, std::string_view text) {
    const TextAt at{static_cast<std::uint32_t>(batch.texts.size()),
                    static_cast<std::uint32_t>(text.size())};
    batch.texts.append(text);
    return at;
}

bool ArchivesAhead::fill(Batch& batch, ArchiveReader& reader) {
    if (batch.lines.empty()) {
        batch.lines.resize(kBatchLines);
        batch.texts_at.resize(kBatchLines);
    }
    batch.count = 0;
    batch.texts.clear();
    bool more = true;
    while (more && batch.count < kBatchLines) {
        DecodedLine& line = batch.lines[batch.count];
        if (!reader.next(line)) break;
        batch.texts_at[batch.count] = {keep(batch, line.station), keep(batch, line.call_letters),
                                       keep(batch, line.report_type)};
        ++batch.count;
        // The import stops at a line that refuses the archive.
        more = line.kind != DecodedLine::Kind::refused;
    }
    more = more && batch.count == kBatchLines;
    // The texts are in place: the views into the reader's block and the decoder's record
    // are given theirs in the batch (the line's own text is not kept).
    const auto view = [&](const TextAt& at) {
        return std::string_view(batch.texts).substr(at.at, at.size);
    };
    for (std::size_t i = 0; i < batch.count; ++i) {
        DecodedLine& line = batch.lines[i];
        line.text = {};
        line.station = view(batch.texts_at[i][0]);
        line.call_letters = view(batch.texts_at[i][1]);
        line.report_type = view(batch.texts_at[i][2]);
    }
    return more;
}

void ArchivesAhead::stop_lanes() {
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
    lane.changed.notify_all();
    lane.changed.wait(lock, [&] { return lane.filled > lane.taken || lane.ended; });
    if (lane.filled == lane.taken) {
        if (lane.failure) std::rethrow_exception(lane.failure);
        throw std::logic_error("a lane ended before the archives it reads");
    }
    batch_ = &lane.batches[lane.taken % kBatches];
    next_line_ = 0;
    ++lane.taken;
}

bool ArchivesAhead::open(std::size_t archive) {
    error_.clear();
    lane_ = lanes_[archive % kLanes].get();
    take_batch(*lane_);
    if (!batch_->opened) error_ = batch_->error;
    return batch_->opened;
}

const DecodedLine* ArchivesAhead::next() {
    while (next_line_ == batch_->count) {
        if (batch_->last) return nullptr;
        take_batch(*lane_);
    }
    return &batch_->lines[next_line_++];
}

bool ArchivesAhead::close() {
    while (!batch_->last) take_batch(*lane_);
    error_ = batch_->error;
    return error_.empty();
}

}  // namespace obs2met::import
