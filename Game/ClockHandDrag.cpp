/*
 * Turns a drag around a clock's centre into clockwise steps of its hands. A press arms firstDrag,
 * each drag message aims the handle at the pointer and measures the change of its z angle, and
 * ApplyStep passes accepted steps on to the pivot and the slow hand. Release lines the handle up
 * with the pivot again. The step and turning fields are open to other scripts through the
 * accessors.
 */
#include "Game/ClockHandDrag.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/PointerMessages.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr float kPointerDepth = 10.0f;
// Steps beyond this are the 0/360 seam, not a turn.
constexpr float kLargestStep = -150.0f;
constexpr float kSlowHandRatio = 12.0f;

// Angles fall as the hand turns clockwise, so only steps from -150 to 0 count. A crossing of 0/360
// is dropped either way: 358 to 2 gives -356, and 2 to 358 gives 356. A step of -6 turns the pivot
// by -6 and the slow hand by -0.5.
void ApplyStep(Game_ClockHandDrag* self)
{
    if (self->step < kLargestStep || self->step > 0.0f)
        return;
    WorkZone_TurnZ(self->pivot, self->step);
    if (self->step <= 1.0f)
        WorkZone_TurnZ(self->slowHand, self->step / kSlowHandRatio);
}
} // namespace

void ClockHandDrag_ctor(Game_ClockHandDrag* self)
{
    self->turned = VuruzEvent_New();
}

void ClockHandDrag_Start(Game_ClockHandDrag* self)
{
    self->pointerWorld = Transform_get_position(self->pivot);
}

void ClockHandDrag_OnMouseDown(Game_ClockHandDrag* self)
{
    self->firstDrag = true;
}

void ClockHandDrag_DragTurn(Game_ClockHandDrag* self)
{
    VuruzEngine_Transform* handle = TransformOf(self);
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    // The z given here is the distance from the camera, not a world coordinate.
    self->pointerWorld = Camera_ScreenToWorldPoint(Camera_get_main(), VuruzEngine_Vector3{mouse.x, mouse.y, kPointerDepth});
    const VuruzEngine_Vector3 centre = Transform_get_position(self->pivot);
    const VuruzEngine_Vector3 up{self->pointerWorld.x - centre.x, self->pointerWorld.y - centre.y,
                                 self->pointerWorld.z - centre.z};
    // With forward fixed on the z axis the handle can only spin in the clock's plane; the length
    // of up does not matter.
    Transform_set_rotation(handle, Quaternion_LookRotation(VuruzEngine_Vector3{0.0f, 0.0f, 1.0f}, up));
    // The first drag frame takes the handle's new angle as its reference, so the step is 0 and the
    // hands do not jump to the finger.
    if (self->firstDrag)
    {
        self->lastAngle = Transform_get_eulerAngles(handle).z;
        self->firstDrag = false;
    }
    self->step = Transform_get_eulerAngles(handle).z - self->lastAngle;
    self->turning = false;
    if (self->step > kLargestStep && self->step < 0.0f)
    {
        if (self->turned == nullptr)
            vo2rod_collections::RaiseNullReference();
        // Listeners run before the hands move and before turning is set: they can read the new
        // step but find turning false. A step they set through set_Step is the one ApplyStep uses.
        VuruzEvent_Invoke(self->turned);
        self->turning = true;
    }
    ApplyStep(self);
    // Read again after ApplyStep, so that if the handle hangs under the pivot, the turn it was
    // carried through is not measured as drag next frame.
    self->lastAngle = Transform_get_eulerAngles(handle).z;
}

void ClockHandDrag_OnMouseUp(Game_ClockHandDrag* self)
{
    // The step keeps its last value after release; only turning tells that the drag is over.
    Transform_set_eulerAngles(TransformOf(self), Transform_get_eulerAngles(self->pivot));
    self->turning = false;
}

float ClockHandDrag_get_Step(Game_ClockHandDrag* self)
{
    return self->step;
}

void ClockHandDrag_set_Step(Game_ClockHandDrag* self, float value)
{
    self->step = value;
}

bool ClockHandDrag_get_Turning(Game_ClockHandDrag* self)
{
    return self->turning;
}

void ClockHandDrag_set_Turning(Game_ClockHandDrag* self, bool value)
{
    self->turning = value;
}

VO2ROD_CLASS_BEGIN(Game_ClockHandDrag, VUZ_GAME_IMAGE, "", "ClockHandDrag", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(pivot, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(slowHand, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(step, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(turning, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(turned, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(lastAngle, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(firstDrag, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(pointerWorld, "VuruzEngine.Vector3", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", ClockHandDrag_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("Start", ClockHandDrag_Start, "System.Void", "", kMethodAttrPrivate);
    // The pointer handlers are registered under the shared message names, whatever the functions
    // are called here.
    VO2ROD_METHOD(PointerMessages::kPressed, ClockHandDrag_OnMouseDown, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(PointerMessages::kDragged, ClockHandDrag_DragTurn, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(PointerMessages::kReleased, ClockHandDrag_OnMouseUp, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Step", ClockHandDrag_get_Step, "System.Single", "", accessor);
    VO2ROD_METHOD("set_Step", ClockHandDrag_set_Step, "System.Void", "System.Single", accessor);
    VO2ROD_METHOD("get_Turning", ClockHandDrag_get_Turning, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Turning", ClockHandDrag_set_Turning, "System.Void", "System.Boolean", accessor);
VO2ROD_CLASS_END()
