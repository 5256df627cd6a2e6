#include "common/archive_input.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace obs2met {

namespace {

constexpr unsigned char kGzipFirst = 0x1F;
constexpr unsigned char kGzipSecond = 0x8B;
constexpr int kGzipWindowBits = 15 + 16;  // the largest window, gzip header and trailer
// The run-time name of zlib's shared library (its soname).
constexpr const char* kZlibLibrary = "libz.so.1";

// The function `name` of the library as a pointer of the type of `function`.
template <typename Function>
bool find_function(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}
// The most the decoder is given room for at once (its counts are 32 bits wide).
constexpr std::size_t kLargestInflate = std::size_t{1} << 30;

}  // namespace

ArchiveInput::ArchiveInput() {
    setg(out_.data(), out_.data(), out_.data());
}

ArchiveInput::~ArchiveInput() {
    close();
}

bool ArchiveInput::open(const std::filesystem::path& path, InputFile::Accept accept) {
    open_ = file_.open(path, accept);
    if (!open_) error_ = file_.error();
    return open_;
}

void ArchiveInput::use_standard_input() {
    file_.use_standard_input();
    open_ = true;
}

bool ArchiveInput::close() {
    stop_reading_ahead();
    if (stream_started_) {
        zlib_.inflate_end(&stream_);
        stream_started_ = false;
    }
    if (zlib_library_ != nullptr) {
        ::dlclose(zlib_library_);
        zlib_library_ = nullptr;
    }
    if (open_ && !file_.close() && error_.empty()) error_ = file_.error();
    open_ = false;
    return error_.empty();
}

bool ArchiveInput::read_raw() {
    raw_begin_ = 0;
    raw_end_at_ = 0;
    if (raw_end_ || !open_ || !error_.empty()) return false;
    // What the file holds now, at least one byte: a pipe is read as it comes.
    if (traits_type::eq_int_type(file_.sgetc(), traits_type::eof())) {
        raw_end_ = true;
        if (!file_.error().empty()) error_ = file_.error();
        return false;
    }
    const std::streamsize held =
        std::clamp<std::streamsize>(file_.in_avail(), 1, static_cast<std::streamsize>(raw_.size()));
    raw_end_at_ = static_cast<std::size_t>(file_.sgetn(raw_.data(), held));
    return raw_end_at_ > 0;
}

// The first two bytes tell a gzip archive from a plain one.
bool ArchiveInput::decide() {
    if (!read_raw()) return false;
    if (raw_end_at_ == 1 && static_cast<unsigned char>(raw_[0]) == kGzipFirst &&
        !traits_type::eq_int_type(file_.sgetc(), traits_type::eof())) {
        // One byte so far: a pipe may give the second later.
        raw_end_at_ += static_cast<std::size_t>(file_.sgetn(raw_.data() + 1, 1));
    }
    const bool gzip = raw_end_at_ >= 2 && static_cast<unsigned char>(raw_[0]) == kGzipFirst &&
                      static_cast<unsigned char>(raw_[1]) == kGzipSecond;
    mode_ = gzip ? Mode::gzip : Mode::plain;
    if (gzip) {
        if (!load_zlib()) return false;
        if (zlib_.inflate_init(&stream_, kGzipWindowBits, ZLIB_VERSION,
                               static_cast<int>(sizeof(z_stream))) != Z_OK) {
            error_ = "cannot start the gzip decoder";
            return false;
        }
        stream_started_ = true;
    }
    return true;
}

bool ArchiveInput::load_zlib() {
    zlib_library_ = ::dlopen(kZlibLibrary, RTLD_NOW | RTLD_LOCAL);
    if (zlib_library_ == nullptr) {
        const char* why = ::dlerror();
        error_ = std::string("cannot load zlib (") + kZlibLibrary + ") to read gzip data";
        if (why != nullptr) error_ += std::string(": ") + why;
        return false;
    }
    if (!find_function(zlib_library_, "inflateInit2_", zlib_.inflate_init) ||
        !find_function(zlib_library_, "inflate", zlib_.inflate) ||
        !find_function(zlib_library_, "inflateEnd", zlib_.inflate_end) ||
        !find_function(zlib_library_, "inflateReset", zlib_.inflate_reset)) {
        error_ = std::string(kZlibLibrary) + " lacks the inflate functions";
        return false;
    }
    return true;
}

std::size_t ArchiveInput::inflate_into(char* out, std::size_t size) {
    for (;;) {
        if (raw_begin_ == raw_end_at_) {
            if (!read_raw()) {
                if (error_.empty() && !member_ended_) error_ = "the gzip data is cut short";
                return 0;
            }
        }
        if (member_ended_) {
            // Another member follows the last one's trailer.
            if (zlib_.inflate_reset(&stream_) != Z_OK) {
                error_ = "cannot restart the gzip decoder";
                return 0;
            }
            member_ended_ = false;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(raw_.data() + raw_begin_);
        stream_.avail_in = static_cast<uInt>(raw_end_at_ - raw_begin_);
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(size, kLargestInflate));
        const uInt room = stream_.avail_out;
        const int result = zlib_.inflate(&stream_, Z_NO_FLUSH);
        raw_begin_ = raw_end_at_ - stream_.avail_in;
        const std::size_t produced = room - stream_.avail_out;
        if (result == Z_STREAM_END) {
            member_ended_ = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            error_ = "the gzip data is damaged";
            if (stream_.msg != nullptr) {
                error_ += " (";
                error_ += stream_.msg;
                error_ += ')';
            }
            return 0;
        }
        if (produced > 0) return produced;
    }
}

