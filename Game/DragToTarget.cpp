/*
 * Moves an object with the finger and reports the stages of the drag through events. A press
 * stores the finger's starting point, each drag message moves the object by the finger's step
 * since the message before, and the release looks for an object under the finger and hands it to
 * the dropped listeners ahead of the plain released event. Within one drag message the order is
 * fixed: move, clamp, near point, threshold. The component also listens to its own pressed and
 * released events to clear leftover state.
 */
#include "Game/DragToTarget.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/PointerInput.h"
#include "Game/TouchDispatcher.h"
#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"

namespace
{
// How far in front of the camera the finger is taken to be.
constexpr float kPointerDepth = 10.0f;
// The near point counts within this many world units.
constexpr float kNearPointRadius = 1.0f;

// The finger has only x and y on the screen; the fixed depth gives the camera a plane on which to
// place the world point, so points from different messages can be subtracted.
VuruzEngine_Vector3 PointerScreenPoint()
{
    VuruzEngine_Vector3 screen = PointerInput_get_ScreenPosition(PointerInput_get_Instance());
    screen.z = kPointerDepth;
    return screen;
}

VuruzEngine_Vector3 PointerWorldPoint()
{
    return Camera_ScreenToWorldPoint(Camera_get_main(), PointerScreenPoint());
}

VuruzEngine_Transform* OwnTransform(Game_DragToTarget* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

void RaiseIfPresent(VuruzEngine_Events_VuruzEvent* event)
{
    if (event != nullptr)
        VuruzEvent_Invoke(event);
}

// Moves the piece by the finger's step along the allowed axes; true once the finger is far enough
// from the press point.
bool MoveAlongAxes(Game_DragToTarget* self, VuruzEngine_Vector3& position, VuruzEngine_Vector3 world,
                   VuruzEngine_Vector3 delta)
{
    // The distance is measured from the press point and not from the last step, so a slow drag
    // adds up. With threshold 2 and a press at x = 1, a finger at x = 3 gives |3 - 1| = 2, and
    // reaching the threshold exactly counts.
    const bool farInX = std::fabs(world.x - self->pressPointer.x) >= self->threshold;
    const bool farInY = std::fabs(world.y - self->pressPointer.y) >= self->threshold;
    switch (self->axisMode)
    {
    // Free movement asks for both axes to pass: with threshold 2, a finger 5 away in x and 1 away
    // in y still returns false.
    case 0:
        position = Vector3_op_Addition(position, delta);
        return farInX && farInY;
    case 1:
        position.x += delta.x;
        return farInX;
    case 2:
        position.y += delta.y;
        return farInY;
    // With another mode the finger does not move the object and the threshold is never passed,
    // though OnDrag still clamps and records the step.
    default:
        return false;
    }
}

// Mode 0 limits both axes, 1 only x and 2 only y; another value limits nothing. Each minimum must
// not exceed its maximum. Equal bounds pin the axis to that one value.
void Clamp(Game_DragToTarget* self, VuruzEngine_Vector3& position)
{
    if (self->clampMode == 0 || self->clampMode == 1)
        position.x = Mathf_Clamp(position.x, self->minX, self->maxX);
    if (self->clampMode == 0 || self->clampMode == 2)
        position.y = Mathf_Clamp(position.y, self->minY, self->maxY);
}

// A fresh press starts without a drop object; a released piece reports no step.
void DragToTarget_ForgetDropTarget(Game_DragToTarget* self)
{
    self->dropTarget = nullptr;
}

void DragToTarget_ForgetStep(Game_DragToTarget* self)
{
    self->lastDelta = VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
}

// Adds one of this component's own parameterless methods to an event. The method is looked up by
// name in this class's table, so it must be listed there; an event the scene left null is skipped.
void ListenToOwnEvent(Game_DragToTarget* self, VuruzEngine_Events_VuruzEvent* event, const char* method)
{
    if (event == nullptr)
        return;
    const ScriptingMethod* found = scripting_class_get_method_from_name(VO2ROD_CLASS(Game_DragToTarget), method, 0);
    VuruzEvent_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                                      VO2ROD_CLASS(VuruzEngine_Events_EventCallback), reinterpret_cast<ScriptingObject*>(self),
                                      found)));
}

