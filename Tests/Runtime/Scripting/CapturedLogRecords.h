/*
 * Records log output for a test by registering with the global log callbacks in the constructor
 * and unregistering in the destructor. Capture receives the instance as user data and appends a
 * copy of each record, which the test then reads whole or as messages alone.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// Every log record posted on the test's thread while it lives, with all the fields a managed
// exception entry fills.
class CapturedLogRecords
{
public:
    // Holds strings of its own, so an entry stays readable after the callback has returned.
    struct Record
    {
        std::string message;
        std::string extraText;
        std::string strippedStacktrace;
        std::string stacktrace;
        std::string file;
        int32_t line;
        int32_t mode;
        int32_t instanceID;
        int32_t errorNum;
        bool sendToLogCallbacks;
    };

    CapturedLogRecords() { GetGlobalCallbacks().logCallbacks.Register(&CapturedLogRecords::Capture, this); }
    ~CapturedLogRecords() { GetGlobalCallbacks().logCallbacks.Unregister(&CapturedLogRecords::Capture, this); }
    // The callback list holds this object's address, so a copy would be unregistered under an
    // address that was never registered.
    CapturedLogRecords(const CapturedLogRecords&) = delete;
    CapturedLogRecords& operator=(const CapturedLogRecords&) = delete;

    const std::vector<Record>& Records() const { return m_Records; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const Record& record : m_Records)
            messages.push_back(record.message);
        return messages;
    }
    void Clear() { m_Records.clear(); }

private:
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        // The values must follow the order of Record's fields, since they're matched by position.
        static_cast<CapturedLogRecords*>(userData)->m_Records.push_back(
            {Text(record.message), Text(record.extraText), Text(record.strippedStacktrace), Text(record.stacktrace),
             Text(record.file), record.line, record.mode, record.instanceID, record.errorNum,
             record.sendToLogCallbacks});
    }
    // A std::string can't be built from a null pointer, so a null field becomes an empty string.
    static std::string Text(const char* text) { return text != nullptr ? text : ""; }

    std::vector<Record> m_Records;
};
