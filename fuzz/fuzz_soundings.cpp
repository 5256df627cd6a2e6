// libFuzzer target: arbitrary bytes read as the station file of an upper-air station, as
// obs2met --soundings reads it (the bytes written to a file, read plain or gzip), for the
// morning soundings of 00 UTC at UTC+1; then the mixing height of a few surface
// temperatures on every profile kept.
//
// Besides crashes and sanitizer reports it traps when what is kept breaks its promises: a
// failure without a reason or a reason without the file's name, mornings out of day order
// or two on one day, a profile of fewer than two levels or with pressures that do not fall,
// a profile reaching past the levels kept, or a mixing height outside 50..4000 m.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <soundings/igra.hpp>
#include <soundings/profile.hpp>

namespace {

using namespace obs2met;

void check(bool holds) {
    if (!holds) std::abort();
}

void check_profile(const SoundingArchive& archive, const MorningSounding& morning) {
    check(morning.count >= 2);
    check(morning.block < archive.levels.size());
    check(static_cast<std::size_t>(morning.first) + morning.count <=
          archive.levels[morning.block].size());
    const auto levels = archive.profile(morning);
    for (std::size_t k = 1; k < levels.size(); ++k)
        check(levels[k].pressure < levels[k - 1].pressure && levels[k].pressure > 0);
    for (const int tenths : {-600, levels[0].temperature, levels[0].temperature + 1, 150, 450}) {
        const std::optional<int> height = mixing_height(levels, tenths);
        if (height) check(*height >= 50 && *height <= 4000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char path[] = "/tmp/fuzz-soundings-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (written) {
        SoundingArchive archive;
        std::string reason;
        const bool read = read_soundings(path, "input.txt", 0, 60, archive, reason);
        if (!read) {
            check(!reason.empty());
            check(reason.find("input.txt") != std::string::npos);
        } else {
            check(!archive.mornings.empty() && archive.station.size() == 11);
            for (std::size_t i = 0; i < archive.mornings.size(); ++i) {
                if (i > 0) check(archive.mornings[i].local_day > archive.mornings[i - 1].local_day);
                check_profile(archive, archive.mornings[i]);
            }
        }
    }
    ::unlink(path);
    return 0;
}
