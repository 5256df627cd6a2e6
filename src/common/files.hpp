// The programs' sequential files. Each is a stream buffer over a C file that remembers
// the first system error it met (open, read, write or close), so that a caller can name
// the file and the reason, and a failed write is never taken for success.
//
// Outputs are never written under their final names: an OutputSet creates each one under
// a short temporary name of its own in the same directory, and renames the whole set onto
// the final names when the run has succeeded. A run that fails leaves the earlier files as
// they were. The commit of a set of several files is recorded first (a commit record, see
// OutputSet::commit), so that a commit cut short by a kill is finished by the next program
// that finds the record: every file of the set is then the earlier run's or the new run's,
// all from one.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace obs2met {

// Which file a name reaches: its device and inode, whatever name or link leads there.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the entry `path` itself (a symbolic link is not followed); nothing when
// there is no such entry.
std::optional<FileIdentity> entry_identity(const std::filesystem::path& path);
// The identity of the file `path` reaches, through a symbolic link; nothing when none.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

// The identity of the regular file that `path` reaches (symbolic links followed), or of
// the one open as descriptor `descriptor`; nothing when there is none, or it is no regular
// file (a device, a FIFO: writing one replaces nothing).
std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path);
std::optional<FileIdentity> regular_file_identity(int descriptor);

class InputFile final : public std::streambuf {
  public:
    // What may be read: a regular file only, or also a pipe (a FIFO, a socket) read as a
    // stream.
    enum class Accept { regular_file, regular_file_or_stream };

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // Opens an existing file for reading, without ever waiting for a writer at a FIFO;
    // false when it cannot be opened or is of a kind `accept` refuses (a device, a FIFO
    // where a regular file is wanted; see error()). A directory opens and fails to read. A FIFO
    // that is accepted is then opened again for reading as a stream, which waits for its writer.
    bool open(const std::filesystem::path& path, Accept accept = Accept::regular_file);
    // The file that is open (of standard input too); nothing when none is.
    std::optional<FileIdentity> identity() const;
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
    // Writes to the open descriptor `fd` (a file created or opened by the caller), which
    // close() closes; false when it cannot (see error()), `fd` then closed.
    bool adopt(int fd);
    // Writes standard output instead of a file (it is flushed, not closed, by close()).
    void use_standard_output();
    // Writes out what is buffered and closes the file, releasing its buffer; false when a
    // write or the close failed, now or earlier.
    bool close();
    bool is_open() const { return file_ != nullptr; }
    // Locks the open file (flock, without waiting) and gives a second descriptor of it
    // that keeps the lock once the file is closed; -1 when that fails.
    int hold_lock();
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
    bool owned_ = true;
    std::string error_;
    std::unique_ptr<char[]> buffer_;  // while the file is open: released when it is closed
};

// Whether `name` is no longer than the names of `directory` may be (pathconf); false with
// the reason.
bool name_fits(const std::filesystem::path& directory, std::string_view name, std::string& reason);

// Whether `name` may be an output in `directory`: a name no longer than the directory's
// names may be (pathconf), not of the reserved form of temporaries and commit records, and
// no directory there; false with the reason.
bool output_name_allowed(const std::filesystem::path& directory, std::string_view name,
                         std::string& reason);

// What a commit record asks: temporaries to rename onto their names, in order, and names to
// remove.
struct RecordedCommit {
    std::vector<std::pair<std::string, std::string>> puts;  // temporary, final name
    std::vector<std::string> removals;
};

// The first final name or name to remove of `commit` that `member` refuses; nothing when
// it takes them all.
std::optional<std::string> first_refused(const RecordedCommit& commit,
                                         const std::function<bool(std::string_view)>& member);

// Of a commit record found in a directory: the first name it holds that its reader may
// not act on, or nothing when it may act on every one.
using RecordCheck = std::function<std::optional<std::string>(const RecordedCommit& commit)>;

// The outputs of one run in one directory, committed together.
class OutputSet {
  public:
    explicit OutputSet(std::filesystem::path directory);
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    // Removes every temporary file that was not committed.
    ~OutputSet();

    // Starts the output `name` (a file name in the directory): a new temporary file
    // ".obs2met-XXXXXX" beside it, locked (flock) while this set holds it. Gives nullptr
    // and sets `reason` when it cannot be created, when `name` is started twice or is no
    // name output_name_allowed takes.
    OutputFile* create(std::string_view name, std::string& reason);

    // Asks that the file `name` of the directory be removed by the commit (a file of an
    // earlier run that this one replaces by nothing). A directory there is left alone.
    void remove_on_commit(std::string name);

