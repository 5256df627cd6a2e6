#include "common/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace obs2met {

namespace {

constexpr std::string_view kPartialMarker = ".partial-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The six characters of a temporary name: from the process, the clock and a counter, so
// that two processes or two attempts are unlikely to meet (an exclusive create settles
// the rare meeting).
std::string temporary_suffix(unsigned attempt) {
    static_assert(kSuffixAlphabet.size() == 62);
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mix = ticks ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                             (attempt * 0x9E3779B97F4A7C15ULL);
    std::string suffix(kSuffixLength, 'A');
    for (char& c : suffix) {
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9ULL;
        c = kSuffixAlphabet[mix % kSuffixAlphabet.size()];
    }
    return suffix;
}

bool is_temporary_of(std::string_view entry, std::string& output_name) {
    if (entry.size() < 1 + kPartialMarker.size() + kSuffixLength + 1 || entry[0] != '.')
        return false;
    const std::size_t marker = entry.size() - kSuffixLength - kPartialMarker.size();
    if (entry.substr(marker, kPartialMarker.size()) != kPartialMarker) return false;
    const std::string_view suffix = entry.substr(entry.size() - kSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return kSuffixAlphabet.find(c) != std::string_view::npos; }))
        return false;
    output_name = std::string(entry.substr(1, marker - 1));
    return true;
}

}  // namespace

std::string system_reason(int code) {
    return code != 0 ? std::strerror(code) : "unknown error";
}

// ---- InputFile ----

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const std::filesystem::path& path) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error_ = system_reason(errno);
        return false;
    }
    owned_ = true;
    // The C library buffers nothing: this stream buffer does.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    struct stat status {};
    if (::fstat(::fileno(file_), &status) == 0 && S_ISREG(status.st_mode)) left_ = status.st_size;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return true;
}

void InputFile::use_standard_input() {
    file_ = stdin;
    owned_ = false;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

bool InputFile::close() {
    if (file_ == nullptr) return error_.empty();
    errno = 0;
    const bool closed = !owned_ || std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && error_.empty()) error_ = system_reason(errno);
    return error_.empty();
}

std::streamsize InputFile::read_file(char* s, std::size_t n) {
    if (file_ == nullptr || !error_.empty()) return 0;
    errno = 0;
    const std::size_t read = std::fread(s, 1, n, file_);
    // A directory opened as a file, an I/O error: not an end of file.
    if (read < n && std::ferror(file_)) error_ = system_reason(errno);
    if (left_ >= 0) left_ = std::max(0LL, left_ - static_cast<long long>(read));
    return static_cast<std::streamsize>(read);
}

InputFile::int_type InputFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize n = read_file(buffer_.data(), buffer_.size());
    if (n == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize InputFile::showmanyc() {
    return left_ > 0 ? static_cast<std::streamsize>(left_) : 0;
}

std::streamsize InputFile::xsgetn(char* s, std::streamsize n) {
    constexpr std::streamsize kReadStraight = 4096;
    if (gptr() < egptr() || n < kReadStraight) return std::streambuf::xsgetn(s, n);
    return read_file(s, static_cast<std::size_t>(n));
}

// ---- OutputFile ----

OutputFile::~OutputFile() {
    close();
}

bool OutputFile::create_new(const std::filesystem::path& path) {
    errno = 0;
    // O_EXCL refuses any existing name, a symbolic link (dangling or not) included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        error_ = system_reason(code);
        errno = code;  // the caller tells an existing name from other failures
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        error_ = system_reason(errno);
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.reset(new char[kBufferSize]);
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    return true;
}

void OutputFile::record_error(int code) {
    if (error_.empty()) error_ = system_reason(code);
}

bool OutputFile::flush_buffer() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    if (pending > 0 && file_ != nullptr && error_.empty()) {
        errno = 0;
        if (std::fwrite(pbase(), 1, pending, file_) != pending) record_error(errno);
    }
    setp(buffer_.get(), buffer_.get() + (buffer_ ? kBufferSize : 0));
    return error_.empty();
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (!flush_buffer() || !buffer_) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int OutputFile::sync() {
    return flush_buffer() ? 0 : -1;
}

bool OutputFile::close() {
    if (file_ == nullptr) return error_.empty();
    flush_buffer();
    errno = 0;
    if (std::fclose(file_) != 0) record_error(errno);
    file_ = nullptr;
    buffer_.reset();
    setp(nullptr, nullptr);
    return error_.empty();
}

// ---- OutputSet ----

OutputSet::OutputSet(std::filesystem::path directory) : directory_(std::move(directory)) {}

OutputSet::~OutputSet() {
    for (const auto& pending : pending_) {
        if (pending->renamed) continue;
        pending->file.close();
        ::unlink(pending->temporary.c_str());
    }
}

bool OutputSet::started(std::string_view name) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const auto& pending) { return pending->name == name; });
}

OutputFile* OutputSet::create(std::string_view name, std::string& error) {
    if (started(name)) {
        error = "is written twice in one run";
        return nullptr;
    }
    // A directory in the way would only show when the set is renamed: say so now.
    struct stat status {};
    if (::lstat((directory_ / name).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = system_reason(EISDIR);
        return nullptr;
    }
    for (unsigned attempt = 0;; ++attempt) {
        auto pending = std::make_unique<Pending>();
        pending->name = std::string(name);
        pending->temporary = directory_ / ("." + pending->name + std::string(kPartialMarker) +
                                           temporary_suffix(attempt));
        if (pending->file.create_new(pending->temporary)) {
            pending_.push_back(std::move(pending));
            return &pending_.back()->file;
        }
        if (errno != EEXIST || attempt == 100) {
            error = pending->file.error();
            return nullptr;
        }
    }
}

bool OutputSet::commit(std::string& error) {
    for (const auto& pending : pending_) {
        if (!pending->file.close()) {
            error = "cannot write " + pending->name + ": " + pending->file.error();
            return false;
        }
    }
    for (const auto& pending : pending_) {
        if (pending->renamed) continue;
        errno = 0;
        if (::rename(pending->temporary.c_str(), (directory_ / pending->name).c_str()) != 0) {
            error = "cannot replace " + pending->name + ": " + system_reason(errno);
            return false;
        }
        pending->renamed = true;
    }
    return true;
}

std::vector<std::string> OutputSet::names() const {
    std::vector<std::string> names;
    for (const auto& pending : pending_) names.push_back(pending->name);
    return names;
}

void OutputSet::remove_leftovers(const std::filesystem::path& directory,
                                 const std::function<bool(std::string_view)>& is_output) {
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(directory, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        const std::string entry = it->path().filename().string();
        std::string output_name;
        if (is_temporary_of(entry, output_name) && is_output(output_name)) {
            ::unlink((directory / entry).c_str());
        }
    }
}

// ---- DirectoryLock ----

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::Result DirectoryLock::lock(const std::filesystem::path& directory, Kind kind) {
    errno = 0;
    fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = system_reason(errno);
        return Result::failed;
    }
    const int operation = (kind == Kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd_, operation) == 0) return Result::locked;
    const int code = errno;
    ::close(fd_);
    fd_ = -1;
    if (code == EWOULDBLOCK) return Result::in_use;
    error_ = system_reason(code);
    return Result::failed;
}

}  // namespace obs2met
