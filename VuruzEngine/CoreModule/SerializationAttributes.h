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
