#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Motion: the base of what an animator state plays.
struct VuruzEngine_Motion
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Motion);

void Motion_ctor(VuruzEngine_Motion* self);
