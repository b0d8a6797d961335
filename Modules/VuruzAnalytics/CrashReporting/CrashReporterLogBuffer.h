#pragma once
#include <cstdint>
#include <vector>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"

// The latest log messages for crash reports, oldest overwritten first. The crash callback reads it
// without a lock while the process dies of a signal, so every slot and its text live in storage made
// once with the ring: a resize only changes how many slots are in use, never moves or frees one.
// Callers other than the crash callback hold the crash reporter's lock.
class CrashReporterLogBuffer
{
public:
    static constexpr uint32_t kDefaultSize = 10;
    static constexpr uint32_t kMaxSize = 50;

    struct Slot
    {
        char message[CrashReport::kMaxMessageBytes + 1];
        uint32_t length;
        uint64_t ts;
        int32_t frame;
        int16_t type;
    };

    CrashReporterLogBuffer();

    uint32_t GetSize() const { return m_Capacity; }
    void Append(const char* message, uint64_t timestamp, int32_t frame, int16_t type);
    // Copies of the valid entries, oldest first.
    std::vector<CrashReport::LogEntry> GetEntries() const;
    // Keeps the newest entries that fit; above kMaxSize uses kMaxSize.
    void SetSize(uint32_t size);

    // For the crash callback: the entries in GetEntries order are the slots from the write position
    // to the end when wrapped, then those before it.
    bool IsWrapped() const { return m_Wrapped; }
    uint32_t GetWritePosition() const { return m_WritePosition; }
    const Slot& GetSlot(uint32_t index) const { return m_Slots[index]; }

private:
    void Assign(Slot& slot, const char* message, size_t length, uint64_t timestamp, int32_t frame, int16_t type);

    volatile bool m_Wrapped;
    volatile uint32_t m_WritePosition;
    volatile uint32_t m_Capacity;
    Slot m_Slots[kMaxSize];
};
