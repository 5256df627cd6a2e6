// Loaded into a program by LD_PRELOAD: the close of each file whose name starts with one
// of the colon-separated starts in $OBS2MET_FAIL_CLOSE closes it, then fails with EIO, as the close
// of a file on a network file system whose server lost the data does. Every other close is the
// system's.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int fclose(std::FILE* file) {
    using Close = int (*)(std::FILE*);
    static const auto system_fclose = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "fclose"));
    bool fail = false;
    const char* starts = std::getenv("OBS2MET_FAIL_CLOSE");
    if (starts != nullptr && *starts != '\0') {
        char link[64];
        char name[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::fileno(file));
        const ssize_t length = ::readlink(link, name, sizeof name - 1);
        if (length > 0) {
            name[length] = '\0';
            const char* slash = std::strrchr(name, '/');
            const char* base = slash != nullptr ? slash + 1 : name;
            for (const char* start = starts; !fail && *start != '\0';) {
                const std::size_t size = std::strcspn(start, ":");
                fail = size > 0 && std::strncmp(base, start, size) == 0;
                start += size;
                if (*start == ':') ++start;
            }
        }
    }
    const int closed = system_fclose(file);
    if (!fail) return closed;
    errno = EIO;
    return EOF;
}
