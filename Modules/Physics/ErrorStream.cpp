#include "Modules/Physics/ErrorStream.h"
#include <cstdio>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSceneRegistry.h"
#include "Runtime/Logging/LogAssert.h"

void ErrorStream::reportError(physx::PxErrorCode code, const char* message, const char* file, int line)
{
    if (code == physx::eDEBUG_WARNING || code == physx::ePERF_WARNING)
        return;
    if (GetPhysicsSceneRegistry().m_Initialised && !GetPhysicsManager().GetErrorReporting())
        return;

    char text[kMaxMessageLength + 1];
    std::snprintf(text, sizeof(text), "[Physics.PhysX] %s", message != nullptr ? message : "");
    // Debug information goes out twice, as a log line and then as an error with the kit's place;
    // the error is what carries file and line to the console.
    if (code == physx::eDEBUG_INFO)
        DebugStringToFile(text, "", 0, kLogModeLog);
    DebugStringToFile(text, file != nullptr ? file : "", line, kLogModeError);
}
