/*
 * Gathers log texts in posting order through the process-wide log callbacks, with the object's own
 * address as user data.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// Collects the text of every message posted to the engine log while it lives.
class LoggedMessages
{
public:
    LoggedMessages() { GetGlobalCallbacks().logCallbacks.Register(&LoggedMessages::Capture, this); }
    ~LoggedMessages() { GetGlobalCallbacks().logCallbacks.Unregister(&LoggedMessages::Capture, this); }
    // The callback list holds this object's address, so a copy would receive nothing, and its
    // destructor would remove a pair that was never registered.
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    std::vector<std::string> messages;

private:
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        static_cast<LoggedMessages*>(userData)->messages.push_back(record.message != nullptr ? record.message : "");
    }
};
