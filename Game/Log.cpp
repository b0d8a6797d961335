/*
 * Passes log messages on to the engine's debug log at three levels. Script calls arrive with an
 * object ready to log, while native callers hand in text that is first turned into a managed
 * string and then takes the same route.
 */
#include "Game/Log.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"

void Log_Info(ScriptingObject* message)
{
    Debug_Log(message);
}

void Log_Warning(ScriptingObject* message)
{
    Debug_LogWarning(message);
}

void Log_Error(ScriptingObject* message)
{
    Debug_LogError(message);
}

namespace
{
// The text goes over as a C string, so it ends at the first zero byte inside the line.
ScriptingObject* Message(const std::string& line)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(line.c_str()));
}
} // namespace

void LogInfoLine(const std::string& line)
{
    Log_Info(Message(line));
}

void LogWarningLine(const std::string& line)
{
    Log_Warning(Message(line));
}

void LogErrorLine(const std::string& line)
{
    Log_Error(Message(line));
}

// Builds the exception object and logs it without throwing, so the caller runs on after this call.
void LogNullReference()
{
    Debug_LogException(reinterpret_cast<ScriptingObject*>(scripting_exception_from_name_msg(
        scripting_get_corlib(), "System", "NullReferenceException",
        "Object reference not set to an instance of an object.")));
}

// Abstract and sealed together mark a static class in the metadata.
VO2ROD_CLASS_BEGIN(Log, VUZ_GAME_IMAGE, "", "Log", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("Info", Log_Info, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Warning", Log_Warning, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Error", Log_Error, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
