/*
 * Keeps the latest log lines in a fixed array used as a ring, with a key/value map beside it, in
 * one process-wide object. Writers take turns on one mutex. A reader rebuilds the order from the
 * position and the wrapped flag: after a wrap the oldest line sits at the position, before it at
 * index 0.
 */
#include "Runtime/CrashReporting/CrashReportingState.h"
#include "Runtime/Logging/LogAssert.h"

CrashReportingState& CrashReportingState::Get()
{
    static CrashReportingState s_State;
    return s_State;
}

bool CrashReportingState::SetLogBufferSize(uint32_t size)
{
    if (size > kMaxLogBufferSize)
    {
        ErrorString(Format("logBufferSize must be less than or equal to %d", static_cast<int>(kMaxLogBufferSize)).c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Old lines are dropped because their order was laid out for the previous capacity.
    for (CrashLogEntry& entry : m_Entries)
        entry = CrashLogEntry();
    m_Capacity = size;
    m_Position = 0;
    m_Wrapped = false;
    return true;
}

void CrashReportingState::AddLogMessage(const char* message, uint64_t timestamp, int32_t frame, int16_t type)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A size of 0 turns line capture off.
    if (m_Capacity == 0)
        return;
    CrashLogEntry& entry = m_Entries[m_Position];
    entry.message = message != nullptr ? message : "";
    entry.timestamp = timestamp;
    entry.frame = frame;
    entry.type = type;
    // With a capacity of 10, the tenth line lands at index 9 and the position returns to 0, so the
    // eleventh replaces the oldest.
    if (++m_Position == m_Capacity)
    {
        m_Position = 0;
        m_Wrapped = true;
    }
}

void CrashReportingState::SetUserMetadata(const core::string& key, const core::string& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Metadata[key] = value;
}

void CrashReportingState::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (CrashLogEntry& entry : m_Entries)
        entry = CrashLogEntry();
    m_Position = 0;
    m_Wrapped = false;
    m_Metadata.clear();
}
