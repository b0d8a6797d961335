#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// ClockHandDrag: the draggable handle of a clock. The handle points at the finger; the pivot (the
// hand really shown) follows only clockwise steps, and the slow hand turns at a twelfth of that.
struct Game_ClockHandDrag
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* pivot;
    VuruzEngine_Transform* slowHand;
    float step; // degrees of the latest drag frame
    bool turning;
    VuruzEngine_Events_VuruzEvent* turned;
    float lastAngle;
    bool firstDrag;
    VuruzEngine_Vector3 pointerWorld;
};
VO2ROD_DECLARE_CLASS(Game_ClockHandDrag);

void ClockHandDrag_ctor(Game_ClockHandDrag* self);
void ClockHandDrag_Start(Game_ClockHandDrag* self);
void ClockHandDrag_OnMouseDown(Game_ClockHandDrag* self);
// The mouse-drag message, every frame while the handle is held.
void ClockHandDrag_DragTurn(Game_ClockHandDrag* self);
// The handle snaps back onto the pivot, so a counter-clockwise drag leaves no trace.
void ClockHandDrag_OnMouseUp(Game_ClockHandDrag* self);
float ClockHandDrag_get_Step(Game_ClockHandDrag* self);
void ClockHandDrag_set_Step(Game_ClockHandDrag* self, float value);
bool ClockHandDrag_get_Turning(Game_ClockHandDrag* self);
void ClockHandDrag_set_Turning(Game_ClockHandDrag* self, bool value);
