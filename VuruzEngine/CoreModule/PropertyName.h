#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.PropertyName: a name interned by the engine as a 32-bit id; 0, the default, is no name.
struct VuruzEngine_PropertyName
{
    int32_t id;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PropertyName);

// The engine's id for the text: equal texts give equal ids, null gives 0.
void PropertyName_ctor(VuruzEngine_PropertyName* self, ScriptingString* name);
VuruzEngine_PropertyName PropertyName_op_Implicit(ScriptingString* name);
// The id taken as it is.
VuruzEngine_PropertyName PropertyName_op_Implicit(int32_t id);
bool PropertyName_op_Equality(VuruzEngine_PropertyName lhs, VuruzEngine_PropertyName rhs);
bool PropertyName_op_Inequality(VuruzEngine_PropertyName lhs, VuruzEngine_PropertyName rhs);
// Only a boxed PropertyName with the same id; a boxed int32 of that id is not equal.
bool PropertyName_Equals(VuruzEngine_PropertyName* self, ScriptingObject* other);
ScriptingString* PropertyName_ToString(VuruzEngine_PropertyName* self);
