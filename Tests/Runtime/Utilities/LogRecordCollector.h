/*
 * Gathers log records through a callback that receives the collector's own address, while the
 * output capture member holds the console text. Declare it before the code whose messages are
 * wanted.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Logging/LogOutputCapture.h"

// Collects every posted log record for the lifetime of the object and keeps them off the console.
class LogRecordCollector
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
        int32_t line;
    };

    LogRecordCollector() { GetGlobalCallbacks().logCallbacks.Register(&Record, this); }
    ~LogRecordCollector() { GetGlobalCallbacks().logCallbacks.Unregister(&Record, this); }
    // The registration refers to this object's address, so a copy would not be registered, yet its
    // destructor would still try to unregister.
    LogRecordCollector(const LogRecordCollector&) = delete;
    LogRecordCollector& operator=(const LogRecordCollector&) = delete;

    const std::vector<Entry>& Entries() const { return m_Entries; }
    std::string ConsoleText() { return m_Output.Text(); }

private:
    static void Record(void* self, const LogRecord& record, LogType, bool)
    {
        static_cast<LogRecordCollector*>(self)->m_Entries.push_back({record.message, record.mode, record.line});
    }

    LogOutputCapture m_Output;
    std::vector<Entry> m_Entries;
};