std::size_t ArchiveInput::read_plain(char* out, std::size_t size) {
    // The bytes read to tell the archive's kind first.
    if (raw_begin_ < raw_end_at_) {
        const std::size_t n = std::min(size, raw_end_at_ - raw_begin_);
        std::memcpy(out, raw_.data() + raw_begin_, n);
        raw_begin_ += n;
        return n;
    }
    if (raw_end_ || !open_ || !error_.empty()) return 0;
    // A large request is read by the file straight into `out`.
    const std::streamsize read = file_.sgetn(out, static_cast<std::streamsize>(size));
    if (read <= 0) {
        raw_end_ = true;
        if (!file_.error().empty()) error_ = file_.error();
        return 0;
    }
    return static_cast<std::size_t>(read);
}

std::size_t ArchiveInput::read_into(char* out, std::size_t size) {
    // Nothing more once reading failed: a gzip archive whose zlib could not be loaded when
    // reading ahead was decided has no decoder to call.
    if (!error_.empty()) return 0;
    if (mode_ == Mode::undecided && !decide()) return 0;
    return mode_ == Mode::gzip ? inflate_into(out, size) : read_plain(out, size);
}

bool ArchiveInput::reading_ahead() {
    if (ahead_decided_) return ahead_ != nullptr;
    ahead_decided_ = true;
    // A named regular file tells the bytes it has left; standard input and pipes do not.
    // Only decoding is worth a second thread: a plain file is read straight into the
    // caller's block.
    if (!ahead_allowed_ || !open_ || file_.in_avail() <= 0) return false;
    if (mode_ == Mode::undecided && !decide()) return false;
    if (mode_ != Mode::gzip) return false;
    auto ahead = std::make_unique<Ahead>();
    for (auto& chunk : ahead->chunks) chunk = std::make_unique<char[]>(kChunkSize);
    ahead_ = std::move(ahead);
    try {
        ahead_->thread = std::thread([this] { read_ahead(); });
    } catch (const std::system_error&) {
        ahead_.reset();  // no second thread: the archive is read in turn with its lines
    }
    return ahead_ != nullptr;
}

void ArchiveInput::read_ahead() {
    Ahead& ahead = *ahead_;
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock<std::mutex> lock(ahead.mutex);
            ahead.changed.wait(
                lock, [&] { return ahead.stop || ahead.filled < ahead.released + kAheadChunks; });
            if (ahead.stop) return;
            index = ahead.filled % kAheadChunks;
        }
        // The chunk is the thread's alone until it is given.
        const std::size_t size = read_into(ahead.chunks[index].get(), kChunkSize);
        {
            const std::lock_guard<std::mutex> lock(ahead.mutex);
            if (size == 0) {
                ahead.ended = true;
            } else {
                ahead.sizes[index] = size;
                ++ahead.filled;
            }
        }
        ahead.changed.notify_all();
        if (size == 0) return;
    }
}

bool ArchiveInput::next_chunk() {
    Ahead& ahead = *ahead_;
    std::unique_lock<std::mutex> lock(ahead.mutex);
    // The chunk of the get area is used up: the thread may fill it again.
    ahead.released = ahead.taken;
    ahead.changed.notify_all();
    ahead.changed.wait(lock, [&] { return ahead.filled > ahead.taken || ahead.ended; });
    if (ahead.filled == ahead.taken) return false;
    const std::size_t index = ahead.taken % kAheadChunks;
    char* const chunk = ahead.chunks[index].get();
    setg(chunk, chunk, chunk + ahead.sizes[index]);
    ++ahead.taken;
    return true;
}

void ArchiveInput::stop_reading_ahead() {
    if (ahead_ == nullptr) return;
    {
        const std::lock_guard<std::mutex> lock(ahead_->mutex);
        ahead_->stop = true;
    }
    ahead_->changed.notify_all();
    ahead_->thread.join();
    ahead_.reset();
    setg(out_.data(), out_.data(), out_.data());
}

ArchiveInput::int_type ArchiveInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (reading_ahead()) {
        if (!next_chunk()) return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }
    const std::size_t produced = read_into(out_.data(), out_.size());
    if (produced == 0) return traits_type::eof();
    setg(out_.data(), out_.data(), out_.data() + produced);
    return traits_type::to_int_type(*gptr());
}

std::streamsize ArchiveInput::xsgetn(char* s, std::streamsize n) {
    std::streamsize given = 0;
    while (given < n) {
        const std::streamsize wanted = n - given;
        if (gptr() < egptr()) {
            const std::streamsize held = std::min<std::streamsize>(egptr() - gptr(), wanted);
            std::memcpy(s + given, gptr(), static_cast<std::size_t>(held));
            gbump(static_cast<int>(held));
            given += held;
            continue;
        }
        if (reading_ahead()) {
            if (!next_chunk()) break;
            continue;
        }
        const std::size_t produced = read_into(s + given, static_cast<std::size_t>(wanted));
        if (produced == 0) break;
        given += static_cast<std::streamsize>(produced);
    }
    return given;
}

}  // namespace obs2met
