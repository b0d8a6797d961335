/*
 * Serves an in-memory body from one shared position: Read copies and moves it, while PeekChunk
 * only points at the bytes and leaves the moving to Advance, so an unsent piece can be offered
 * again.
 */
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

UploadHandlerRaw::UploadHandlerRaw(const void* bytes, size_t length) : m_Body(kMemWebRequest)
{
    if (bytes != nullptr && length > 0)
    {
        const uint8_t* first = static_cast<const uint8_t*>(bytes);
        m_Body.assign(first, first + length);
    }
}

UploadHandlerRaw* UploadHandlerRaw::Create(ScriptingObjectPtr managed, const void* bytes, size_t length)
{
    UploadHandlerRaw* handler = VZ_NEW(UploadHandlerRaw, kMemWebRequest)(bytes, length);
    handler->SetManagedObject(managed);
    return handler;
}

uint64_t UploadHandlerRaw::Read(void* destination, uint64_t elementSize, uint64_t count)
{
    // No body at all is told apart from one read to its end, which gives 0.
    if (m_Body.empty())
        return 0xFFFFFFFFull;
    const uint64_t position = GetSentBytes();
    if (position >= m_Body.size())
        return 0;
    // With 10 bytes and position 8, a call for 4 takes 2 and leaves the position at 10.
    const uint64_t taken = std::min<uint64_t>(elementSize * count, m_Body.size() - position);
    std::memcpy(destination, m_Body.data() + position, static_cast<size_t>(taken));
    m_Position.store(position + taken, std::memory_order_release);
    return taken;
}

const uint8_t* UploadHandlerRaw::PeekChunk(uint64_t& size)
{
    const uint64_t position = GetSentBytes();
    if (m_Body.empty() || position >= m_Body.size())
    {
        size = 0;
        return nullptr;
    }
    size = std::min<uint64_t>(size, m_Body.size() - position);
    return m_Body.data() + position;
}

uint64_t UploadHandlerRaw::GetRemaining() const
{
    const uint64_t position = GetSentBytes();
    // Advance does not clamp, so a position past the end must give 0 instead of wrapping.
    return position < m_Body.size() ? m_Body.size() - position : 0;
}

float UploadHandlerRaw::GetProgress() const
{
    // Avoids 0 / 0.
    if (m_Body.empty())
        return 1.0f;
    return static_cast<float>(static_cast<double>(GetSentBytes()) / static_cast<double>(m_Body.size()));
}
