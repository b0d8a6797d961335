#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

struct QueuedEventRecord;

// Events the client accepted while the dispatcher service could not take them yet, oldest first.
// Bounded: a game that never reaches a session must not grow it without end, so past the limit the
// oldest record is released and counted. Any thread.
class PendingEventList
{
public:
    enum : uint32_t
    {
        kDefaultLimit = 1000,
    };

    explicit PendingEventList(uint32_t limit = kDefaultLimit) : m_Limit(limit) {}
    ~PendingEventList();
    PendingEventList(const PendingEventList&) = delete;
    PendingEventList& operator=(const PendingEventList&) = delete;

    // Takes over the caller's reference.
    void Add(QueuedEventRecord* record);
    // Hands every record to the function, oldest first, and releases it afterwards; the list is empty.
    template <class Function>
    void HandOver(Function function)
    {
        std::deque<QueuedEventRecord*> records;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            records.swap(m_Records);
        }
        for (QueuedEventRecord* record : records)
        {
            function(*record);
            Release(record);
        }
    }
    void Clear();
    size_t GetCount() const;
    uint64_t GetDroppedCount() const;

private:
    static void Release(QueuedEventRecord* record);

    mutable std::mutex m_Lock;
    std::deque<QueuedEventRecord*> m_Records;
    uint32_t m_Limit;
    uint64_t m_Dropped = 0;
};
