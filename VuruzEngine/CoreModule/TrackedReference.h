#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.TrackedReference: base of managed handles of native objects that are not engine
// objects. A handle whose pointer is zero stands for no object and equals null.
struct VuruzEngine_TrackedReference
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TrackedReference);

bool TrackedReference_op_Equality(VuruzEngine_TrackedReference* x, VuruzEngine_TrackedReference* y);
bool TrackedReference_op_Inequality(VuruzEngine_TrackedReference* x, VuruzEngine_TrackedReference* y);
// Anything that is not a TrackedReference is taken as null.
bool TrackedReference_Equals(VuruzEngine_TrackedReference* self, ScriptingObject* other);
// The pointer truncated to 32 bits.
int32_t TrackedReference_GetHashCode(VuruzEngine_TrackedReference* self);
