#include "Runtime/Jobs/WorkStealingDeque.h"

// Why the owner may take its newest entry without a swap while more than kMaxSteal entries are left:
// the owner lowers the bottom (a locked exchange) before it reads the top. A thief reads the top, then
// the bottom, and moves the top on with a swap that fails once anybody else has moved it. A thief
// that read the bottom before the owner lowered it also read the top before the owner did: if its
// swap came first, the owner read the moved top, else the owner read the same top as the thief.
// Either way the thief takes at most kMaxSteal entries above a top the owner counted, none of them
// the owner's. A thief that read the lowered bottom takes at most half of what it saw, which ends
// below the owner's entry. Closer to the top the owner takes entries
// the way thieves do. Bottom stores release the entries (and the jobs they point at) to thieves.

WorkStealingDeque::WorkStealingDeque() : m_Top(0), m_Bottom(0), m_OwnerTop(0)
{
    for (std::atomic<void*>& item : m_Items)
        item.store(nullptr, std::memory_order_relaxed);
}

bool WorkStealingDeque::Push(void* item)
{
    const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
    if (bottom - m_OwnerTop >= kCapacity)
    {
        // Acquire: the thieves' reads of the slots they took come before the slots are reused.
        m_OwnerTop = m_Top.load(std::memory_order_acquire);
        if (bottom - m_OwnerTop >= kCapacity)
            return false;
    }
    m_Items[bottom & (kCapacity - 1)].store(item, std::memory_order_relaxed);
    m_Bottom.store(bottom + 1, std::memory_order_release);
    return true;
}

void WorkStealingDeque::Publish()
{
    m_Bottom.fetch_add(0, std::memory_order_seq_cst);
}

void* WorkStealingDeque::Pop()
{
    const int64_t bottom = m_Bottom.load(std::memory_order_relaxed) - 1;
    const int64_t top = m_Top.load(std::memory_order_relaxed);
    // The top only grows: a stale read can only make the deque look fuller than it is.
    if (bottom < top)
        return nullptr;
    if (bottom - top >= kMaxSteal)
    {
        m_Bottom.exchange(bottom, std::memory_order_seq_cst);
        if (bottom - m_Top.load(std::memory_order_seq_cst) >= kMaxSteal)
            return m_Items[bottom & (kCapacity - 1)].load(std::memory_order_relaxed);
        m_Bottom.store(bottom + 1, std::memory_order_release);
    }
    void* item = nullptr;
    while (!IsEmpty())
        if (Steal(&item, 1) == 1)
            return item;
    return nullptr;
}

int32_t WorkStealingDeque::Steal(void** items, int32_t maxItems)
{
    int64_t top = m_Top.load(std::memory_order_seq_cst);
    const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
    const int64_t available = bottom - top;
    if (available <= 0)
        return 0;
    int64_t count = (available + 1) / 2;
    if (count > kMaxSteal)
        count = kMaxSteal;
    if (count > maxItems)
        count = maxItems;
    for (int64_t i = 0; i < count; ++i)
        items[i] = m_Items[(top + i) & (kCapacity - 1)].load(std::memory_order_relaxed);
    if (!m_Top.compare_exchange_strong(top, top + count, std::memory_order_seq_cst, std::memory_order_relaxed))
        return 0;
    return static_cast<int32_t>(count);
}

bool WorkStealingDeque::IsEmpty() const
{
    return m_Top.load(std::memory_order_seq_cst) >= m_Bottom.load(std::memory_order_seq_cst);
}

bool WorkStealingDeque::Positions(int64_t& top, int64_t& bottom) const
{
    top = m_Top.load(std::memory_order_seq_cst);
    bottom = m_Bottom.load(std::memory_order_seq_cst);
    return top < bottom;
}
