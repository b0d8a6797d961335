/*
 * Logs the text passed to Ping behind a fixed prefix and keeps no state between calls.
 */
#include "Tools/SampleBundle/Scripts/MessageLogger.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"

void MessageLogger_Ping(PlayerSample_MessageLogger*, ScriptingString* text)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(reinterpret_cast<ScriptingObject*>(scripting_string_new("MessageLogger: Ping ")),
                                   reinterpret_cast<ScriptingObject*>(text))));
}

VO2ROD_CLASS_BEGIN(PlayerSample_MessageLogger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "MessageLogger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_METHOD("Ping", MessageLogger_Ping, "System.Void", "System.String", kMethodAttrPrivate);
VO2ROD_CLASS_END()
