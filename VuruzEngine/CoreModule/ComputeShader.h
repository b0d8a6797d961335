#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.ComputeShader: kernels by name. The engine also looks FindKernel up by name.
struct VuruzEngine_ComputeShader
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ComputeShader);

// The kernel's index; an unknown name logs "Kernel '<name>' not found" and throws ArgumentException.
int32_t ComputeShader_FindKernel(VuruzEngine_ComputeShader* self, ScriptingString* name);
