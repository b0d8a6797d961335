#pragma once
#include <cstdint>

// The engine-wide word of callback kinds that are currently not allowed. Code that runs inside
// callbacks (physics contacts, destruction) sets bits; message sending and destruction check them.
enum DisallowedCallbackFlags : uint32_t
{
    kDisallowImmediateDestruction = 1, // destroying objects now is refused
    kWarnOnSendMessage = 4,            // SendMessage warns
};

uint32_t GetDisallowedCallbacks();
// Returns the previous word.
uint32_t SetDisallowedCallbacks(uint32_t flags);

// Writes the word it was given back when the scope ends; pair it with SetDisallowedCallbacks:
//   ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kWarnOnSendMessage));
class ScopedGlobalFlagsRestore
{
public:
    explicit ScopedGlobalFlagsRestore(uint32_t savedFlags) : m_SavedFlags(savedFlags) {}
    ~ScopedGlobalFlagsRestore() { SetDisallowedCallbacks(m_SavedFlags); }
    ScopedGlobalFlagsRestore(const ScopedGlobalFlagsRestore&) = delete;
    ScopedGlobalFlagsRestore& operator=(const ScopedGlobalFlagsRestore&) = delete;

private:
    uint32_t m_SavedFlags;
};
