// The input-output floor of a converter run: reads the observation file 64 KiB at a time,
// as the converter does, and writes files of the sizes the run wrote (each created, filled
// 64 KiB at a time and renamed), doing no other work. Its CPU time is what reading and
// writing those bytes costs at the least.
//
//   io_floor INPUT NAME=BYTES...
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kBlock = 1 << 16;

bool write_file(const std::string& name, std::size_t bytes, const std::array<char, kBlock>& block) {
    const std::string temporary = "." + name + ".floor";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    while (bytes > 0) {
        const std::size_t n = bytes < kBlock ? bytes : kBlock;
        if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) return false;
        bytes -= n;
    }
    return ::close(fd) == 0 && std::rename(temporary.c_str(), name.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: io_floor INPUT NAME=BYTES...\n", stderr);
        return 2;
    }
    static std::array<char, kBlock> block;
    const int in = ::open(argv[1], O_RDONLY);
    if (in < 0) return 1;
    std::size_t sum = 0;  // the bytes are looked at once, as a reader must
    for (ssize_t n; (n = ::read(in, block.data(), block.size())) > 0;) {
        for (ssize_t i = 0; i < n; ++i) sum += static_cast<unsigned char>(block[i]) == '\n';
    }
    ::close(in);
    block.fill(' ');
    for (int i = 2; i < argc; ++i) {
        const std::string item = argv[i];
        const std::size_t equals = item.rfind('=');
        if (equals == std::string::npos) return 2;
        if (!write_file(item.substr(0, equals),
                        std::strtoull(item.c_str() + equals + 1, nullptr, 10), block))
            return 1;
    }
    return sum == 0 ? 3 : 0;
}
