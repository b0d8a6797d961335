#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.CustomYieldInstruction: an enumerator that keeps a coroutine waiting while the
// receiver's keepWaiting override is true.
struct VuruzEngine_CustomYieldInstruction
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CustomYieldInstruction);

void CustomYieldInstruction_ctor(VuruzEngine_CustomYieldInstruction* self);
bool CustomYieldInstruction_VirtualKeepWaiting(VuruzEngine_CustomYieldInstruction* self);
bool CustomYieldInstruction_MoveNext(VuruzEngine_CustomYieldInstruction* self);
