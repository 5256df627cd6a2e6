// The input-output floor of a converter run: reads the observation file and writes files of
// the sizes the run wrote (each created, filled 64 KiB at a time and renamed), doing no
// other work. Its CPU time is what reading and writing those bytes costs at the least.
//
//   io_floor [--lines] INPUT NAME=BYTES...
//
// The input is read 64 KiB at a time, as the converter reads it, every byte looked at once
// (a vectorised count of line ends: the least a reader can do). With --lines it is read a
// line at a time through C stdio (fgets), as the plainest line-by-line reader of the file
// would read it; the files are written the same way in both.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kBlock = 1 << 16;

// The line ends of the input, read in blocks; -1 when it cannot be read.
long long count_in_blocks(const char* name, std::array<char, kBlock>& block) {
    const int in = ::open(name, O_RDONLY);
    if (in < 0) return -1;
    long long lines = 0;
    for (ssize_t n; (n = ::read(in, block.data(), block.size())) > 0;) {
        for (ssize_t i = 0; i < n; ++i) lines += block[static_cast<std::size_t>(i)] == '\n';
    }
    ::close(in);
    return lines;
}

// The lines of the input, read one at a time; -1 when it cannot be read.
long long count_lines(const char* name) {
    std::FILE* in = std::fopen(name, "r");
    if (in == nullptr) return -1;
    std::array<char, 4096> line;
    long long lines = 0;
    while (std::fgets(line.data(), static_cast<int>(line.size()), in) != nullptr) {
        lines += std::strchr(line.data(), '\n') != nullptr;
    }
    std::fclose(in);
    return lines;
}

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
    const bool by_lines = argc > 1 && std::strcmp(argv[1], "--lines") == 0;
    const int first = by_lines ? 2 : 1;
    if (argc <= first) {
        std::fputs("usage: io_floor [--lines] INPUT NAME=BYTES...\n", stderr);
        return 2;
    }
    static std::array<char, kBlock> block;
    const long long lines =
        by_lines ? count_lines(argv[first]) : count_in_blocks(argv[first], block);
    if (lines < 0) return 1;
    block.fill(' ');
    for (int i = first + 1; i < argc; ++i) {
        const std::string item = argv[i];
        const std::size_t equals = item.rfind('=');
        if (equals == std::string::npos) return 2;
        if (!write_file(item.substr(0, equals),
                        std::strtoull(item.c_str() + equals + 1, nullptr, 10), block))
            return 1;
    }
    return lines == 0 ? 3 : 0;
}
