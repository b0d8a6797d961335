#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.LayerMask: bit n set means layer n.
struct VuruzEngine_LayerMask
{
    int32_t m_Mask;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LayerMask);

int32_t LayerMask_op_Implicit_ToInt(VuruzEngine_LayerMask mask);
VuruzEngine_LayerMask LayerMask_op_Implicit_FromInt(int32_t value);
// The layer index of the name, -1 when no layer has it (the engine's tag manager decides).
int32_t LayerMask_NameToLayer(ScriptingString* layerName);
// The mask of the named layers; names of no layer are skipped. A null array raises
// ArgumentNullException.
int32_t LayerMask_MaskOfNames(ScriptingArray* layerNames);
