// Where an import writes its observation file.
//
// A regular file (or a symbolic link, which is replaced, its target left alone), or a
// name that does not exist yet, is written under a temporary name in the same directory
// and renamed onto the name once complete. The temporary is
//   .obs2met-import-HHHHHHHH-XXXXXX
// HHHHHHHH a hash of the final file name, XXXXXX unique; the import holds an exclusive
// lock (flock) on it while it runs. An import removes the temporaries of its name that
// no running import holds: those of an import that was killed.
//
// Any other file (a FIFO, a character device such as /dev/null), whatever its directory,
// is written in place, streamed, as sort -o and cp do; so is a name of one of the
// process's descriptors (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), written as
// that descriptor.
#pragma once

#include <filesystem>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include <common/files.hpp>

namespace obs2met::import {

// The entries of directories that are named as imports' temporaries are, each directory
// read once: a run that writes one file per station looks there for leftovers without
// reading the directory again for every station, and never takes a temporary of its own,
// made after the listing, for one.
class TemporaryListing {
  public:
    const std::vector<std::string>& of(const std::filesystem::path& directory);

  private:
    std::map<std::filesystem::path, std::vector<std::string>> listed_;
};

class ImportOutput {
  public:
    ImportOutput() = default;
    ImportOutput(const ImportOutput&) = delete;
    ImportOutput& operator=(const ImportOutput&) = delete;
    // Removes the temporary when not committed.
    ~ImportOutput();

    // Starts the output `path`; false with `reason` set to the system's. `removed` gets
    // the temporaries of killed imports of that name that were removed: looked for in
    // `listing` when given, else in the directory as it is now.
    bool start(const std::filesystem::path& path, std::vector<std::string>& removed,
               std::string& reason, TemporaryListing* listing = nullptr);
    // The stream to write to (after start).
    std::streambuf* buffer() { return &file_; }
    // Whether a closed temporary stays locked until its commit: on a second descriptor, so
    // that no other import takes it for a leftover; or not, for one of as many outputs as
    // there are stations, whose descriptors would outrun the process's limit (an import of
    // the same names at the same time may then remove it, and its commit fails).
    enum class Hold { until_commit, released };
    // Writes out what is buffered and closes the file; false with the reason of the first
    // write or of the close that failed. A temporary stays held as `hold` says until
    // commit renames it or the output is dropped.
    bool close(std::string& reason, Hold hold = Hold::until_commit);
    // Closes the file when not done yet and, only once it is closed, renames a temporary
    // onto its name; false with the reason, the earlier file then as it was.
    bool commit(std::string& reason);
    bool in_place() const { return in_place_; }

    // The prefix of the temporaries of a final file name: ".obs2met-import-HHHHHHHH-".
    static std::string temporary_prefix(std::string_view file_name);

  private:
    bool open_in_place(const std::filesystem::path& path, std::string& reason);
    bool create_temporary(std::vector<std::string>& removed, std::string& reason,
                          TemporaryListing* listing);

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    OutputFile file_;
    int hold_ = -1;  // a descriptor of the closed temporary that keeps its lock
    bool closed_ = false;
    bool in_place_ = false;
    bool committed_ = false;
};

}  // namespace obs2met::import
