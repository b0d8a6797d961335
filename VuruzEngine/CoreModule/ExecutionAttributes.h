#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// What a script class is marked with to run outside play mode.
struct VuruzEngine_ExecuteAlways
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ExecuteAlways);

struct VuruzEngine_ExecuteInEditMode
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ExecuteInEditMode);
