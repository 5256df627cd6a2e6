// SHA-256 against the test vectors published with FIPS 180-4 (NIST's examples of the
// algorithm) and the one-million-'a' message, fed in one piece and in pieces that cross
// the 64-byte blocks; compressed by the processor's SHA instructions (where it has them)
// and as written, alike.
#include "report/sha256.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace obs2met::report {
namespace {

TEST(Sha256, PublishedTestVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 whole;
        whole.add(c.message);
        EXPECT_EQ(whole.hex_digest(), c.digest) << c.message.substr(0, 60);
        // In pieces of 1, 2, .. 70 bytes: the blocks fill across the calls.
        Sha256 pieces;
        std::size_t at = 0;
        for (std::size_t size = 1; at < c.message.size(); size = size % 70 + 1) {
            pieces.add(std::string_view(c.message).substr(at, size));
            at += size;
        }
        EXPECT_EQ(pieces.hex_digest(), c.digest) << c.message.substr(0, 60);
    }
}

TEST(Sha256, MessagesAtTheEdgesOfThePadding) {
    // 55 bytes leave room for the length in the last block, 56 do not; 64 fill a block.
    // The digests as coreutils' sha256sum gives them.
    struct Case {
        std::size_t length;
        const char* digest;
    };
    const Case cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) {
        Sha256 sha;
        sha.add(std::string(c.length, 'a'));
        EXPECT_EQ(sha.hex_digest(), c.digest) << c.length;
    }
}

TEST(Sha256, TheProcessorsInstructionsGiveTheWrittenCompression) {
    std::mt19937 random(32);
    for (int n = 0; n < 300; ++n) {
        std::string message(static_cast<std::size_t>(random() % 2000), '\0');
        for (char& c : message) c = static_cast<char>(random());
        Sha256 fastest;
        Sha256 portable(Sha256::Compression::portable);
        fastest.add(message);
        portable.add(message);
        ASSERT_EQ(fastest.hex_digest(), portable.hex_digest()) << message.size();
    }
    Sha256 portable(Sha256::Compression::portable);
    portable.add("abc");
    EXPECT_EQ(portable.hex_digest(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace obs2met::report