void DroppedEvent_ctor(Game_DragToTarget_DroppedEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

// Creates the dropped event, which the class table marks as not serialized, so the scene data does
// not supply it. Scripts can therefore add their listeners to it without making it first.
void DragToTarget_ctor(Game_DragToTarget* self)
{
    self->dropped =
        vo2rod_collections::NewObject<Game_DragToTarget_DroppedEvent>(VO2ROD_CLASS(Game_DragToTarget_DroppedEvent));
    DroppedEvent_ctor(self->dropped);
}
} // namespace

void DragToTarget_Start(Game_DragToTarget* self)
{
    // The switch is read once, at start: EnableDrag called later does not add these listeners.
    if (!self->dragEnabled)
        return;
    ListenToOwnEvent(self, self->pressed, "ForgetDropTarget");
    ListenToOwnEvent(self, self->released, "ForgetStep");
}

void DragToTarget_OnPress(Game_DragToTarget* self)
{
    // The pressed listeners run before the finger's points are stored. They may move or restyle
    // the object, since only finger positions are recorded below.
    RaiseIfPresent(self->pressed);
    const VuruzEngine_Vector3 world = PointerWorldPoint();
    // Both points start out equal, so the first drag step is measured from the press. The object
    // keeps its offset to the finger instead of jumping under it.
    self->lastPointer = world;
    self->pressPointer = world;
    // Makes the threshold event ready again for each press. The near-point flag is not reset here.
    self->thresholdFired = false;
    PlayTouchSound(self->dragSound);
}

void DragToTarget_OnDrag(Game_DragToTarget* self)
{
    const VuruzEngine_Vector3 world = PointerWorldPoint();
    // Only the change since the last message moves the object: a finger going from x = 2 to x =
    // 2.5 adds 0.5 to it.
    const VuruzEngine_Vector3 delta = Vector3_op_Subtraction(world, self->lastPointer);
    self->lastDelta = delta;
    VuruzEngine_Transform* transform = OwnTransform(self);
    VuruzEngine_Vector3 position = Transform_get_position(transform);
    const bool passed = MoveAlongAxes(self, position, world, delta);
    if (self->clampEnabled)
        Clamp(self, position);
    Transform_set_position(transform, position);
    // The test uses the object's position after the clamp, not the finger's, so a near point more
    // than 1 unit outside the limits is never reached.
    if (self->nearPointEnabled && Vector3_Distance(position, self->nearPoint) <= kNearPointRadius)
    {
        // Mode 1 raises the event on each drag message while the object is within the radius. Mode
        // 0 raises it the first time only, and no code here clears its flag, so a second drag does
        // not repeat it.
        if (self->nearPointMode == 1)
            RaiseIfPresent(self->nearPointReached);
        else if (self->nearPointMode == 0 && !self->nearPointFired)
        {
            self->nearPointFired = true;
            RaiseIfPresent(self->nearPointReached);
        }
    }
    if (passed && self->thresholdEventEnabled && !self->thresholdFired)
    {
        // Set before the event is raised and also when there is none, so a listener or the error
        // message comes at most once per press.
        self->thresholdFired = true;
        if (self->thresholdReached != nullptr)
            VuruzEvent_Invoke(self->thresholdReached);
        else
            Debug_LogError(reinterpret_cast<ScriptingObject*>(
                scripting_string_new("DragToTarget: the threshold was passed but no event listens to it")));
    }
    // Moves on even when the clamp held the object back. With maxX = 5 and the object at 5, a
    // finger going 3 further and then 1 back brings the object to 4 at once.
    self->lastPointer = world;
}

