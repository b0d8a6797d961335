#include "Runtime/BaseClasses/DisallowedCallbacks.h"

namespace
{
// Main-thread state like the rest of the object model: no atomics.
uint32_t s_DisallowedCallbacks = 0;
} // namespace

uint32_t GetDisallowedCallbacks()
{
    return s_DisallowedCallbacks;
}

uint32_t SetDisallowedCallbacks(uint32_t flags)
{
    const uint32_t previous = s_DisallowedCallbacks;
    s_DisallowedCallbacks = flags;
    return previous;
}
