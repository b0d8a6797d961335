#include "Runtime/Utilities/CallbackArray.h"
#include <thread>
#include "Runtime/Logging/LogAssert.h"

void CallbackArrayBase::RegisterEntry(AnyFunction function, void* userData, bool hasUserData)
{
    // Removals made under running passes leave cleared slots; take them back before appending.
    if (m_State.load(std::memory_order_relaxed) & kDirty)
        Compact();
    LockWriter();
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    if (count >= kMaxCallback)
    {
        UnlockWriter();
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", "", 191,
                          kLogModeError | kLogModeFatal);
        return;
    }
    Entry& entry = m_Entries[count];
    entry.userData = userData;
    entry.hasUserData = hasUserData;
    entry.function.store(function, std::memory_order_relaxed);
    // Passes read the count with acquire: they never see the slot before it is complete.
    m_Count.store(count + 1, std::memory_order_release);
    UnlockWriter();
}

void CallbackArrayBase::UnregisterEntry(AnyFunction function, void* userData)
{
    // A cleared slot keeps its user data until compaction: a null function would match it.
    if (function == nullptr)
        return;
    LockWriter();
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    uint32_t i = 0;
    while (i < count &&
           (m_Entries[i].function.load(std::memory_order_relaxed) != function || m_Entries[i].userData != userData))
        ++i;
    if (i == count)
    {
        UnlockWriter();
        return;
    }
    // Cleared in place: passes, here or on other threads, may be indexing the slots.
    m_Entries[i].function.store(nullptr, std::memory_order_seq_cst);
    m_State.fetch_or(kDirty, std::memory_order_seq_cst);
    UnlockWriter();
    WaitForOtherPasses();
    Compact();
}

bool CallbackArrayBase::IsRegisteredEntry(AnyFunction function, void* userData) const
{
    if (function == nullptr)
        return false;
    LockWriter();
    bool found = false;
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < count && !found; ++i)
        found = m_Entries[i].function.load(std::memory_order_relaxed) == function && m_Entries[i].userData == userData;
    UnlockWriter();
    return found;
}

// Counted on the given side while a compaction runs: take the count back, wait, count again.
uint32_t CallbackArrayBase::HoldOffCompaction(uint32_t side)
{
    for (;;)
    {
        m_Passes[side].fetch_sub(1, std::memory_order_seq_cst);
        while (m_State.load(std::memory_order_acquire) & kCompacting)
            std::this_thread::yield();
        side = m_State.load(std::memory_order_relaxed) & kSide;
        m_Passes[side].fetch_add(1, std::memory_order_seq_cst);
        if ((m_State.load(std::memory_order_seq_cst) & kCompacting) == 0)
            return side;
    }
}

// Returns once no pass of another thread can still call a function cleared before the call. A
// pass counted after the clearing reads the cleared slot; the ones counted before it are waited
// for, one side at a time. New passes are first sent to the other side, so a steady stream of
// them never keeps the wait going.
void CallbackArrayBase::WaitForOtherPasses()
{
    int32_t own[2] = {0, 0};
    for (const InvokeFrame* frame = ThreadPasses(); frame != nullptr; frame = frame->outer)
    {
        if (frame->array == this)
            ++own[frame->side];
    }
    // From inside a pass, waiting behind another removal could close a circle (that removal may be
    // waiting for this very pass); then only the passes that start from now on skip the slot.
    if (!AcquireStateFlag(kWaiting, own[0] + own[1] == 0))
        return;
    for (int turn = 0; turn < 2; ++turn)
    {
        const uint32_t side = m_State.fetch_xor(kSide, std::memory_order_seq_cst) & kSide;
        while (m_Passes[side].load(std::memory_order_seq_cst) > own[side])
            std::this_thread::yield();
    }
    m_State.fetch_and(~kWaiting, std::memory_order_release);
}

// Moves the live slots down over the cleared ones, keeping their order. A pass indexes the slots,
// so this only happens while none runs; otherwise the slots stay for a later try.
void CallbackArrayBase::Compact()
{
    // Other compactors hold the flag only for a look at the counts or for the move itself.
    AcquireStateFlag(kCompacting, true);
    // New passes count themselves before they look at the flag, so none is missed here.
    if (m_Passes[0].load(std::memory_order_seq_cst) + m_Passes[1].load(std::memory_order_seq_cst) != 0)
    {
        m_State.fetch_and(~kCompacting, std::memory_order_release);
        return;
    }
    LockWriter();
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        Entry& from = m_Entries[i];
        const AnyFunction function = from.function.load(std::memory_order_relaxed);
        if (function == nullptr)
            continue;
        Entry& to = m_Entries[kept++];
        to.function.store(function, std::memory_order_relaxed);
        to.userData = from.userData;
        to.hasUserData = from.hasUserData;
    }
    for (uint32_t i = kept; i < count; ++i)
    {
        m_Entries[i].function.store(nullptr, std::memory_order_relaxed);
        m_Entries[i].userData = nullptr;
        m_Entries[i].hasUserData = false;
    }
    m_Count.store(kept, std::memory_order_relaxed);
    // Cleared under the writer lock, which removals set it under.
    m_State.fetch_and(~kDirty, std::memory_order_relaxed);
    UnlockWriter();
    m_State.fetch_and(~kCompacting, std::memory_order_release);
}

bool CallbackArrayBase::AcquireStateFlag(uint32_t flag, bool wait)
{
    uint32_t state = m_State.load(std::memory_order_relaxed);
    for (;;)
    {
        if ((state & flag) == 0)
        {
            if (m_State.compare_exchange_weak(state, state | flag, std::memory_order_seq_cst,
                                              std::memory_order_relaxed))
                return true;
            continue;
        }
        if (!wait)
            return false;
        std::this_thread::yield();
        state = m_State.load(std::memory_order_relaxed);
    }
}

void CallbackArrayBase::LockWriter() const
{
    while (m_Writing.exchange(true, std::memory_order_acquire))
        std::this_thread::yield();
}

void CallbackArrayBase::UnlockWriter() const
{
    m_Writing.store(false, std::memory_order_release);
}
