#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"
#include <cstring>

CrashReporterLogBuffer::CrashReporterLogBuffer() : m_Wrapped(false), m_WritePosition(0), m_Capacity(kDefaultSize)
{
    std::memset(m_Slots, 0, sizeof(m_Slots));
}

void CrashReporterLogBuffer::Assign(Slot& slot, const char* message, size_t length, uint64_t timestamp, int32_t frame,
                                    int16_t type)
{
    // Callers pass at most kMaxMessageBytes (entries are cut when made).
    std::memcpy(slot.message, message, length);
    slot.message[length] = '\0';
    slot.length = static_cast<uint32_t>(length);
    slot.ts = timestamp;
    slot.frame = frame;
    slot.type = type;
}

void CrashReporterLogBuffer::Append(const char* message, uint64_t timestamp, int32_t frame, int16_t type)
{
    const uint32_t capacity = m_Capacity;
    if (capacity == 0)
        return;
    const uint32_t position = m_WritePosition;
    m_WritePosition = position + 1;
    if (message == nullptr)
        message = "";
    // Only the kept bytes are scanned, however long the message.
    Assign(m_Slots[position], message, strnlen(message, CrashReport::kMaxMessageBytes), timestamp, frame, type);
    if (m_WritePosition >= capacity)
    {
        m_WritePosition = 0;
        m_Wrapped = true;
    }
}

std::vector<CrashReport::LogEntry> CrashReporterLogBuffer::GetEntries() const
{
    std::vector<CrashReport::LogEntry> entries;
    const uint32_t position = m_WritePosition;
    const uint32_t capacity = m_Capacity;
    auto copy = [&](uint32_t index) {
        const Slot& slot = m_Slots[index];
        entries.emplace_back(core::string(slot.message, slot.length), slot.ts, slot.frame, slot.type);
    };
    if (m_Wrapped && position < capacity)
        for (uint32_t i = position; i < capacity; ++i)
            copy(i);
    for (uint32_t i = 0; i < position; ++i)
        copy(i);
    return entries;
}

void CrashReporterLogBuffer::SetSize(uint32_t size)
{
    if (size == m_Capacity)
        return;
    const std::vector<CrashReport::LogEntry> entries = GetEntries();
    const uint32_t capacity = size < kMaxSize ? size : kMaxSize;
    const size_t skipped = entries.size() > capacity ? entries.size() - capacity : 0;
    // Slots are only rewritten in place; the ones past the new size are emptied.
    uint32_t kept = 0;
    for (size_t i = skipped; i < entries.size(); ++i, ++kept)
    {
        const CrashReport::LogEntry& entry = entries[i];
        Assign(m_Slots[kept], entry.message.c_str(), entry.message.size(), entry.ts, entry.frame, entry.type);
    }
    for (uint32_t i = kept; i < kMaxSize; ++i)
        Assign(m_Slots[i], "", 0, 0, 0, 0);
    m_Capacity = capacity;
    m_Wrapped = kept == capacity;
    m_WritePosition = m_Wrapped ? 0 : kept;
}
