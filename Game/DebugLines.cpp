/*
 * Wraps native text in a managed string and passes it to the engine log at one of three
 * severities.
 */
#include "Game/DebugLines.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
ScriptingObject* Message(const std::string& line)
{
    // Passed as a C string, so a line ends at its first zero byte.
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(line.c_str()));
}
} // namespace

void LogInfoLine(const std::string& line)
{
    Debug_Log(Message(line));
}

void LogWarningLine(const std::string& line)
{
    Debug_LogWarning(Message(line));
}

void LogErrorLine(const std::string& line)
{
    Debug_LogError(Message(line));
}
