#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// Records every log entry posted while it lives, from any thread. An optional hook runs on the
// posting thread for each entry, outside the recorder's lock.
class RecordedLog
{
public:
    struct Entry
    {
        std::string message;
        std::string extraText;
        int32_t mode;
        int32_t instanceID;
    };

    RecordedLog() { GetGlobalCallbacks().logCallbacks.Register(&RecordedLog::Record, this); }
    ~RecordedLog() { GetGlobalCallbacks().logCallbacks.Unregister(&RecordedLog::Record, this); }
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    std::vector<Entry> Entries()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const Entry& entry : Entries())
            messages.push_back(entry.message);
        return messages;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.clear();
    }
    void SetHook(std::function<void(const std::string& message)> hook) { m_Hook = std::move(hook); }

private:
    static void Record(void* userData, const LogRecord& record, LogType, bool)
    {
        RecordedLog* self = static_cast<RecordedLog*>(userData);
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Entries.push_back({record.message, record.extraText, record.mode, record.instanceID});
        }
        if (self->m_Hook)
            self->m_Hook(record.message);
    }

    std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    std::function<void(const std::string&)> m_Hook;
};