void DragToTarget_OnRelease(Game_DragToTarget* self)
{
    if (self->stopSoundOnRelease)
        StopTouchSound(self->dragSound);
    if (self->raycastOnRelease)
    {
        // The ray goes through the finger, not through the object's centre, and only the
        // drop-target layers count. A hit therefore means the finger itself was over the target.
        const VuruzEngine_Ray ray = Camera_ScreenPointToRay(Camera_get_main(), PointerScreenPoint());
        VuruzEngine_RaycastHit2D hit = Physics2D_GetRayIntersection(ray, kTouchRayDistance, kDropTargetLayerMask);
        if (RaycastHit2D_get_collider(&hit) != nullptr)
            self->dropTarget = reinterpret_cast<VuruzEngine_Transform*>(RaycastHit2D_get_transform(&hit));
    }
    // Dropped goes out before released, and only when there is an object to report. DragSwapSprite
    // depends on this order: it notes the hit here and acts on it in released.
    if (self->dropped != nullptr && self->dropTarget != nullptr)
        VuruzEvent1_Invoke<ScriptingObject*>(&self->dropped->base, reinterpret_cast<ScriptingObject*>(self->dropTarget));
    // Cleared before released is raised, so a released listener reading get_DropTarget gets null.
    // The object has to be taken from the argument of dropped.
    self->dropTarget = nullptr;
    RaiseIfPresent(self->released);
}

bool DragToTarget_get_DragEnabled(Game_DragToTarget* self)
{
    return self->dragEnabled;
}

// Stores the switch that Start and SnapToTarget read; the press, drag and release handlers here do
// not look at it.
void DragToTarget_set_DragEnabled(Game_DragToTarget* self, bool value)
{
    self->dragEnabled = value;
}

void DragToTarget_EnableDrag(Game_DragToTarget* self)
{
    self->dragEnabled = true;
}

void DragToTarget_DisableDrag(Game_DragToTarget* self)
{
    self->dragEnabled = false;
}

// Replaces the transform SnapToTarget goes to. The object doesn't move until that call.
void DragToTarget_SetHome(Game_DragToTarget* self, VuruzEngine_Transform* value)
{
    self->target = value;
}

void DragToTarget_SetClampEnabled(Game_DragToTarget* self, bool value)
{
    self->clampEnabled = value;
}

// Sets the bounds only; clampEnabled and clampMode decide whether and on which axes they apply.
// The arguments are both minimums, then both maximums, and as four floats a swapped pair would
// compile unnoticed. DragRangeDown passes 0, -14.4, 0 and its start height, which in mode 0 holds
// x at 0 and lets y run between the other two.
void DragToTarget_SetClamp(Game_DragToTarget* self, float minX, float minY, float maxX, float maxY)
{
    self->minX = minX;
    self->minY = minY;
    self->maxX = maxX;
    self->maxY = maxY;
}

// This is the finger's step, not the object's: in axis mode 1 a finger step of (2, 3) is reported
// in full although only x moved.
VuruzEngine_Vector3 DragToTarget_get_LastDelta(Game_DragToTarget* self)
{
    return self->lastDelta;
}

VuruzEngine_Transform* DragToTarget_get_DropTarget(Game_DragToTarget* self)
{
    return self->dropTarget;
}

// Puts the object on the target's x and y with the target's rotation, but always at z = 0. With
// the drag switched off it does nothing; otherwise the target must be set, as it is used without a
// check.
void DragToTarget_SnapToTarget(Game_DragToTarget* self)
{
    if (!self->dragEnabled)
        return;
    const VuruzEngine_Vector3 home = Transform_get_position(self->target);
    VuruzEngine_Transform* transform = OwnTransform(self);
    Transform_set_position(transform, VuruzEngine_Vector3{home.x, home.y, 0.0f});
    Transform_set_rotation(transform, Transform_get_rotation(self->target));
}

