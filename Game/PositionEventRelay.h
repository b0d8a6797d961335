#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// PositionEventRelay: watches its object's world height and raises onMove in every frame in which it
// changed, after adding the change to the movement gathered since start.
struct Game_PositionEventRelay
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Events_VuruzEvent* onMove;
    float lastY;
    float deltaY;
    float total;
};
VO2ROD_DECLARE_CLASS(Game_PositionEventRelay);
VO2ROD_MANAGED_TYPE(Game_PositionEventRelay*, "PositionEventRelay", Game_PositionEventRelay);

void PositionEventRelay_ctor(Game_PositionEventRelay* self);
void PositionEventRelay_Start(Game_PositionEventRelay* self);
void PositionEventRelay_Update(Game_PositionEventRelay* self);
// The vertical movement since start, signed.
float PositionEventRelay_get_total(Game_PositionEventRelay* self);
