// The bytes of one archive: a file or standard input, plain or gzip-compressed (told by
// its first two bytes, whatever its name; the members of a multi-member file are read in
// turn). The file is the shared layer's input file: a named archive must be a regular
// file or a stream (a FIFO is waited on), anything else is refused at once. zlib is loaded
// when the first gzip stream is met, so that a program that reads only plain files (the
// converter without soundings) never maps it.
#pragma once

#include <zlib.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

#include "common/files.hpp"

namespace obs2met {

class ArchiveInput final : public std::streambuf {
  public:
    ArchiveInput();
    ArchiveInput(const ArchiveInput&) = delete;
    ArchiveInput& operator=(const ArchiveInput&) = delete;
    ~ArchiveInput() override;

    // Opens a named archive, a regular file or a stream (or only a regular file); false with
    // error() set.
    bool open(const std::filesystem::path& path,
              InputFile::Accept accept = InputFile::Accept::regular_file_or_stream);
    // Reads standard input (not closed).
    void use_standard_input();
    // Lets a named gzip-compressed regular file be decoded ahead by a second thread (from
    // its first read on): the next chunks decoded while the caller works on the one it
    // holds, at the cost of their memory (kAheadChunks x kChunkSize).
    void allow_reading_ahead() { ahead_allowed_ = true; }
    // Closes the archive; false when reading failed earlier or the close failed.
    bool close();
    // The reason of the first failure, empty while there was none.
    const std::string& error() const { return error_; }

  protected:
    int_type underflow() override;
    // A request is filled straight from the decoder or the file after what the get area
    // holds: the bytes of a plain archive are copied once on their way to the caller.
    std::streamsize xsgetn(char* s, std::streamsize n) override;

  private:
    enum class Mode { undecided, plain, gzip };

    // Reading ahead, for a named gzip-compressed regular file (its reads never wait for a
    // writer): a second thread decodes the next chunks while the caller works on the one it
    // holds.
    static constexpr std::size_t kAheadChunks = 3;
    static constexpr std::size_t kChunkSize = std::size_t{1} << 18;
    struct Ahead {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable changed;
        std::array<std::unique_ptr<char[]>, kAheadChunks> chunks;
        std::array<std::size_t, kAheadChunks> sizes{};
        std::size_t filled = 0;    // chunks the thread has given
        std::size_t taken = 0;     // chunks the caller has taken, the last one its get area
        std::size_t released = 0;  // chunks the caller is done with
        bool ended = false;        // the thread has given its last chunk
        bool stop = false;         // the caller closes the archive
    };
    // Starts reading ahead at the first read of a named gzip-compressed regular file when
    // it is allowed; true while it reads ahead.
    bool reading_ahead();
    // The thread's loop: chunks filled in turn until the archive ends or the caller stops.
    void read_ahead();
    // The caller's next chunk as the get area; false at the end of the archive.
    bool next_chunk();
    void stop_reading_ahead();

    // Raw bytes into raw_; false at the end of the file or on an error.
    bool read_raw();
    bool decide();
    bool load_zlib();
    // The archive's next bytes into [out, out + size), decoded or as read; 0 at its end or
    // on an error.
    std::size_t read_into(char* out, std::size_t size);
    std::size_t read_plain(char* out, std::size_t size);
    std::size_t inflate_into(char* out, std::size_t size);

    // The zlib functions used, from the library loaded by load_zlib.
    struct Zlib {
        int (*inflate_init)(z_streamp, int, const char*, int) = nullptr;
        int (*inflate)(z_streamp, int) = nullptr;
        int (*inflate_end)(z_streamp) = nullptr;
        int (*inflate_reset)(z_streamp) = nullptr;
    };

    std::unique_ptr<Ahead> ahead_;  // while reading ahead
    bool ahead_allowed_ = false;
    bool ahead_decided_ = false;

    InputFile file_;
    bool open_ = false;
    Mode mode_ = Mode::undecided;
    bool raw_end_ = false;
    bool stream_started_ = false;
    bool member_ended_ = false;
    void* zlib_library_ = nullptr;  // the handle of the loaded library
    Zlib zlib_;
    z_stream stream_{};
    std::string error_;
    std::array<char, 1 << 16> raw_{};
    std::size_t raw_begin_ = 0;
    std::size_t raw_end_at_ = 0;
    std::array<char, 1 << 16> out_{};
};

}  // namespace obs2met
