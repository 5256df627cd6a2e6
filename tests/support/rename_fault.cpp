// Loaded into a program by LD_PRELOAD: the rename onto each name whose last component
// starts with one of the colon-separated starts in $OBS2MET_FAIL_RENAME fails with EIO,
// touching nothing, as a rename on a failing disk does. Every other rename is the system's.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto system_rename = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const char* starts = std::getenv("OBS2MET_FAIL_RENAME");
    const char* slash = std::strrchr(to, '/');
    const char* base = slash != nullptr ? slash + 1 : to;
    for (const char* start = starts; start != nullptr && *start != '\0';) {
        const std::size_t size = std::strcspn(start, ":");
        if (size > 0 && std::strncmp(base, start, size) == 0) {
            errno = EIO;
            return -1;
        }
        start += size;
        if (*start == ':') ++start;
    }
    return system_rename(from, to);
}
