// The programs' sequential files. Each is a stream buffer over a C file that remembers
// the first system error it met (open, read, write or close), so that a caller can name
// the file and the reason, and a failed write is never taken for success.
//
// Outputs are never written under their final names: an OutputSet creates each one under
// a temporary name in its own directory, and renames the whole set onto the final names
// when the run has succeeded. A run that fails, or is killed, leaves the earlier files as
// they were.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace obs2met {

class InputFile final : public std::streambuf {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // Opens an existing file for reading; false when it cannot be opened (see error()).
    bool open(const std::filesystem::path& path);
    // Reads standard input instead of a file (it is not closed).
    void use_standard_input();
    // Closes the file; false when the close failed.
    bool close();
    // The system's reason for the first failure, empty while there was none.
    const std::string& error() const { return error_; }

  protected:
    int_type underflow() override;
    // A regular file: the bytes it has left (so that a reader asks for them at once).
    std::streamsize showmanyc() override;
    // A large request when nothing is buffered is read straight into the caller's memory:
    // the input is then copied once.
    std::streamsize xsgetn(char* s, std::streamsize n) override;

  private:
    std::streamsize read_file(char* s, std::size_t n);

    std::FILE* file_ = nullptr;
    bool owned_ = true;
    std::string error_;
    long long left_ = -1;               // bytes a regular file has left, -1 when unknown
    std::array<char, 1 << 16> buffer_;  // only what underflow reads: no initializer
};

class OutputFile final : public std::streambuf {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;

    // Creates a new file that must not exist yet, never through a symbolic link; false
    // when it cannot be created (see error()). The permissions are those of a new file
    // (0666 less the umask).
    bool create_new(const std::filesystem::path& path);
    // Writes out what is buffered and closes the file, releasing its buffer; false when a
    // write or the close failed, now or earlier.
    bool close();
    bool is_open() const { return file_ != nullptr; }
    // The system's reason for the first failure, empty while there was none.
    const std::string& error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool flush_buffer();
    void record_error(int code);

    static constexpr std::size_t kBufferSize = 1 << 16;

    std::FILE* file_ = nullptr;
    std::string error_;
    std::unique_ptr<char[]> buffer_;  // while the file is open: released when it is closed
};

// The outputs of one run in one directory, committed together.
class OutputSet {
  public:
    explicit OutputSet(std::filesystem::path directory);
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    // Removes every temporary file that was not committed.
    ~OutputSet();

    // Starts the output `name` (a file name in the directory): a new temporary file
    // ".<name>.partial-XXXXXX" beside it. Gives nullptr and sets `error` when it cannot
    // be created, or when `name` is a directory or is started twice.
    OutputFile* create(std::string_view name, std::string& error);

    // Closes what is still open and renames every output onto its final name (a symbolic
    // link there is replaced, its target untouched). On failure `error` names the file
    // and the reason; the outputs not renamed yet are removed.
    bool commit(std::string& error);

    // The names started so far, in order, committed or not.
    std::vector<std::string> names() const;
    // True when the output `name` was started.
    bool started(std::string_view name) const;

    // Removes the temporaries that a killed run left in `directory` for the outputs that
    // `is_output` accepts. Call only while the directory is locked.
    static void remove_leftovers(const std::filesystem::path& directory,
                                 const std::function<bool(std::string_view)>& is_output);

  private:
    struct Pending {
        std::string name;
        std::filesystem::path temporary;
        OutputFile file;
        bool renamed = false;  // committed: the temporary is the final file now
    };

    std::filesystem::path directory_;
    std::vector<std::unique_ptr<Pending>> pending_;
};

// An advisory lock on a directory (flock on the directory itself, so that no file is
// created for it), held until destroyed. Exclusive for a run that writes there, shared
// for a reader of what a run wrote.
class DirectoryLock {
  public:
    enum class Kind { exclusive, shared };
    enum class Result { locked, in_use, failed };

    DirectoryLock() = default;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock without waiting: in_use when another process holds it, failed when
    // the directory cannot be opened (see error()).
    Result lock(const std::filesystem::path& directory, Kind kind);
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// The system's text for an errno value.
std::string system_reason(int code);

}  // namespace obs2met
