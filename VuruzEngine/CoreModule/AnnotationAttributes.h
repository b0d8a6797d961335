#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Attributes that the engine, the managed UI and the game put on their classes, fields and
// parameters. Their constructors only store their arguments.

// The default of an optional parameter, as text.
struct VuruzEngine_ParameterDefaultAttribute
{
    System_Object base;
    ScriptingObject* value;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParameterDefaultAttribute);

void ParameterDefaultAttribute_ctor(VuruzEngine_ParameterDefaultAttribute* self, ScriptingString* value);
ScriptingObject* ParameterDefaultAttribute_get_Value(VuruzEngine_ParameterDefaultAttribute* self);
// Equal when the other is such an attribute with an equal value (two null values are equal).
bool ParameterDefaultAttribute_Equals(VuruzEngine_ParameterDefaultAttribute* self, ScriptingObject* other);
int32_t ParameterDefaultAttribute_GetHashCode(VuruzEngine_ParameterDefaultAttribute* self);

struct VuruzEngine_DocsExclusionAttribute
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_DocsExclusionAttribute);

// Base of the field attributes, the engine's and the game's.
struct VuruzEngine_FieldDrawerAttribute
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FieldDrawerAttribute);

struct VuruzEngine_FieldHintAttribute
{
    VuruzEngine_FieldDrawerAttribute base;
    ScriptingString* hint;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FieldHintAttribute);

void FieldHintAttribute_ctor(VuruzEngine_FieldHintAttribute* self, ScriptingString* hint);

struct VuruzEngine_MultilineFieldAttribute
{
    VuruzEngine_FieldDrawerAttribute base;
    int32_t minimum;
    int32_t maximum;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MultilineFieldAttribute);

void MultilineFieldAttribute_ctor(VuruzEngine_MultilineFieldAttribute* self, int32_t minimum, int32_t maximum);

struct VuruzEngine_FieldSpacingAttribute
{
    VuruzEngine_FieldDrawerAttribute base;
    float amount;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FieldSpacingAttribute);

// 8 units.
void FieldSpacingAttribute_ctor(VuruzEngine_FieldSpacingAttribute* self);
void FieldSpacingAttribute_ctor(VuruzEngine_FieldSpacingAttribute* self, float amount);

struct VuruzEngine_ComponentMenuPathAttribute
{
    System_Object base;
    ScriptingString* menuPath;
    int32_t order;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ComponentMenuPathAttribute);

// Order 0.
void ComponentMenuPathAttribute_ctor(VuruzEngine_ComponentMenuPathAttribute* self, ScriptingString* menuPath);
void ComponentMenuPathAttribute_ctor(VuruzEngine_ComponentMenuPathAttribute* self, ScriptingString* menuPath,
                                     int32_t order);

struct VuruzEngine_TypeInferenceAttribute
{
    System_Object base;
    ScriptingString* rule;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TypeInferenceAttribute);

void TypeInferenceAttribute_ctor(VuruzEngine_TypeInferenceAttribute* self, ScriptingString* rule);
// A boxed rule enumeration value: the rule is its text form.
void TypeInferenceAttribute_ctor(VuruzEngine_TypeInferenceAttribute* self, ScriptingObject* rule);
ScriptingString* TypeInferenceAttribute_ToString(VuruzEngine_TypeInferenceAttribute* self);
