/*
 * Serves an archive's bytes through the get area of a stream buffer, whether the archive is plain
 * or gzip-compressed. open or use_standard_input sets the descriptor first; the first underflow
 * then has decide read a block and choose the mode, and later ones refill out_ from raw_ by
 * copying or inflating. raw_begin_ and raw_end_at_ bound the bytes of raw_ still to be consumed,
 * and a new block is read only when none are left. A failure is kept in error_ while underflow
 * reports end of file, so a caller tells a failure from a true end by the result of close.
 */
#include "import/archive_input.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/files.hpp"

namespace obs2met::import {

namespace {

constexpr unsigned char kGzipFirst = 0x1F;
constexpr unsigned char kGzipSecond = 0x8B;
constexpr int kGzipWindowBits = 15 + 16;  // the largest window, gzip header and trailer

}  // namespace

ArchiveInput::ArchiveInput() {
    setg(out_.data(), out_.data(), out_.data());
}

ArchiveInput::~ArchiveInput() {
    close();
}

bool ArchiveInput::open(const std::filesystem::path& path) {
    errno = 0;
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging here; O_NOCTTY keeps a
    // terminal from becoming the controlling one before the type check refuses it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        error_ = system_reason(errno);
        return false;
    }
    // Set before the checks below, so that close releases the descriptor even when open returns
    // false.
    owned_ = true;
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        error_ = system_reason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        error_ = S_ISDIR(status.st_mode) ? system_reason(EISDIR) : "not a regular file or a pipe";
        return false;
    }
    // Read as a stream from here on. A FIFO opened without blocking would read as empty
    // before its writer comes: it is waited on (poll reports no hang-up before a writer
    // has been seen), the descriptor kept open so that what a writer puts in and leaves
    // before this read is kept.
    if (S_ISFIFO(status.st_mode)) {
        struct pollfd request {};
        request.fd = fd_;
        request.events = POLLIN;
        for (;;) {
            const int ready = ::poll(&request, 1, -1);
            // A hang-up counts as ready too: a writer that left without writing ends the wait, and
            // the first read then gives end of file.
            if (ready > 0) break;
            if (ready < 0 && errno != EINTR) {
                error_ = system_reason(errno);
                return false;
            }
        }
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    // Without this, a read from a pipe whose writer is slow would fail with EAGAIN, which read_raw
    // takes as an error.
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error_ = system_reason(errno);
        return false;
    }
    return true;
}

void ArchiveInput::use_standard_input() {
    fd_ = STDIN_FILENO;
    owned_ = false;
}

bool ArchiveInput::close() {
    if (stream_started_) {
        ::inflateEnd(&stream_);
        stream_started_ = false;
    }
    if (fd_ >= 0 && owned_) {
        if (::close(fd_) != 0 && error_.empty()) error_ = system_reason(errno);
    }
    // With this and stream_started_ reset, a second call, such as the destructor's, finds nothing
    // left to release.
    fd_ = -1;
    return error_.empty();
}

bool ArchiveInput::read_raw() {
    raw_begin_ = 0;
    raw_end_at_ = 0;
    // Once the end has been seen it is not asked for again: a terminal or a reopened FIFO could
    // otherwise block or give more.
    if (raw_end_ || fd_ < 0 || !error_.empty()) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, raw_.data(), raw_.size());
        if (n > 0) {
            raw_end_at_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            raw_end_ = true;
            return false;
        }
        if (errno == EINTR) continue;
        error_ = system_reason(errno);
        return false;
    }
}

// The first two bytes tell a gzip archive from a plain one.
bool ArchiveInput::decide() {
    if (!read_raw()) return false;
    if (raw_end_at_ == 1 && static_cast<unsigned char>(raw_[0]) == kGzipFirst) {
        // One byte so far: a pipe may give the second later.
        const ssize_t n = ::read(fd_, raw_.data() + 1, raw_.size() - 1);
        if (n > 0) raw_end_at_ += static_cast<std::size_t>(n);
        if (n == 0) raw_end_ = true;
        if (n < 0) {
            error_ = system_reason(errno);
            return false;
        }
    }
    // The tested bytes stay in raw_ with raw_begin_ at 0, so either mode starts from the first
    // byte. A file of one byte is plain.
    const bool gzip = raw_end_at_ >= 2 && static_cast<unsigned char>(raw_[0]) == kGzipFirst &&
                      static_cast<unsigned char>(raw_[1]) == kGzipSecond;
    mode_ = gzip ? Mode::gzip : Mode::plain;
    if (gzip) {
        if (::inflateInit2(&stream_, kGzipWindowBits) != Z_OK) {
            error_ = "cannot start the gzip decoder";
            return false;
        }
        stream_started_ = true;
    }
    return true;
}

bool ArchiveInput::inflate_more() {
    for (;;) {
        if (raw_begin_ == raw_end_at_) {
            if (!read_raw()) {
                // Input may end only right after a member's trailer; anywhere else the archive is
                // truncated.
                if (error_.empty() && !member_ended_) error_ = "the gzip data is cut short";
                return false;
            }
        }
        if (member_ended_) {
            // Another member follows the last one's trailer.
            if (::inflateReset(&stream_) != Z_OK) {
                error_ = "cannot restart the gzip decoder";
                return false;
            }
            member_ended_ = false;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(raw_.data() + raw_begin_);
        stream_.avail_in = static_cast<uInt>(raw_end_at_ - raw_begin_);
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
        stream_.avail_out = static_cast<uInt>(out_.size());
        const int result = ::inflate(&stream_, Z_NO_FLUSH);
        // The input left over lies at the end of the block: of 4096 bytes with 96 unread,
        // raw_begin_ becomes 4000.
        raw_begin_ = raw_end_at_ - stream_.avail_in;
        const std::size_t produced = out_.size() - stream_.avail_out;
        if (result == Z_STREAM_END) {
            member_ended_ = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            error_ = "the gzip data is damaged";
            if (stream_.msg != nullptr) {
                error_ += " (";
                error_ += stream_.msg;
                error_ += ')';
            }
            return false;
        }
        // A call may consume input, such as a header, and produce nothing. The loop goes on then,
        // because underflow reads *gptr() after a true result and needs at least one byte there.
        if (produced > 0) {
            setg(out_.data(), out_.data(), out_.data() + produced);
            return true;
        }
    }
}

ArchiveInput::int_type ArchiveInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (mode_ == Mode::undecided && !decide()) return traits_type::eof();
    if (mode_ == Mode::gzip) {
        if (!inflate_more()) return traits_type::eof();
    } else {
        // The first block is already in raw_ from decide. A block is copied whole, so out_ must be
        // no smaller than raw_.
        if (raw_begin_ == raw_end_at_ && !read_raw()) return traits_type::eof();
        std::memcpy(out_.data(), raw_.data() + raw_begin_, raw_end_at_ - raw_begin_);
        setg(out_.data(), out_.data(), out_.data() + (raw_end_at_ - raw_begin_));
        raw_begin_ = raw_end_at_;
    }
    return traits_type::to_int_type(*gptr());
}

}  // namespace obs2met::import