VO2ROD_CLASS_BEGIN(Game_DragToTarget_DroppedEvent, VUZ_GAME_IMAGE, "", "DroppedEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Game_DragToTarget));
    VO2ROD_METHOD(".ctor", DroppedEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Game_DragToTarget, VUZ_GAME_IMAGE, "", "DragToTarget", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const char* event = "VuruzEngine.Events.VuruzEvent";
    const uint32_t pub = kFieldAttrPublic;
    // State of the current drag: private and kept out of the scene data, so it starts fresh with
    // each loaded component.
    const uint32_t state = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(axisMode, "System.Int32", pub);
    VO2ROD_FIELD(raycastOnRelease, "System.Boolean", pub);
    VO2ROD_FIELD(dragEnabled, "System.Boolean", pub);
    VO2ROD_FIELD(target, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(thresholdEventEnabled, "System.Boolean", pub);
    VO2ROD_FIELD(threshold, "System.Single", pub);
    VO2ROD_FIELD(nearPointEnabled, "System.Boolean", pub);
    VO2ROD_FIELD(nearPoint, "VuruzEngine.Vector3", pub);
    VO2ROD_FIELD(nearPointMode, "System.Int32", pub);
    VO2ROD_FIELD(clampEnabled, "System.Boolean", pub);
    VO2ROD_FIELD(clampMode, "System.Int32", pub);
    VO2ROD_FIELD(maxX, "System.Single", pub);
    VO2ROD_FIELD(maxY, "System.Single", pub);
    VO2ROD_FIELD(minX, "System.Single", pub);
    VO2ROD_FIELD(minY, "System.Single", pub);
    VO2ROD_FIELD(pressed, event, pub);
    VO2ROD_FIELD(released, event, pub);
    VO2ROD_FIELD(thresholdReached, event, pub);
    VO2ROD_FIELD(nearPointReached, event, pub);
    // Public for other scripts to listen to, but not serialized; the constructor fills it.
    VO2ROD_FIELD(dropped, "DragToTarget/DroppedEvent", kFieldAttrPublic | kFieldAttrNotSerialized);
    VO2ROD_FIELD(stopSoundOnRelease, "System.Boolean", pub);
    VO2ROD_FIELD(dragSound, "System.String", pub);
    VO2ROD_FIELD(lastPointer, "VuruzEngine.Vector3", state);
    VO2ROD_FIELD(pressPointer, "VuruzEngine.Vector3", state);
    VO2ROD_FIELD(thresholdFired, "System.Boolean", state);
    VO2ROD_FIELD(nearPointFired, "System.Boolean", state);
    VO2ROD_FIELD(lastDelta, "VuruzEngine.Vector3", state);
    VO2ROD_FIELD(dropTarget, "VuruzEngine.Transform", state);
    const uint32_t message = kMethodAttrPrivate;
    VO2ROD_METHOD("Start", DragToTarget_Start, "System.Void", "", message);
    // The engine's pointer messages, which the first touch also sends.
    VO2ROD_METHOD(PointerMessages::kPressed, DragToTarget_OnPress, "System.Void", "", message);
    VO2ROD_METHOD(PointerMessages::kDragged, DragToTarget_OnDrag, "System.Void", "", message);
    VO2ROD_METHOD(PointerMessages::kReleased, DragToTarget_OnRelease, "System.Void", "", message);
    // This and the next entry exist for ListenToOwnEvent, which finds them by these names.
    VO2ROD_METHOD("ForgetDropTarget", DragToTarget_ForgetDropTarget, "System.Void", "", message);
    VO2ROD_METHOD("ForgetStep", DragToTarget_ForgetStep, "System.Void", "", message);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t operation = kMethodAttrPublic;
    VO2ROD_METHOD("get_DragEnabled", DragToTarget_get_DragEnabled, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_DragEnabled", DragToTarget_set_DragEnabled, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("EnableDrag", DragToTarget_EnableDrag, "System.Void", "", operation);
    VO2ROD_METHOD("DisableDrag", DragToTarget_DisableDrag, "System.Void", "", operation);
    VO2ROD_METHOD("SetHome", DragToTarget_SetHome, "System.Void", "VuruzEngine.Transform", operation);
    VO2ROD_METHOD("SetClampEnabled", DragToTarget_SetClampEnabled, "System.Void", "System.Boolean", operation);
    // The type list must follow the order of the C++ parameters: minX, minY, maxX, maxY.
    VO2ROD_METHOD("SetClamp", DragToTarget_SetClamp, "System.Void",
                  "System.Single,System.Single,System.Single,System.Single", operation);
    VO2ROD_METHOD("get_LastDelta", DragToTarget_get_LastDelta, "VuruzEngine.Vector3", "", accessor);
    VO2ROD_METHOD("get_DropTarget", DragToTarget_get_DropTarget, "VuruzEngine.Transform", "", accessor);
    VO2ROD_METHOD("SnapToTarget", DragToTarget_SnapToTarget, "System.Void", "", operation);
    VO2ROD_METHOD(".ctor", DragToTarget_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
