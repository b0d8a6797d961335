#pragma once
#include "UI/EventSystems/BaseEventData.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.EventSystems.MoveDirection.
enum UIMoveDirection : int32_t
{
    kMoveLeft = 0,
    kMoveUp = 1,
    kMoveRight = 2,
    kMoveDown = 3,
    kMoveNone = 4,
};
struct VuruzEngine_EventSystems_MoveDirection
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_MoveDirection);

// Inside the dead zone none; otherwise the larger axis, ties to the vertical one.
int32_t UIMoveDirectionOf(float x, float y, float deadZone);

// VuruzEngine.EventSystems.AxisEventData: a navigation move.
struct VuruzEngine_EventSystems_AxisEventData
{
    VuruzEngine_EventSystems_BaseEventData base;
    VuruzEngine_Vector2 moveVector;
    int32_t moveDir;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_AxisEventData);

VuruzEngine_EventSystems_AxisEventData* AxisEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem);
void AxisEventData_ctor(VuruzEngine_EventSystems_AxisEventData* self, VuruzEngine_EventSystems_EventSystem* eventSystem);
