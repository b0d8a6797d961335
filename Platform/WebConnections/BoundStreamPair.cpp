#include "Platform/WebConnections/BoundStreamPair.h"
#include <algorithm>

BoundStreamPair::BoundStreamPair(size_t bufferSize)
    : m_Buffer(bufferSize)
{
}

long BoundStreamPair::Write(const uint8_t* bytes, size_t count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Closed || m_Failed)
        return -1;
    const size_t size = m_Buffer.size();
    const size_t take = std::min(count, size - m_Count);
    for (size_t i = 0; i < take; ++i)
        m_Buffer[(m_Start + m_Count + i) % size] = bytes[i];
    m_Count += take;
    m_Changed.notify_all();
    return static_cast<long>(take);
}

void BoundStreamPair::CloseWrite()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Closed = true;
    m_Changed.notify_all();
}

void BoundStreamPair::FailWrite()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Failed = true;
    m_Changed.notify_all();
}

size_t BoundStreamPair::Available(bool& open) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    open = !m_Closed && !m_Failed;
    return m_Count;
}

BoundStreamPair::ReadResult BoundStreamPair::Read(uint8_t* bytes, size_t capacity, size_t& count,
                                                  std::chrono::steady_clock::time_point deadline)
{
    count = 0;
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Changed.wait_until(lock, deadline, [this] { return m_Count > 0 || m_Closed || m_Failed; }))
        return kReadTimedOut;
    if (m_Failed)
        return kReadFailed;
    if (m_Count == 0)
        return kReadEnd;
    const size_t size = m_Buffer.size();
    count = std::min(capacity, m_Count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = m_Buffer[(m_Start + i) % size];
    m_Start = (m_Start + count) % size;
    m_Count -= count;
    return kReadBytes;
}
