#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include "Runtime/Utilities/CoreString.h"

struct CrashLogEntry
{
    core::string message;
    uint64_t timestamp = 0;
    int32_t frame = 0;
    int16_t type = 0;
};

// One per process: a ring of the latest log lines and the user's metadata, both kept for the crash
// report. Writers take the lock; the crash callback reads without it, since the crashed process
// cannot wait for anyone.
class CrashReportingState
{
public:
    static constexpr uint32_t kMaxLogBufferSize = 50;
    static constexpr uint32_t kDefaultLogBufferSize = 10;

    static CrashReportingState& Get();

    // Empties the ring. Above kMaxLogBufferSize logs "logBufferSize must be less than or equal to 50"
    // and keeps the current size.
    bool SetLogBufferSize(uint32_t size);
    void AddLogMessage(const char* message, uint64_t timestamp, int32_t frame, int16_t type);
    void SetUserMetadata(const core::string& key, const core::string& value);
    void Clear();

    uint32_t GetLogCapacity() const { return m_Capacity; }
    // Where the next line goes.
    uint32_t GetLogPosition() const { return m_Position; }
    bool HasLogWrapped() const { return m_Wrapped; }
    const CrashLogEntry& GetLogEntry(uint32_t index) const { return m_Entries[index]; }
    const std::map<core::string, core::string>& GetUserMetadata() const { return m_Metadata; }

private:
    std::mutex m_Mutex;
    CrashLogEntry m_Entries[kMaxLogBufferSize];
    uint32_t m_Capacity = kDefaultLogBufferSize;
    uint32_t m_Position = 0;
    bool m_Wrapped = false;
    std::map<core::string, core::string> m_Metadata;
};
