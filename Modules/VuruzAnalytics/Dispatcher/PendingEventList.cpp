/*
 * Keeps a locked queue of records and owns one reference to each, given back on overflow, on Clear
 * or at destruction. Releases happen outside the lock, so freeing a record never holds up other
 * threads.
 */
#include "Modules/VuruzAnalytics/Dispatcher/PendingEventList.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"

PendingEventList::~PendingEventList()
{
    Clear();
}

// Lets the template in the header release records while knowing only their forward declaration.
void PendingEventList::Release(QueuedEventRecord* record)
{
    record->Release();
}

void PendingEventList::Add(QueuedEventRecord* record)
{
    QueuedEventRecord* dropped = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Records.push_back(record);
        // With a limit of 1000, the 1001st record pushes out the first.
        if (m_Records.size() > m_Limit)
        {
            dropped = m_Records.front();
            m_Records.pop_front();
            ++m_Dropped;
        }
    }
    if (dropped != nullptr)
        dropped->Release();
}

void PendingEventList::Clear()
{
    std::deque<QueuedEventRecord*> records;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        records.swap(m_Records);
    }
    for (QueuedEventRecord* record : records)
        record->Release();
}

size_t PendingEventList::GetCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Records.size();
}

uint64_t PendingEventList::GetDroppedCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Dropped;
}
