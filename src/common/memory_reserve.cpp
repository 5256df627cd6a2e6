#include "common/memory_reserve.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "common/characters.hpp"

namespace obs2met {

namespace {

// Enough for the exception, its unwinding and the one line main writes.
constexpr std::size_t kReserveBytes = 64 * 1024;

// The one piece of process-wide state here: a new handler is a plain function, called with
// nothing, so the reserve it frees is where it can find it. Atomic: the importer's threads
// whose allocations fail at once give it back once.
std::atomic<void*> reserve = nullptr;

void give_back_and_throw() {
    std::free(reserve.exchange(nullptr));
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

// Under a limit of the address space (ulimit -v) the stack grows only while the limit
// leaves room for it: once the heap has taken that room, a call deeper than any before (the
// unwinding of the out-of-memory exception, the lazy binding of a library function) dies of
// SIGSEGV. So the stack is grown at the start, before anything is allocated, well past the
// depth a run needs; the kernel keeps it grown.
constexpr std::size_t kStackReserve = 256 * 1024;
constexpr std::size_t kStackPage = 4096;
// What the growth may take beyond the reserve: the rounding of the stack's mapping.
constexpr std::size_t kStackSlack = 64 * 1024;
// What stays touched below the caller's frame when the growth is given back.
constexpr std::size_t kStackKept = 16 * 1024;

// The bytes of address space the process has mapped, from /proc/self/statm (read without
// allocating anything); 0 when it cannot be told.
std::size_t mapped_bytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    std::size_t pages = 0;
    for (ssize_t i = 0; i < got && is_digit(text[i]); ++i)
        pages = pages * 10 + static_cast<std::size_t>(text[i] - '0');
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? pages * static_cast<std::size_t>(page) : 0;
}

// Whether the limit of the address space, if any, leaves room to grow the stack.
bool room_for_stack() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    return mapped_bytes() + kStackReserve + kStackSlack <= limit.rlim_cur;
}

// Touches the stack page by page down to kStackReserve below the caller; gives the lowest
// address written, so that the writes count as used.
[[gnu::noinline]] std::uintptr_t grow_stack() {
    volatile char pages[kStackReserve];
    for (std::size_t at = 0; at < kStackReserve; at += kStackPage) pages[at] = 0;
    return reinterpret_cast<std::uintptr_t>(&pages[0]);
}

// Gives the pages that grow_stack touched back to the system. The stack's mapping keeps its
// size (the kernel never shrinks it), so a deeper call later needs no new address space,
// but the pages no longer count as the program's memory until a call uses them again. The
// release stays a few pages below the caller's frame, clear of the call that makes it; it
// is skipped when the pages are not where the caller's stack is (a sanitizer's frames).
void release_stack(std::uintptr_t lowest) {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (lowest >= frame || frame - lowest > kStackReserve + kStackSlack) return;
    const std::uintptr_t from = (lowest + kStackPage - 1) / kStackPage * kStackPage;
    const std::uintptr_t to = (lowest + kStackReserve) / kStackPage * kStackPage - kStackKept;
    if (to <= from) return;
    static_cast<void>(::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED));
}

}  // namespace

MemoryReserve::MemoryReserve() {
    if (!room_for_stack()) return;  // not held: the program can do nothing
    release_stack(grow_stack());
    reserve = std::malloc(kReserveBytes);
    held_ = reserve.load() != nullptr;
    if (held_) std::set_new_handler(give_back_and_throw);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(nullptr);
    std::free(reserve.exchange(nullptr));
}

}  // namespace obs2met
