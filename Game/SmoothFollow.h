#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// SmoothFollow: glides after its target in world x and y with the engine's damped spring; its own z
// is never touched.
struct SmoothFollow
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* target;
    float smoothTime;
    VuruzEngine_Vector3 velocity;
};
VO2ROD_DECLARE_CLASS(SmoothFollow);

void SmoothFollow_ctor(SmoothFollow* self);
void SmoothFollow_Update(SmoothFollow* self);
VuruzEngine_Transform* SmoothFollow_get_target(SmoothFollow* self);
void SmoothFollow_set_target(SmoothFollow* self, VuruzEngine_Transform* value);
float SmoothFollow_get_smoothTime(SmoothFollow* self);
void SmoothFollow_set_smoothTime(SmoothFollow* self, float value);