    // Closes what is still open, checks every name once more with output_name_allowed
    // (a directory made there meanwhile) and, when the set holds more than one change,
    // writes the commit record (see commit); false with `reason` naming the file that
    // failed. After
    // it only renames and removals are left to commit; a set dropped before its commit
    // removes the record with its outputs. Called by commit when not called before.
    bool prepare(std::string& reason);

    // Prepares the set when not done yet, then puts it in place: renames every output onto its
    // final name (a symbolic link there is replaced, its target untouched), removes the
    // names asked for, and deletes the record. On failure `reason` names the file and the
    // reason; before any rename the outputs are removed, after one the record and the
    // outputs it names are kept for the next program to finish the commit.
    //
    // The commit record is the hidden file ".obs2met-commit-XXXXXX" in the directory,
    // written under a temporary name and renamed, so that it is whole or absent, and
    // locked (flock) by its writer until it is deleted. It is text, one line each:
    //     obs2met commit record
    //     put TEMPORARY NAME        (once per output, in commit order)
    //     remove NAME               (once per name to remove)
    //     end
    bool commit(std::string& reason);

    // The names started so far, in order, committed or not.
    std::vector<std::string> names() const;
    // True when the output `name` was started.
    bool started(std::string_view name) const;
    // The names the commit has removed (of those asked for, the ones that were there).
    const std::vector<std::string>& removed() const { return removed_; }

    // Finishes the commits that the records in `directory` describe and that no live
    // process holds (a record held is waited for up to half a second, the time a commit
    // takes many times over): renames the temporaries still there onto their names and removes the
    // names to remove, then deletes the record. A record that names anything `check`
    // refuses is not acted on at all. Gives one line per record finished (what was put in
    // place and removed) in `done`; false with `reason` naming the record and the reason
    // when one cannot be read, is refused or cannot be finished (it is kept; when it never
    // can be, `reason` says what to remove). A record is refused too when a temporary it
    // names is there but no regular file (a directory, a link): no program makes one. Call
    // while the directory is locked, before anything else is read or written there.
    static bool finish_interrupted_commits(const std::filesystem::path& directory,
                                           const RecordCheck& check, std::vector<std::string>& done,
                                           std::string& reason);

    // Removes the temporaries that a killed program left in `directory`: those that no
    // live process holds and no commit record names (a record that could not be finished
    // keeps its files), never one of the files `spared` (an input that happens to be named
    // like a temporary). Call only while the directory is locked exclusively, after
    // finish_interrupted_commits.
    static void remove_leftovers(const std::filesystem::path& directory,
                                 const std::vector<FileIdentity>& spared);

  private:
    struct Pending {
        std::string name;
        std::filesystem::path temporary;
        OutputFile file;
        int hold = -1;         // a descriptor of the temporary holding its lock
        bool renamed = false;  // committed: the temporary is the final file now
        bool kept = false;     // named by a commit record that was kept
        ~Pending();
    };

    bool write_record(std::string& reason);

    std::filesystem::path directory_;
    bool prepared_ = false;
    bool recorded_ = false;  // the commit record is written
    int record_fd_ = -1;     // holds the record's lock
    std::filesystem::path record_;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::string> to_remove_;
    std::vector<std::string> removed_;
};

// An advisory lock on a directory (flock on the directory itself, so that no file is
// created for it), held until destroyed. Exclusive for a run that writes there, shared
// for a reader of what a run wrote.
class DirectoryLock {
  public:
    enum class Kind { exclusive, shared };
    // How a program words a lock it cannot take: "cannot open <directory> DIR: <reason>"
    // when the directory cannot be opened, "<directory> DIR is in use by <holders>" when
    // another process holds the lock (by <readers> when an exclusive lock is wanted and the
    // others hold it shared), "cannot lock <directory> DIR: <reason>" otherwise.
    struct Wording {
        std::string_view directory;  // "the directory"
        std::string_view holders;    // "another run of obs2met"
        std::string_view readers;    // "obs2met-report, which is reading the run's files"
    };

    DirectoryLock() = default;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock without waiting; false with `reason` worded as `wording` says when
    // another process holds it or the directory cannot be opened.
    bool lock(const std::filesystem::path& directory, Kind kind, const Wording& wording,
              std::string& reason);

  private:
    int fd_ = -1;
};

// The system's text for an errno value.
std::string system_reason(int code);

// The end of a temporary file's name: six letters and digits, the one part of the names of
// every program's temporaries.
inline constexpr std::size_t kTemporarySuffixLength = 6;
// A new end for a temporary's name, different from run to run and from `attempt` to
// attempt.
std::string temporary_suffix(unsigned attempt);
// True when `entry` is `prefix` and such an end.
bool has_temporary_suffix(std::string_view entry, std::string_view prefix);

}  // namespace obs2met
