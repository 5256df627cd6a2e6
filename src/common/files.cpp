#include "common/files.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "common/messages.hpp"
#include "common/names.hpp"

namespace obs2met {

namespace {

// Temporaries are ".obs2met-" and six characters, whatever the output's name, so that an
// output may have the longest name the file system takes; commit records are
// ".obs2met-commit-" and six characters.
constexpr std::string_view kTemporaryPrefix = kReservedPrefix;
constexpr std::string_view kRecordPrefix = ".obs2met-commit-";
static_assert(kRecordPrefix.substr(0, kReservedPrefix.size()) == kReservedPrefix);
constexpr std::string_view kRecordHeading = "obs2met commit record";

// A name of an entry of the directory, as a commit record may hold it.
bool is_bare_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\n") == std::string_view::npos && name.find('\0') == name.npos;
}

// Opens `path` (never through a link, never waiting for a writer) and takes its lock:
// the descriptor, or -1 when it cannot be opened or a live process holds the lock. The
// lock is tried again for up to `patience` (a commit holds its record for the few
// renames it makes).
int open_unheld(const std::filesystem::path& path,
                std::chrono::milliseconds patience = std::chrono::milliseconds(0)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const auto limit = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= limit) {
            ::close(fd);
            return -1;
        }
        ::usleep(1000);
    }
    return fd;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

// The whole of a small file (a commit record), read without waiting; empty when it
// cannot be read.
std::string read_from(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string read_small_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text = read_from(fd);
    ::close(fd);
    return text;
}

// Why a record that names `name` is left alone: no set of outputs holds such a file.
std::string refusal(std::string_view name) {
    return "it names " + printable(name) +
           ", which is no file of a set of outputs; nothing of it is done, and it is left for "
           "you to look at and remove";
}

// A name that reaches out of the directory: a record that holds one is refused whole.
bool holds_slash(std::string_view name) {
    return name.find('/') != std::string_view::npos;
}

// Reads a commit record's text; false with `reason` when it is not one.
bool parse_commit_record(std::string_view text, RecordedCommit& commit, std::string& reason) {
    std::size_t line_number = 0;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            reason = "its last line is cut short";
            return false;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++line_number;
        const auto bad = [&] {
            reason = "line " + std::to_string(line_number) + " is not a line of a commit record";
            return false;
        };
        const auto outside = [&](std::string_view name) {
            reason = refusal(name);
            return false;
        };
        if (ended) return bad();
        if (line_number == 1) {
            if (line != kRecordHeading) return bad();
        } else if (line == "end") {
            ended = true;
        } else if (line.substr(0, 4) == "put ") {
            const std::string_view rest = line.substr(4);
            const std::size_t blank = rest.find(' ');
            if (blank == std::string_view::npos) return bad();
            const std::string_view temporary = rest.substr(0, blank);
            const std::string_view name = rest.substr(blank + 1);
            if (holds_slash(temporary)) return outside(temporary);
            if (holds_slash(name)) return outside(name);
            if (!has_temporary_suffix(temporary, kTemporaryPrefix) || !is_bare_name(name))
                return bad();
            commit.puts.emplace_back(temporary, name);
        } else if (line.substr(0, 7) == "remove ") {
            const std::string_view name = line.substr(7);
            if (holds_slash(name)) return outside(name);
            if (!is_bare_name(name)) return bad();
            commit.removals.emplace_back(name);
        } else {
            return bad();
        }
    }
    if (!ended) {
        reason = "it has no end line";
        return false;
    }
    return true;
}

