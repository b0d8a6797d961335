#pragma once
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"

// What a test subscriber that fails throws, and how many of those the log holds. The first managed
// exception logged in a process may bring look-up messages of its own, so only these are counted.
constexpr char kListenerFailure[] = "listener failed";

[[noreturn]] inline void RaiseListenerFailure()
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", kListenerFailure));
}

inline int ListenerFailuresLogged(const CapturedLogRecords& log)
{
    int count = 0;
    for (const std::string& message : log.Messages())
        count += message.find(kListenerFailure) != std::string::npos ? 1 : 0;
    return count;
}
