#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.TextAsset: embedded text or bytes; its text is the engine's.
struct VuruzEngine_TextAsset
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TextAsset);

ScriptingString* TextAsset_get_text(VuruzEngine_TextAsset* self);
ScriptingArray* TextAsset_get_bytes(VuruzEngine_TextAsset* self);
ScriptingString* TextAsset_ToString(VuruzEngine_TextAsset* self);
