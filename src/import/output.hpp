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
#include <streambuf>
#include <string>
#include <vector>

#include "common/files.hpp"

namespace obs2met::import {

class ImportOutput {
  public:
    ImportOutput() = default;
    ImportOutput(const ImportOutput&) = delete;
    ImportOutput& operator=(const ImportOutput&) = delete;
    // Removes the temporary when not committed.
    ~ImportOutput();

    // Starts the output `path`; false with the system's reason in `error`. `removed` gets
    // the temporaries of killed imports of that name that were removed.
    bool start(const std::filesystem::path& path, std::vector<std::string>& removed,
               std::string& error);
    // The stream to write to (after start).
    std::streambuf* buffer() { return &file_; }
    // Writes out what is buffered and closes the file; false with the reason of the first
    // write or of the close that failed. A temporary stays held (its lock kept on a second
    // descriptor) until commit renames it or the output is dropped.
    bool close(std::string& error);
    // Closes the file when not done yet and, only once it is closed, renames a temporary
    // onto its name; false with the reason, the earlier file then as it was.
    bool commit(std::string& error);
    bool in_place() const { return in_place_; }

    // The prefix of the temporaries of a final file name: ".obs2met-import-HHHHHHHH-".
    static std::string temporary_prefix(std::string_view file_name);

  private:
    bool open_in_place(const std::filesystem::path& path, std::string& error);
    bool create_temporary(std::vector<std::string>& removed, std::string& error);

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    OutputFile file_;
    int hold_ = -1;  // a descriptor of the closed temporary that keeps its lock
    bool closed_ = false;
    bool in_place_ = false;
    bool committed_ = false;
};

}  // namespace obs2met::import
