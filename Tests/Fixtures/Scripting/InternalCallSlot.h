#pragma once
#include <atomic>

// Puts a test function into a binding wrapper's cache slot for the life of the object, so the managed
// side can be checked against an engine that answers what the test needs and counts the calls. The
// slot is restored on exit (to null when it was unresolved: the next call then resolves again).
template <typename Wrapper>
class ScopedInternalCallSlot
{
public:
    explicit ScopedInternalCallSlot(typename Wrapper::Pointer function)
        : m_Saved(Wrapper::slot.exchange(function, std::memory_order_relaxed))
    {
    }
    ~ScopedInternalCallSlot() { Wrapper::slot.store(m_Saved, std::memory_order_relaxed); }
    ScopedInternalCallSlot(const ScopedInternalCallSlot&) = delete;
    ScopedInternalCallSlot& operator=(const ScopedInternalCallSlot&) = delete;

private:
    typename Wrapper::Pointer m_Saved;
};
