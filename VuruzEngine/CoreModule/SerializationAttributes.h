#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// What scripts mark their serialized fields and classes with, and the callbacks a script class may
// implement around its serialization.
struct VuruzEngine_SerializeField
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SerializeField);

struct VuruzEngine_SerializePrivateVariables
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SerializePrivateVariables);

VO2ROD_DECLARE_CLASS(VuruzEngine_ISerializationCallbackReceiver);

// On a field that was stored under another name: its data is read from the former name too.
struct VuruzEngine_Serialization_FormerlySerializedAsAttribute
{
    System_Object base;
    ScriptingString* m_oldName;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Serialization_FormerlySerializedAsAttribute);

void FormerlySerializedAsAttribute_ctor(VuruzEngine_Serialization_FormerlySerializedAsAttribute* self,
                                        ScriptingString* oldName);
ScriptingString* FormerlySerializedAsAttribute_get_oldName(VuruzEngine_Serialization_FormerlySerializedAsAttribute* self);
