#pragma once
#include <atomic>
#include <cstdint>

// A bounded deque of pointers with one owner: the owner pushes at the bottom with plain stores, and
// other threads steal the oldest entries from the top, several at a time. The owner's pushes never
// wait for another core, which is what makes a thread that schedules many jobs in a row cheap, and
// batches keep thieves from taking turns on the owner's cache lines for every single entry.
// Ownership may pass to another thread only through a synchronising hand-over.
class WorkStealingDeque
{
public:
    enum
    {
        kCapacity = 1024,
        // The most one steal takes.
        kMaxSteal = 8,
    };

    WorkStealingDeque();
    WorkStealingDeque(const WorkStealingDeque&) = delete;
    WorkStealingDeque& operator=(const WorkStealingDeque&) = delete;

    // Owner only. False when the deque is full (the entry is not taken).
    bool Push(void* item);
    // Owner only: a full barrier after pushes, for an owner that next looks whether anybody sleeps
    // (a sleeper counts itself before it looks at the deque; one of the two sees the other).
    void Publish();
    // Owner only: the newest entry while more than kMaxSteal are left, else the oldest (near the top
    // the owner competes with thieves on their terms); null when empty.
    void* Pop();
    // Any thread: up to half of the entries (at least one, at most kMaxSteal and `maxItems`), oldest
    // first, into `items`. 0 when empty or when another thread won the race; retry while IsEmpty says
    // there is more.
    int32_t Steal(void** items, int32_t maxItems);
    bool IsEmpty() const;
    // False when empty. Entries sit at positions top (the oldest) up to bottom - 1, and positions
    // only grow: an entry found later below a bottom seen earlier was already there then.
    bool Positions(int64_t& top, int64_t& bottom) const;

private:
    // Thieves meet on the top, the owner writes the bottom: apart, so pushes do not collide with steals.
    alignas(64) std::atomic<int64_t> m_Top;
    alignas(64) std::atomic<int64_t> m_Bottom;
    // The owner's last look at the top, on the owner's line: a push reads the thieves' line only when
    // the deque looks full by it. The top only grows, so a stale value errs on the full side.
    int64_t m_OwnerTop;
    std::atomic<void*> m_Items[kCapacity];
};
