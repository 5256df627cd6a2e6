// The run's sequential text files. Each is a stream buffer over a C file that remembers
// the first system error it met (open, read, write or close), so that the driver can
// name the file and the reason, and a failed write is never taken for success.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <streambuf>
#include <string>

namespace obs2met {

class InputFile final : public std::streambuf {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // Opens an existing file for reading; false when it cannot be opened (see error()).
    bool open(const std::filesystem::path& path);
    // Closes the file; false when the close failed.
    bool close();
    // The system's reason for the first failure, empty while there was none.
    const std::string& error() const { return error_; }

  protected:
    int_type underflow() override;

  private:
    std::FILE* file_ = nullptr;
    std::string error_;
    std::array<char, 1 << 16> buffer_{};
};

class OutputFile final : public std::streambuf {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;

    // Creates the file, or replaces it; false when it cannot be created (see error()).
    bool open(const std::filesystem::path& path);
    // Writes out what is buffered and closes the file; false when a write or the close
    // failed, now or earlier.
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

    std::FILE* file_ = nullptr;
    std::string error_;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace obs2met
