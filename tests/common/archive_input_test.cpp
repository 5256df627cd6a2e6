// An archive's bytes, plain or gzip-compressed (one member or several), are the same
// however they are asked for: a character at a time, or in requests of any size that the
// decoder or the file fills straight, with a gzip archive decoded ahead on a second thread
// or not; a cut gzip archive is an error either way.
#include "common/archive_input.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <support/temp_dir.hpp>

namespace obs2met {
namespace {

using testing::TempDir;

// Members of a gzip file, one after another, as `cat a.gz b.gz` gives.
std::string gzip_members(const std::vector<std::string>& members) {
    std::string file;
    for (const std::string& member : members) {
        z_stream stream{};
        EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::string out(deflateBound(&stream, static_cast<uLong>(member.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
        stream.avail_in = static_cast<uInt>(member.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        out.resize(out.size() - stream.avail_out);
        deflateEnd(&stream);
        file += out;
    }
    return file;
}

// The archive read in requests of `piece` characters (0: a character at a time), a first
// look at its next character now and then; what read_all gives, and whether it closes
// without an error.
struct Read {
    std::string bytes;
    bool closed = false;
};

Read read_all(const std::string& path, std::size_t piece, std::mt19937& random, bool ahead) {
    ArchiveInput input;
    EXPECT_TRUE(input.open(path));
    if (ahead) input.allow_reading_ahead();
    Read read;
    std::vector<char> buffer(piece == 0 ? 1 : piece);
    for (;;) {
        if (random() % 4 == 0 && input.sgetc() == std::char_traits<char>::eof()) break;
        if (piece == 0) {
            const int c = input.sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            read.bytes += static_cast<char>(c);
            continue;
        }
        const std::streamsize n = input.sgetn(buffer.data(), static_cast<std::streamsize>(piece));
        if (n <= 0) break;
        read.bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    read.closed = input.close();
    return read;
}

TEST(ArchiveInput, TheSameBytesWhateverTheRequests) {
    const TempDir dir;
    std::mt19937 random(32);
    std::string text;
    while (text.size() < 300000) text += std::to_string(random()) + (random() % 9 ? " " : "\n");
    dir.write("plain.txt", text);
    dir.write("one.gz", gzip_members({text}));
    dir.write("three.gz",
              gzip_members({text.substr(0, 1), text.substr(1, 100000), text.substr(100001)}));
    dir.write("empty.txt", "");
    dir.write("one-byte.txt", "\x1f");  // the first byte of a gzip file, and no second
    for (const bool ahead : {false, true}) {
        for (const std::size_t piece :
             std::initializer_list<std::size_t>{0, 1, 7, 4095, 4096, 65536, 65537, 400000}) {
            for (const char* name : {"plain.txt", "one.gz", "three.gz"}) {
                SCOPED_TRACE(std::string(name) + " in pieces of " + std::to_string(piece) +
                             (ahead ? ", read ahead" : ""));
                const Read read = read_all((dir / name).string(), piece, random, ahead);
                EXPECT_TRUE(read.closed);
                ASSERT_EQ(read.bytes.size(), text.size());
                EXPECT_TRUE(read.bytes == text);
            }
            EXPECT_EQ(read_all((dir / "empty.txt").string(), piece, random, ahead).bytes, "");
            EXPECT_EQ(read_all((dir / "one-byte.txt").string(), piece, random, ahead).bytes,
                      "\x1f");
        }
    }
    // Closed before the end: the thread that reads ahead stops.
    for (int i = 0; i < 20; ++i) {
        ArchiveInput input;
        ASSERT_TRUE(input.open((dir / "three.gz").string()));
        input.allow_reading_ahead();
        std::vector<char> buffer(1000);
        EXPECT_EQ(input.sgetn(buffer.data(), 1000), 1000);
        EXPECT_TRUE(input.close());
    }
}

TEST(ArchiveInput, ACutGzipArchiveIsAnError) {
    const TempDir dir;
    const std::string whole = gzip_members({std::string(100000, 'x') + "\n"});
    dir.write("cut.gz", whole.substr(0, whole.size() - 30));
    for (const std::size_t piece : std::initializer_list<std::size_t>{0, 65536, 1, 70001}) {
        ArchiveInput input;
        ASSERT_TRUE(input.open((dir / "cut.gz").string()));
        if (piece % 2 != 0) input.allow_reading_ahead();  // 1 and 70001
        std::vector<char> buffer(piece == 0 ? 1 : piece);
        while (piece == 0 ? input.sbumpc() != std::char_traits<char>::eof()
                          : input.sgetn(buffer.data(), static_cast<std::streamsize>(piece)) > 0) {
        }
        EXPECT_FALSE(input.close());
        EXPECT_EQ(input.error(), "the gzip data is cut short");
    }
}

}  // namespace
}  // namespace obs2met
