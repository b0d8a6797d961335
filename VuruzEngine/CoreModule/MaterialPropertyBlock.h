#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.MaterialPropertyBlock: owns one reference to an engine property sheet from construction
// until Dispose or finalization. Renderers and command buffers that take the block keep their own.
struct VuruzEngine_MaterialPropertyBlock
{
    ScriptingObject header;
    intptr_t m_Ptr; // the sheet's address; 0 once disposed
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MaterialPropertyBlock);

void MaterialPropertyBlock_ctor(VuruzEngine_MaterialPropertyBlock* self);
// Releases the sheet once; later calls find 0. Either way the finalizer is no longer needed.
void MaterialPropertyBlock_Dispose(VuruzEngine_MaterialPropertyBlock* self);
// On the runtime's finalizer thread: the engine's release is an atomic decrement.
void MaterialPropertyBlock_Finalize(VuruzEngine_MaterialPropertyBlock* self);
// A disposed block throws ArgumentNullException.
void MaterialPropertyBlock_SetFloat(VuruzEngine_MaterialPropertyBlock* self, int32_t nameID, float value);
