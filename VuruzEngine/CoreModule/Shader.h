#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Shader: look-up by name and property-name ids. The shader itself lives in the engine.
struct VuruzEngine_Shader
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Shader);

void Shader_ctor(VuruzEngine_Shader* self);
// Null when no shader has that name.
VuruzEngine_Shader* Shader_Find(ScriptingString* name);
// The same name always gives the same id; null gives -1, which names no property.
int32_t Shader_PropertyToID(ScriptingString* name);
