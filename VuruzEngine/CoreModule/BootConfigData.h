#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The managed wrapper that the engine makes around its boot configuration.
struct VuruzEngine_BootConfigData
{
    ScriptingObject header;
    intptr_t m_Ptr; // never zero
};
VO2ROD_DECLARE_CLASS(VuruzEngine_BootConfigData);

// A zero pointer raises ArgumentException.
void BootConfigData_ctor(VuruzEngine_BootConfigData* self, intptr_t nativeHandle);
// Called by the engine, found by name.
VuruzEngine_BootConfigData* BootConfigData_WrapBootConfigData(intptr_t nativeHandle);
