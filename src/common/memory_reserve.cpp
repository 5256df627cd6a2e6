#include "common/memory_reserve.hpp"

#include <cstdlib>
#include <new>

namespace obs2met {

namespace {

// Enough for the exception, its unwinding and the one line main writes.
constexpr std::size_t kReserveBytes = 64 * 1024;

// The one piece of process-wide state here: a new handler is a plain function, called with
// nothing, so the reserve it frees is where it can find it.
void* reserve = nullptr;

void give_back_and_throw() {
    std::free(reserve);
    reserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

MemoryReserve::MemoryReserve() {
    reserve = std::malloc(kReserveBytes);
    held_ = reserve != nullptr;
    if (held_) std::set_new_handler(give_back_and_throw);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(nullptr);
    std::free(reserve);
    reserve = nullptr;
}

}  // namespace obs2met
