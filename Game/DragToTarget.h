#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// The layer of the objects a piece can be dropped on, and its mask.
constexpr int32_t kDropTargetLayer = 11;
constexpr int32_t kDropTargetLayerMask = 1 << kDropTargetLayer;

// DragToTarget/DroppedEvent: carries the Transform the piece was dropped on.
struct Game_DragToTarget_DroppedEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(Game_DragToTarget_DroppedEvent);

// DragToTarget: a piece that follows the first finger while its collider is held, by the engine's
// mouse messages (which the engine also sends for the first touch). The pointer is taken 10 units
// in front of the main camera.
struct Game_DragToTarget
{
    VuruzEngine_MonoBehaviour base;
    int32_t axisMode; // 0 free, 1 x only, 2 y only
    bool raycastOnRelease;
    bool dragEnabled;
    VuruzEngine_Transform* target;
    bool thresholdEventEnabled;
    float threshold; // world units from the press point
    bool nearPointEnabled;
    VuruzEngine_Vector3 nearPoint;
    int32_t nearPointMode; // 0 once, 1 every frame
    bool clampEnabled;
    int32_t clampMode; // 0 both axes, 1 x only, 2 y only
    float maxX;
    float maxY;
    float minX;
    float minY;
    VuruzEngine_Events_VuruzEvent* pressed;
    VuruzEngine_Events_VuruzEvent* released;
    VuruzEngine_Events_VuruzEvent* thresholdReached;
    VuruzEngine_Events_VuruzEvent* nearPointReached;
    Game_DragToTarget_DroppedEvent* dropped;
    bool stopSoundOnRelease;
    ScriptingString* dragSound;
    VuruzEngine_Vector3 lastPointer;
    VuruzEngine_Vector3 pressPointer;
    bool thresholdFired;
    bool nearPointFired;
    VuruzEngine_Vector3 lastDelta;
    VuruzEngine_Transform* dropTarget;
};
VO2ROD_DECLARE_CLASS(Game_DragToTarget);

void DragToTarget_Start(Game_DragToTarget* self);
void DragToTarget_OnPress(Game_DragToTarget* self);
void DragToTarget_OnDrag(Game_DragToTarget* self);
void DragToTarget_OnRelease(Game_DragToTarget* self);

bool DragToTarget_get_DragEnabled(Game_DragToTarget* self);
void DragToTarget_set_DragEnabled(Game_DragToTarget* self, bool value);
void DragToTarget_EnableDrag(Game_DragToTarget* self);
void DragToTarget_DisableDrag(Game_DragToTarget* self);
// The home the piece snaps back to.
void DragToTarget_SetHome(Game_DragToTarget* self, VuruzEngine_Transform* value);
void DragToTarget_SetClampEnabled(Game_DragToTarget* self, bool value);
void DragToTarget_SetClamp(Game_DragToTarget* self, float minX, float minY, float maxX, float maxY);
VuruzEngine_Vector3 DragToTarget_get_LastDelta(Game_DragToTarget* self);
VuruzEngine_Transform* DragToTarget_get_DropTarget(Game_DragToTarget* self);
// Only while dragging is enabled: the target's x and y at depth 0, and its rotation.
void DragToTarget_SnapToTarget(Game_DragToTarget* self);
