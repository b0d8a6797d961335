#include "Modules/VuruzWebRequest/Public/DownloadHandlerBuffer.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

DownloadHandlerBuffer::DownloadHandlerBuffer() : m_Body(kMemWebRequest) {}

DownloadHandlerBuffer* DownloadHandlerBuffer::Create(ScriptingObjectPtr managed)
{
    DownloadHandlerBuffer* handler = VZ_NEW(DownloadHandlerBuffer, kMemWebRequest)();
    handler->SetManagedObject(managed);
    return handler;
}

void DownloadHandlerBuffer::Publish()
{
    m_Capacity.store(m_Body.capacity(), std::memory_order_release);
    m_Size.store(m_Body.size(), std::memory_order_release);
}

uint64_t DownloadHandlerBuffer::ReceiveData(const void* bytes, uint64_t length)
{
    const size_t size = m_Body.size();
    const size_t needed = size + static_cast<size_t>(length);
    if (needed > m_Body.capacity() && !m_Body.reserve(std::max(m_Body.capacity() * 2, needed)))
        return 0;
    m_Body.resize_uninitialized(needed);
    std::memcpy(m_Body.data() + size, bytes, static_cast<size_t>(length));
    Publish();
    AddReceivedBytes(length);
    return length;
}

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length)
{
    // A refused reservation keeps the old buffer and capacity; the body then grows as it comes.
    if (m_Body.capacity() < length && m_Body.reserve(static_cast<size_t>(length)))
        Publish();
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsComplete())
        return 1.0f;
    const uint64_t capacity = GetCapacity();
    if (capacity == 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(GetDataSize()) / static_cast<double>(capacity)));
}
