#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// PointerRotator: turns its own object so that its up direction points at the pointer's world point,
// and hands each frame's turn about z on to its target, raising onRotate when it turned.
struct PointerRotator
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* target;
    float delta;
    VuruzEngine_Events_VuruzEvent* onRotate;
    float lastAngle;
    bool resetPending;
};
VO2ROD_DECLARE_CLASS(PointerRotator);

void PointerRotator_ctor(PointerRotator* self);
void PointerRotator_Update(PointerRotator* self);
// The next frame measures from where the object stands then, so a jump of the pointer is not a turn.
void PointerRotator_ResetAngle(PointerRotator* self);
float PointerRotator_get_delta(PointerRotator* self);
void PointerRotator_set_delta(PointerRotator* self, float value);
