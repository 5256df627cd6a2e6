// SHA-256 (FIPS 180-4), for the checksums of the files a report reads: a reviewer can tell
// that the page describes exactly the files in hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace obs2met::report {

class Sha256 {
  public:
    // How the blocks are compressed: with the processor's SHA instructions where it has
    // them (x86-64), else as written here; or as written here whatever the processor.
    enum class Compression { fastest, portable };

    explicit Sha256(Compression compression = Compression::fastest);
    // Adds bytes to the message.
    void add(std::string_view bytes);
    // The digest of the message so far, as 64 lower-case hexadecimal digits; the object is
    // then spent.
    std::string hex_digest();

  private:
    void compress(const unsigned char* block);
    void compress_portably(const unsigned char* block);

    bool hardware_ = false;  // the SHA instructions compress the blocks
    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    std::size_t used_ = 0;            // bytes in block_
    std::uint64_t message_bits_ = 0;  // length of the message so far
};

}  // namespace obs2met::report
