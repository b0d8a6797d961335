#include "Runtime/BaseClasses/ComponentListChanges.h"
#include <atomic>

namespace
{
// Relaxed: a reader on the main thread compares it with its own last reading; objects made on a
// loading thread are not found on the main thread before the hand-over that publishes them.
std::atomic<uint64_t> s_ComponentListChanges{0};
} // namespace

uint64_t GetComponentListChangeCount()
{
    return s_ComponentListChanges.load(std::memory_order_relaxed);
}

void NoteComponentListChange()
{
    s_ComponentListChanges.fetch_add(1, std::memory_order_relaxed);
}
