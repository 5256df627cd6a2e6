/*
 * Moves bytes between C files and 64 KiB stream buffers. Reading starts from an empty get area
 * that underflow refills; writing gathers characters until overflow, sync or close hands them to
 * flush_buffer. Once error_ is set, no further block is read or written, and close returns false
 * even if fclose succeeds. The destructors drop the result of close, so a caller that needs it
 * must call close itself.
 */
#include "run/files.hpp"

#include <cerrno>
#include <cstring>

namespace obs2met {

namespace {

// Callers zero errno before the system call, so 0 here means it failed without giving a reason; a
// stale code is never reported.
std::string reason(int code) {
    return code != 0 ? std::strerror(code) : "unknown error";
}

}  // namespace

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const std::filesystem::path& path) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error_ = reason(errno);
        return false;
    }
    // The C library buffers nothing: this stream buffer does.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return true;
}

bool InputFile::close() {
    if (file_ == nullptr) return error_.empty();
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && error_.empty()) error_ = reason(errno);
    return error_.empty();
}

InputFile::int_type InputFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (file_ == nullptr || !error_.empty()) return traits_type::eof();
    errno = 0;
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (n == 0) {
        // A directory opened as a file, an I/O error: not an end of file.
        if (std::ferror(file_)) error_ = reason(errno);
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

OutputFile::~OutputFile() {
    close();
}

bool OutputFile::open(const std::filesystem::path& path) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error_ = reason(errno);
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

void OutputFile::record_error(int code) {
    if (error_.empty()) error_ = reason(code);
}

bool OutputFile::flush_buffer() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    if (pending > 0 && file_ != nullptr && error_.empty()) {
        errno = 0;
        if (std::fwrite(pbase(), 1, pending, file_) != pending) record_error(errno);
    }
    // The buffer is emptied after a failed write too: its bytes are dropped, not written a second
    // time by close.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_.empty();
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // not_eof turns an eof argument, which asks only for a flush, into another value, because
    // returning eof would signal failure.
    return traits_type::not_eof(c);
}

int OutputFile::sync() {
    return flush_buffer() ? 0 : -1;
}

bool OutputFile::close() {
    if (file_ == nullptr) return error_.empty();
    // fclose still runs after a failed flush, so the handle is released; record_error then keeps
    // the earlier reason.
    flush_buffer();
    errno = 0;
    if (std::fclose(file_) != 0) record_error(errno);
    file_ = nullptr;
    return error_.empty();
}

}  // namespace obs2met
