// Memory that runs out. A program keeps a little memory aside from its start; when an
// allocation fails, that memory is given back and std::bad_alloc thrown, so that the
// exception itself can be made (the C++ runtime's own pool may be empty when the limit is
// tight), the outputs unwind and remove their temporaries, and main says one line.
#pragma once

namespace obs2met {

class MemoryReserve {
  public:
    // Grows the stack past the depth a run needs (see memory_reserve.cpp), sets the memory
    // aside and installs the handler that gives it back.
    MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;
    // Removes the handler and gives back what is still kept.
    ~MemoryReserve();

    // False when not even the reserve, or the room to grow the stack, could be had: the
    // program can do nothing.
    bool held() const { return held_; }

  private:
    bool held_ = false;
};

}  // namespace obs2met
