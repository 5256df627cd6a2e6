#include "import/import_output.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <common/files.hpp>

namespace obs2met::import {

namespace {

constexpr std::string_view kTemporaryStart = ".obs2met-import-";

// FNV-1a, 32 bits: a short fixed-length tag of the final name, so that the temporary's
// name stays short whatever the final name's length.
std::uint32_t name_hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor that a name of one of this process's descriptors stands for (/dev/stderr,
// /dev/fd/N, /proc/self/fd/N), -1 for any other name. Such a name is written as that
// descriptor, at its offset, as the shell's redirection set it up; the name's link is
// never replaced.
int named_descriptor(const std::filesystem::path& path) {
    const std::string name = path.string();
    if (name == "/dev/stdin") return 0;
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    std::string_view number;
    for (const std::string_view directory : {"/dev/fd/", "/proc/self/fd/"}) {
        if (name.starts_with(directory)) number = std::string_view(name).substr(directory.size());
    }
    if (number.empty() || number.size() > 9) return -1;
    int fd = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') return -1;
        fd = fd * 10 + (c - '0');
    }
    return fd;
}

}  // namespace

// ---- TemporaryListing ----

const std::vector<std::string>& TemporaryListing::of(const std::filesystem::path& directory) {
    const auto [at, added] = listed_.try_emplace(directory);
    if (!added) return at->second;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(directory, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        std::string entry = it->path().filename().string();
        if (entry.starts_with(kTemporaryStart)) at->second.push_back(std::move(entry));
    }
    return at->second;
}

// ---- ImportOutput ----

std::string ImportOutput::temporary_prefix(std::string_view file_name) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string prefix(kTemporaryStart);
    const std::uint32_t hash = name_hash(file_name);
    for (int shift = 28; shift >= 0; shift -= 4) prefix += kHex[(hash >> shift) & 0xF];
    prefix += '-';
    return prefix;
}

ImportOutput::~ImportOutput() {
    if (!temporary_.empty() && !committed_) {
        file_.close();
        ::unlink(temporary_.c_str());
    }
    if (hold_ >= 0) ::close(hold_);
}

bool ImportOutput::open_in_place(const std::filesystem::path& path, std::string& reason) {
    in_place_ = true;
    const int named = named_descriptor(path);
    if (named == STDOUT_FILENO) {
        file_.use_standard_output();
        return true;
    }
    // O_NONBLOCK only for the open of a FIFO without a reader would fail: wait for one.
    const int fd = named >= 0 ? ::fcntl(named, F_DUPFD_CLOEXEC, 0)
                              : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = system_reason(errno);
        return false;
    }
    if (!file_.adopt(fd)) {
        reason = file_.error();
        return false;
    }
    return true;
}

bool ImportOutput::start(const std::filesystem::path& path, std::vector<std::string>& removed,
                         std::string& reason, TemporaryListing* listing) {
    path_ = path;
    if (path.filename().empty()) {
        reason = system_reason(EISDIR);
        return false;
    }
    if (named_descriptor(path) >= 0) return open_in_place(path, reason);
    // What is there decides, whatever the directory: a FIFO or a device (/dev/null) is
    // written in place; a regular file, a symbolic link (replaced, its target left alone)
    // or no file at all is written under a temporary name and renamed.
    // The name itself is looked at, not what a link there points to: a link to a
    // directory is replaced like any other.
    struct stat status {};
    const bool found = ::lstat(path.c_str(), &status) == 0;
    if (found && S_ISDIR(status.st_mode)) {
        reason = system_reason(EISDIR);
        return false;
    }
    if (found && !S_ISLNK(status.st_mode) && !S_ISREG(status.st_mode))
        return open_in_place(path, reason);
    return create_temporary(removed, reason, listing);
}

bool ImportOutput::create_temporary(std::vector<std::string>& removed, std::string& reason,
                                    TemporaryListing* listing) {
    const std::filesystem::path directory =
        path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    const std::string prefix = temporary_prefix(path_.filename().string());
    if (!output_name_allowed(directory, path_.filename().string(), reason)) return false;

    // Temporaries of this name that no running import holds are an import's that was
    // killed: of no use to anyone.
    TemporaryListing now;
    for (const std::string& entry : (listing != nullptr ? *listing : now).of(directory)) {
        if (!has_temporary_suffix(entry, prefix)) continue;
        const std::filesystem::path leftover = directory / entry;
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(leftover.c_str(), &named) == 0 && same_file(held, named) &&
            S_ISREG(named.st_mode) && ::unlink(leftover.c_str()) == 0)
            removed.push_back(leftover.string());
        ::close(fd);
    }

    for (unsigned attempt = 0;; ++attempt) {
        const std::filesystem::path temporary = directory / (prefix + temporary_suffix(attempt));
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            reason = system_reason(errno);
            return false;
        }
        // Held while the import runs. Another import may have taken the new file for a
        // leftover before the lock: then it is gone, and another name is made.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0 ||
            ::lstat(temporary.c_str(), &named) != 0 || !same_file(held, named)) {
            ::close(fd);
            if (attempt < 100) continue;
            reason = "cannot hold a temporary file";
            return false;
        }
        temporary_ = temporary;
        if (!file_.adopt(fd)) {
            reason = file_.error();
            return false;
        }
        return true;
    }
}

bool ImportOutput::close(std::string& reason, Hold hold) {
    if (closed_) return true;
    // The temporary is renamed while still held, so that no other import takes it for a
    // leftover in between: its lock outlives the close on a second descriptor.
    if (!in_place_ && hold == Hold::until_commit) {
        hold_ = file_.hold_lock();
        if (hold_ < 0) {
            reason = system_reason(errno);
            return false;
        }
    }
    if (!file_.close()) {
        reason = file_.error();
        return false;
    }
    closed_ = true;
    return true;
}

bool ImportOutput::commit(std::string& reason) {
    if (!close(reason)) return false;
    if (in_place_) return true;
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        reason = system_reason(errno);
        return false;
    }
    committed_ = true;
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    return true;
}

}  // namespace obs2met::import