// Removes the entry `path` unless it is a directory: true when it was there and is gone.
bool remove_entry(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace

namespace {

constexpr std::string_view kSuffixAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

// From the process, the clock and the attempt, so that two processes or two attempts are
// unlikely to meet (an exclusive create settles the rare meeting).
std::string temporary_suffix(unsigned attempt) {
    static_assert(kSuffixAlphabet.size() == 62);
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mix = ticks ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                             (attempt * 0x9E3779B97F4A7C15ULL);
    std::string suffix(kTemporarySuffixLength, 'A');
    for (char& c : suffix) {
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9ULL;
        c = kSuffixAlphabet[mix % kSuffixAlphabet.size()];
    }
    return suffix;
}

bool has_temporary_suffix(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kTemporarySuffixLength ||
        entry.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view suffix = entry.substr(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return kSuffixAlphabet.find(c) != std::string_view::npos; });
}

bool name_fits(const std::filesystem::path& directory, std::string_view name, std::string& reason) {
    // The longest name the directory's file system takes; -1 when it sets no limit.
    const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    if (longest >= 0 && name.size() > static_cast<std::size_t>(longest)) {
        reason = system_reason(ENAMETOOLONG) + " (" + std::to_string(name.size()) +
                 " bytes, where the directory takes " + std::to_string(longest) + ")";
        return false;
    }
    return true;
}

bool output_name_allowed(const std::filesystem::path& directory, std::string_view name,
                         std::string& reason) {
    if (is_reserved_name(name)) {
        reason = "the name begins with ";
        reason.append(kReservedPrefix);
        reason += ", the start of the names of temporaries and commit records";
        return false;
    }
    if (!name_fits(directory, name, reason)) return false;
    // A directory in the way would only show when the set is renamed: say so now.
    struct stat status {};
    if (::lstat((directory / name).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        reason = system_reason(EISDIR);
        return false;
    }
    return true;
}

std::optional<std::string> first_refused(const RecordedCommit& commit,
                                         const std::function<bool(std::string_view)>& member) {
    for (const auto& put : commit.puts) {
        if (!member(put.second)) return put.second;
    }
    for (const std::string& name : commit.removals) {
        if (!member(name)) return name;
    }
    return std::nullopt;
}

std::string system_reason(int code) {
    return code != 0 ? std::strerror(code) : "unknown error";
}

std::optional<FileIdentity> entry_identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> regular_file_identity(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

// ---- InputFile ----

namespace {

// A FIFO opened without blocking is read as a stream once a writer has come: until then a
// read would see the end at once. The descriptor stays open while it waits, so what a
// writer puts in and leaves before this reader reads is kept (a FIFO closed by its last
// reader and writer drops its bytes). A reader's poll reports no hang-up before a writer
// has been seen.
bool wait_for_writer(int fd) {
    struct pollfd request {};
    request.fd = fd;
    request.events = POLLIN;
    for (;;) {
        const int ready = ::poll(&request, 1, -1);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const std::filesystem::path& path, Accept accept) {
    errno = 0;
    // Without O_NONBLOCK, opening a FIFO waits for a writer: the kind is looked at first.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = system_reason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error_ = system_reason(errno);
        ::close(fd);
        return false;
    }
    // A directory opens, and its first read fails ("Is a directory") as a file's would.
    const bool readable = S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
    const bool stream = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    if (!readable && !(stream && accept == Accept::regular_file_or_stream)) {
        ::close(fd);
        error_ = S_ISFIFO(status.st_mode)   ? "not a regular file but a FIFO"
                 : S_ISCHR(status.st_mode)  ? "not a regular file but a character device"
                 : S_ISBLK(status.st_mode)  ? "not a regular file but a block device"
                 : S_ISSOCK(status.st_mode) ? "not a regular file but a socket"
                                            : "not a regular file";
        return false;
    }
    if (S_ISFIFO(status.st_mode) && !wait_for_writer(fd)) {
        ::close(fd);
        fd = -1;
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0) file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) {
        error_ = system_reason(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    owned_ = true;
    // The C library buffers nothing: this stream buffer does.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (S_ISREG(status.st_mode)) left_ = status.st_size;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return true;
}

std::optional<FileIdentity> InputFile::identity() const {
    struct stat status {};
    if (file_ == nullptr || ::fstat(::fileno(file_), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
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
    return adopt(fd);
}

bool OutputFile::adopt(int fd) {
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        error_ = system_reason(errno);
        ::close(fd);
        return false;
    }
    owned_ = true;
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.reset(new char[kBufferSize]);
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    return true;
}

void OutputFile::use_standard_output() {
    file_ = stdout;
    owned_ = false;
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.reset(new char[kBufferSize]);
    setp(buffer_.get(), buffer_.get() + kBufferSize);
}

int OutputFile::hold_lock() {
    if (file_ == nullptr) return -1;
    const int fd = ::fileno(file_);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return -1;
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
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
    if ((owned_ ? std::fclose(file_) : std::fflush(file_)) != 0) record_error(errno);
    file_ = nullptr;
    buffer_.reset();
    setp(nullptr, nullptr);
    return error_.empty();
}

// ---- OutputSet ----

OutputSet::OutputSet(std::filesystem::path directory) : directory_(std::move(directory)) {}

OutputSet::~OutputSet() {
    // Prepared but not committed: the record goes before the outputs it names.
    const bool kept = std::any_of(pending_.begin(), pending_.end(),
                                  [](const auto& pending) { return pending->kept; });
    if (recorded_ && !kept) ::unlink(record_.c_str());
    if (record_fd_ >= 0) ::close(record_fd_);
}

OutputSet::Pending::~Pending() {
    if (!renamed && !kept) {
        file.close();
        ::unlink(temporary.c_str());
    }
    if (hold >= 0) ::close(hold);
}

bool OutputSet::started(std::string_view name) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const auto& pending) { return pending->name == name; });
}

OutputFile* OutputSet::create(std::string_view name, std::string& reason) {
    if (started(name)) {
        reason = "is written twice in one run";
        return nullptr;
    }
    if (!output_name_allowed(directory_, name, reason)) return nullptr;
    for (unsigned attempt = 0;; ++attempt) {
        auto pending = std::make_unique<Pending>();
        pending->name = std::string(name);
        pending->temporary =
            directory_ / (std::string(kTemporaryPrefix) + temporary_suffix(attempt));
        if (pending->file.create_new(pending->temporary)) {
            // Held until the set is gone, so that no cleaner takes it for a leftover.
            pending->hold = pending->file.hold_lock();
            pending_.push_back(std::move(pending));
            return &pending_.back()->file;
        }
        if (errno != EEXIST || attempt == 100) {
            pending->renamed = true;  // nothing was created: nothing to remove
            reason = pending->file.error();
            return nullptr;
        }
        pending->renamed = true;
    }
}

void OutputSet::remove_on_commit(std::string name) {
    to_remove_.push_back(std::move(name));
}

bool OutputSet::write_record(std::string& reason) {
    std::string text = std::string(kRecordHeading) + "\n";
    for (const auto& pending : pending_) {
        if (!is_bare_name(pending->name)) {
            reason = file_problem("cannot commit", pending->name, "the name holds a line break");
            return false;
        }
        text += "put " + pending->temporary.filename().string() + " " + pending->name + "\n";
    }
    for (const std::string& name : to_remove_) {
        if (is_bare_name(name)) text += "remove " + name + "\n";
    }
    text += "end\n";
    for (unsigned attempt = 0;; ++attempt) {
        const std::string suffix = temporary_suffix(attempt);
        const std::filesystem::path temporary =
            directory_ / (std::string(kTemporaryPrefix) + suffix);
        record_ = directory_ / (std::string(kRecordPrefix) + suffix);
        errno = 0;
        record_fd_ =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (record_fd_ < 0 && errno == EEXIST && attempt < 100) continue;
        if (record_fd_ < 0) {
            reason = "cannot create the commit record of the set: " + system_reason(errno);
            return false;
        }
        // Locked while this commit lives: another reader of the directory leaves it alone.
        ::flock(record_fd_, LOCK_EX | LOCK_NB);
        int failure = 0;
        for (std::size_t done = 0; done < text.size() && failure == 0;) {
            const ssize_t n = ::write(record_fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = n < 0 ? errno : EIO;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        // A record of that name already (of another process): another suffix.
        struct stat existing {};
        const bool taken = failure == 0 && ::lstat(record_.c_str(), &existing) == 0;
        if (failure == 0 && !taken && ::rename(temporary.c_str(), record_.c_str()) != 0)
            failure = errno;
        if (failure == 0 && !taken) return true;
        ::unlink(temporary.c_str());
        ::close(record_fd_);
        record_fd_ = -1;
        if (taken && attempt < 100) continue;
        reason =
            "cannot write the commit record of the set: " + system_reason(taken ? EEXIST : failure);
        return false;
    }
}

bool OutputSet::prepare(std::string& reason) {
    if (prepared_) return true;
    for (const auto& pending : pending_) {
        if (!pending->file.close()) {
            reason = file_problem("cannot write", pending->name, pending->file.error());
            return false;
        }
    }
    for (const auto& pending : pending_) {
        std::string name_reason;
        if (!output_name_allowed(directory_, pending->name, name_reason)) {
            reason = file_problem("cannot replace", pending->name, name_reason);
            return false;
        }
    }
    // One rename alone is whole or absent already; more changes are recorded first.
    if (pending_.size() + to_remove_.size() > 1) {
        if (!write_record(reason)) return false;
        recorded_ = true;
    }
    prepared_ = true;
    return true;
}

bool OutputSet::commit(std::string& reason) {
    if (!prepare(reason)) return false;
    // Kept while the renames go on, so that a set dropped part way (memory that runs out)
    // leaves its record and temporaries for the next program to finish.
    const auto keep = [this](bool kept) {
        for (const auto& pending : pending_) pending->kept = kept;
    };
    if (recorded_) keep(true);
    bool any_renamed = false;
    for (const auto& pending : pending_) {
        if (pending->renamed) continue;
        errno = 0;
        if (::rename(pending->temporary.c_str(), (directory_ / pending->name).c_str()) != 0) {
            const int code = errno;
            // Nothing in place yet: the set goes as a failed one.
            if (!any_renamed) keep(false);
            reason = file_problem("cannot replace", pending->name, system_reason(code));
            if (recorded_ && any_renamed) {
                // Part of the set is in place: the record finishes it later.
                reason += "; the commit record " + record_.filename().string() +
                          " is kept, and the next run of obs2met or obs2met-report finishes it";
            }
            return false;
        }
        pending->renamed = true;
        any_renamed = true;
    }
    for (const std::string& name : to_remove_) {
        if (remove_entry(directory_ / name)) removed_.push_back(name);
    }
    keep(false);
    if (recorded_) {
        ::unlink(record_.c_str());
        ::close(record_fd_);
        record_fd_ = -1;
        recorded_ = false;
    }
    return true;
}

std::vector<std::string> OutputSet::names() const {
    std::vector<std::string> names;
    for (const auto& pending : pending_) names.push_back(pending->name);
    return names;
}

namespace {

// A commit record in a directory, with the time it was last written.
struct FoundRecord {
    std::string name;
    long long modified_ns = 0;
};

// The commit records of `directory`, oldest first, so that a later commit's files win.
std::vector<FoundRecord> records_oldest_first(const std::filesystem::path& directory) {
    std::vector<FoundRecord> records;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(directory, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        std::string entry = it->path().filename().string();
        if (!has_temporary_suffix(entry, kRecordPrefix)) continue;
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0) continue;
        records.push_back(
            {std::move(entry), static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL +
                                   status.st_mtim.tv_nsec});
    }
    std::sort(records.begin(), records.end(), [](const FoundRecord& a, const FoundRecord& b) {
        return a.modified_ns != b.modified_ns ? a.modified_ns < b.modified_ns : a.name < b.name;
    });
    return records;
}

// What a failed rename of a record's roll forward asks of the user when it cannot pass by
// itself: a name the file system never takes, a directory in the way.
std::string what_to_remove(int code, std::string_view record, std::string_view name) {
    std::string advice;
    if (code == ENAMETOOLONG) {
        advice = "; the name never fits this directory: remove ";
        advice.append(record);
        advice += " to go on (its temporaries then go as leftovers)";
    } else if (code == EISDIR || code == ENOTEMPTY || code == EEXIST) {
        advice = "; remove the directory ";
        advice.append(name);
        advice += ", and the next run finishes the commit";
    }
    return advice;
}

// The first temporary of `commit` that is there in `directory` but is no regular file (a
// directory, a symbolic link): no program made it, and renaming it would put it in a set.
std::optional<std::string> first_irregular_temporary(const std::filesystem::path& directory,
                                                     const RecordedCommit& commit) {
    for (const auto& put : commit.puts) {
        struct stat there {};
        if (::lstat((directory / put.first).c_str(), &there) == 0 && !S_ISREG(there.st_mode))
            return put.first;
    }
    return std::nullopt;
}

// The commit a record names, done: its temporaries still there renamed onto their names,
// its names to remove removed. Adds the line saying what was done to `done`; false with
// `reason` set when a rename fails.
bool finish_commit(const std::filesystem::path& directory, const std::string& record,
                   const RecordedCommit& commit, std::vector<std::string>& done,
                   std::string& reason) {
    std::vector<std::string> placed;
    std::vector<std::string> removed;
    for (const auto& [temporary, name] : commit.puts) {
        struct stat there {};
        if (::lstat((directory / temporary).c_str(), &there) != 0) continue;  // in place
        if (::rename((directory / temporary).c_str(), (directory / name).c_str()) != 0) {
            const int code = errno;
            reason = file_problem("cannot finish the commit recorded in", record,
                                  file_problem("cannot replace", name, system_reason(code)) +
                                      what_to_remove(code, record, name));
            return false;
        }
        placed.push_back(name);
    }
    for (const std::string& name : commit.removals) {
        if (remove_entry(directory / name)) removed.push_back(name);
    }
    std::string line = record + ": finished the commit of an earlier run that was stopped";
    if (placed.empty() && removed.empty()) line += "; nothing was left to do";
    if (!placed.empty()) line += "; put in place " + joined(placed);
    if (!removed.empty()) line += "; removed " + joined(removed);
    done.push_back(std::move(line));
    return true;
}

}  // namespace

bool OutputSet::finish_interrupted_commits(const std::filesystem::path& directory,
                                           const RecordCheck& check, std::vector<std::string>& done,
                                           std::string& reason) {
    for (const FoundRecord& found : records_oldest_first(directory)) {
        const std::filesystem::path path = directory / found.name;
        // Another report may be finishing this commit, or making its own: its end is
        // waited for, so that nothing is read before the set is whole.
        const int fd = open_unheld(path, std::chrono::milliseconds(500));
        if (fd < 0) continue;  // a live process that holds it longer, or gone meanwhile
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_nlink == 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            continue;
        }
        const std::string text = read_from(fd);
        RecordedCommit commit;
        std::string record_reason;
        if (!parse_commit_record(text, commit, record_reason)) {
            ::close(fd);
            reason =
                file_problem("cannot finish the commit recorded in", found.name, record_reason);
            return false;
        }
        std::optional<std::string> refused = first_irregular_temporary(directory, commit);
        if (!refused) refused = check(commit);
        if (refused) {
            ::close(fd);
            reason =
                file_problem("cannot finish the commit recorded in", found.name, refusal(*refused));
            return false;
        }
        if (!finish_commit(directory, found.name, commit, done, reason)) {
            ::close(fd);
            return false;
        }
        ::unlink(path.c_str());
        ::close(fd);
    }
    return true;
}

void OutputSet::remove_leftovers(const std::filesystem::path& directory,
                                 const std::vector<FileIdentity>& spared) {
    std::vector<std::string> temporaries;
    std::vector<std::string> named;  // by a commit record still there: its set's files
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(directory, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        std::string entry = it->path().filename().string();
        if (has_temporary_suffix(entry, kTemporaryPrefix)) {
            temporaries.push_back(std::move(entry));
        } else if (has_temporary_suffix(entry, kRecordPrefix)) {
            RecordedCommit commit;
            std::string reason;
            parse_commit_record(read_small_file(it->path()), commit, reason);
            for (const auto& put : commit.puts) named.push_back(put.first);
        }
    }
    for (const std::string& entry : temporaries) {
        if (std::find(named.begin(), named.end(), entry) != named.end()) continue;
        const int fd = open_unheld(directory / entry);
        if (fd < 0) continue;  // held by a live process
        struct stat status {};
        const bool keep = ::fstat(fd, &status) != 0 ||
                          std::find(spared.begin(), spared.end(),
                                    FileIdentity{status.st_dev, status.st_ino}) != spared.end();
        if (!keep) ::unlink((directory / entry).c_str());
        ::close(fd);
    }
}

// ---- DirectoryLock ----

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DirectoryLock::lock(const std::filesystem::path& directory, Kind kind, const Wording& wording,
                         std::string& reason) {
    const std::string named = std::string(wording.directory) + " " + directory.string();
    errno = 0;
    fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        reason = file_problem("cannot open", named, system_reason(errno));
        return false;
    }
    const int operation = (kind == Kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd_, operation) == 0) return true;
    const int code = errno;
    if (code == EWOULDBLOCK) {
        // Held shared: by readers, who would let another reader in.
        const bool by_readers = kind == Kind::exclusive && ::flock(fd_, LOCK_SH | LOCK_NB) == 0 &&
                                !wording.readers.empty();
        reason =
            named + " is in use by " + std::string(by_readers ? wording.readers : wording.holders);
    } else {
        reason = file_problem("cannot lock", named, system_reason(code));
    }
    ::close(fd_);
    fd_ = -1;
    return false;
}

}  // namespace obs2met
