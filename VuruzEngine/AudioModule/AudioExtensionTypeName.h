#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.AudioExtensionTypeName: where a plug-in's extension class lives; the type is resolved
// on first use and kept once found.
struct VuruzEngine_AudioExtensionTypeName
{
    ScriptingObject header;
    ScriptingString* assemblyName;
    ScriptingString* nameSpace;
    ScriptingString* className;
    ScriptingObject* m_cachedType;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioExtensionTypeName);

VuruzEngine_AudioExtensionTypeName* AudioExtensionTypeName_New(const char* assemblyName, const char* nameSpace,
                                                               const char* className);
// The System.Type, or null when no loaded image has it: the audio module's first, then the one the
// assembly name gives.
ScriptingObject* AudioExtensionTypeName_GetExtensionType(VuruzEngine_AudioExtensionTypeName* self);
