/*
 * Animates one queue character and reports to the level by operation name. Moves are tweens whose
 * completion callbacks name the next method, so a longer action is a chain: Enter, FollowPath,
 * GoToTarget, StopAndArrive. Moves made for a tap end in ReleaseAll, moves made for a restore end
 * in Arrived, and the level relies on getting the right one. The character has a walking and a
 * seated form, and its state is shown through the animator of whichever is active.
 */
#include "Game/QueueWalker.h"
#include <cmath>
#include <memory>
#include <vector>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Indexed by state, so the order matters; ApplyState keeps the index within 0 to 2.
const char* const kQueueWalkerStateTriggers[3] = {"StateCalm", "StateHappy", "StateCross"};
const char* const kQueueWalkerWalkingBool = "Walking";

namespace
{
const int32_t kEaseLinear = 1;
const int32_t kEaseOutQuad = 6;
// Where Enter's first move ends and the waypoint path is joined.
const VuruzEngine_Vector3 kPathStart{-5.43f, 0.4f, 0.0f};
// The local y at which a hop turns round. It is an absolute height, not an offset from where the
// character stands.
const float kHopDepth = -2.5f;

ScriptingObject* Self(Game_QueueWalker* self)
{
    return &self->base.base.base.base.header;
}

VuruzEngine_Transform* Own(Game_QueueWalker* self)
{
    return TransformOf(self);
}

VuruzEngine_Transform* FormTransform(VuruzEngine_GameObject* form)
{
    return reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(Need(form)));
}

void SetWalking(Game_QueueWalker* self, bool walking)
{
    SetBool(self->walkAnimator, kQueueWalkerWalkingBool, walking);
}

void HopDown(VuruzEngine_Transform* own, float seconds)
{
    // Two yoyo loops go to the hop height and back, taking twice the given seconds: 0.5 gives 1.0,
    // the length of the sideways move it accompanies.
    Tweens_LocalMoveY(own, kHopDepth, seconds)->SetLoops(2, kLoopYoyo);
}

float Distance(const VuruzEngine_Vector3& a, const VuruzEngine_Vector3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The point at the share of the way along the polyline, by length.
VuruzEngine_Vector3 AlongPath(const std::vector<VuruzEngine_Vector3>& points, float share)
{
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += Distance(points[i - 1], points[i]);
    // Distance still to cover. For points at x 0, 4 and 10, a share of 0.7 gives 7; the first
    // segment uses up 4, and the remaining 3 of 6 puts the point halfway along the second, at x 7.
    float left = share * total;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const float length = Distance(points[i - 1], points[i]);
        // A segment between two equal points has no length and is skipped, which avoids dividing
        // by zero.
        if (left <= length && length > 0.0f)
        {
            const float t = left / length;
            const VuruzEngine_Vector3& a = points[i - 1];
            const VuruzEngine_Vector3& b = points[i];
            return VuruzEngine_Vector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        }
        left -= length;
    }
    // Reached when rounding leaves a little distance over at the end, or when there is a single
    // point. The list must not be empty; FollowPath puts the character's own position in first.
    return points.back();
}
} // namespace

void QueueWalker_Start(Game_QueueWalker* self)
{
    // The reports below go through this reference, so it has to be set before the first of them.
    self->level = LevelMainScript_Find();
}

// Brings a seated character back to its slot. The moves take 0.5, 1.25 and 0.5 seconds, so its
// arrival is reported about 2.25 seconds later.
void QueueWalker_Enter(Game_QueueWalker* self, int32_t index, VuruzEngine_Vector3 target)
{
    self->seated = false;
    // Kept in a field because GoToTarget is called by name, without arguments.
    self->targetPos = target;
    self->queueIndex = index;
    VuruzEngine_Transform* own = Own(self);
    VuruzEngine_Transform* seatedForm = FormTransform(self->seatedForm);
    // The character takes over the seated form's world pose, so the walking form appears where the
    // seated one was. This has to come before the form's local pose is zeroed below, which would
    // lose that place.
    Transform_set_position(own, Transform_get_position(seatedForm));
    Transform_set_rotation(own, Transform_get_rotation(seatedForm));
    SetActive(self->walkingForm, true);
    SetActive(self->seatedForm, false);
    Transform_set_localPosition(seatedForm, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    Transform_set_localRotation(seatedForm, VuruzEngine_Quaternion{0.0f, 0.0f, 0.0f, 1.0f});
    // Runs after the forms are swapped, because triggers go only to an active form.
    QueueWalker_ApplyState(self);
    SetWalking(self, true);
    // Undoes the shrink to 0.45 made by FollowTo. This and the rotation last 1 second and so run
    // on into the path.
    Tweens_Scale(own, VuruzEngine_Vector3{1.0f, 1.0f, 1.0f}, 1.0f);
    Tweens_Rotate(own, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    Tweens_Move(own, kPathStart, 0.5f)->SetEase(kEaseLinear)->OnComplete(Tweens_Callback(ActionOf(Self(self), "FollowPath")));
}

void QueueWalker_FollowPath(Game_QueueWalker* self)
{
    auto* waypoints = reinterpret_cast<ScriptingArray*>(LevelMainScript_Call(self->level, "get_Waypoints"));
    Need(waypoints);
    VuruzEngine_Transform* own = Own(self);
    // The path starts from the character's present position, so there is no jump to the first
    // waypoint.
    std::vector<VuruzEngine_Vector3> points{Transform_get_position(own)};
    const int32_t count = scripting_array_length32(waypoints);
    for (int32_t i = 0; i < count; ++i)
        points.push_back(*static_cast<VuruzEngine_Vector3*>(
            scripting_array_element_address(waypoints, sizeof(VuruzEngine_Vector3), i)));
    // By instance ID: the tween outlives nothing it cannot find again.
    const int32_t ownId = EngineObject_GetInstanceID(&own->base.base);
    // Held by both lambdas, which are called after this method has returned, so a local variable
    // would not do.
    auto share = std::make_shared<float>(0.0f);
    // The tween drives a share from 0 to 1 rather than a position. As AlongPath measures by
    // length, the speed is even however unequal the segments are.
    Tweens_To([share] { return *share; },
              [share, points, ownId](float value) {
                  *share = value;
                  auto* transform = reinterpret_cast<VuruzEngine_Transform*>(EngineObject_FindObjectFromInstanceID(ownId));
                  // If the object is no longer found, the step only stores the share and moves
                  // nothing.
                  if (transform != nullptr)
                      Transform_set_position(transform, AlongPath(points, value));
              },
              1.0f, 1.25f)
        ->SetEase(kEaseLinear)
        ->OnComplete(Tweens_Callback(ActionOf(Self(self), "GoToTarget")));
}

void QueueWalker_GoToTarget(Game_QueueWalker* self)
{
    Tweens_Move(Own(self), self->targetPos, 0.5f)
        ->SetEase(kEaseLinear)
        ->OnComplete(Tweens_Callback(ActionOf(Self(self), "StopAndArrive")));
    VuruzEngine_Transform* seatedForm = FormTransform(self->seatedForm);
    const VuruzEngine_Vector3 euler = Transform_get_eulerAngles(seatedForm);
    // Enter zeroed the form's local rotation while the character itself was still turning; this
    // clears any world angle that is left.
    if (euler.x != 0.0f || euler.y != 0.0f || euler.z != 0.0f)
        Transform_set_eulerAngles(seatedForm, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
}

void QueueWalker_StopAndArrive(Game_QueueWalker* self)
{
    SetWalking(self, false);
    LevelMainScript_Call(self->level, "Arrived");
}

// Restore move for a character still in the line. It must lead to exactly one Arrived report, or
// the level's count never matches and touch stays off.
void QueueWalker_MoveTo(Game_QueueWalker* self, int32_t index, float x)
{
    self->queueIndex = index;
    VuruzEngine_Transform* own = Own(self);
    // Already in place: no tween is needed, but the arrival still has to be counted.
    if (Transform_get_position(own).x == x)
    {
        LevelMainScript_Call(self->level, "Arrived");
        return;
    }
    SetWalking(self, true);
    // The callback hangs on the sideways tween; the hop beside it takes the same 1.0 second.
    Tweens_LocalMoveX(own, x, 1.0f)->OnComplete(Tweens_Callback(ActionOf(Self(self), "StopAndArrive")));
    HopDown(own, 0.5f);
}

// Same motion as MoveTo, but for a tap: it ends in StopAndRelease, so the level reopens touch
// instead of counting an arrival.
void QueueWalker_HopTo(Game_QueueWalker* self, int32_t index, float x)
{
    SetWalking(self, true);
    VuruzEngine_Transform* own = Own(self);
    Tweens_LocalMoveX(own, x, 1.0f)->OnComplete(Tweens_Callback(ActionOf(Self(self), "StopAndRelease")));
    HopDown(own, 0.5f);
    self->queueIndex = index;
}

// Has no callback, since the report comes from the character that was tapped. The index changes at
// once, before the slide is over.
void QueueWalker_SlideTo(Game_QueueWalker* self, int32_t index, float x)
{
    Tweens_LocalMoveX(Own(self), x, 1.0f);
    self->queueIndex = index;
}

void QueueWalker_Hop(Game_QueueWalker* self)
{
    SetWalking(self, true);
    // Here the callback sits on the looping tween and runs after both halves, 0.5 seconds in all.
    Tweens_LocalMoveY(Own(self), kHopDepth, 0.25f)
        ->SetLoops(2, kLoopYoyo)
        ->OnComplete(Tweens_Callback(ActionOf(Self(self), "StopAndRelease")));
}

void QueueWalker_StopAndRelease(Game_QueueWalker* self)
{
    SetWalking(self, false);
    LevelMainScript_Call(self->level, "ReleaseAll");
}

void QueueWalker_FollowTo(Game_QueueWalker* self, VuruzEngine_Transform* seat)
{
    // Delay and shrink together end 1.5 seconds after the start.
    Tweens_Scale(Own(self), VuruzEngine_Vector3{0.45f, 0.45f, 0.45f}, 1.25f)->SetEase(kEaseOutQuad)->SetDelay(0.25f);
    SetWalking(self, true);
    Need(self->follow);
    // The target is set before the follower is enabled, so it does not start out with an old one.
    SmoothFollow_set_target(self->follow, seat);
    SetEnabled(&self->follow->base.base, true);
}

void QueueWalker_Sit(Game_QueueWalker* self)
{
    // RestoreStep reads this flag to choose Enter over MoveTo.
    self->seated = true;
    Need(self->follow);
    SetEnabled(&self->follow->base.base, false);
    SetActive(self->walkingForm, false);
    SetActive(self->seatedForm, true);
    // Called after the swap, so that the seat animator receives the trigger.
    QueueWalker_ApplyState(self);
    LevelMainScript_Call(self->level, "ReleaseAll");
}

void QueueWalker_SetState(Game_QueueWalker* self, int32_t state)
{
    self->state = state;
    QueueWalker_ApplyState(self);
}

void QueueWalker_ApplyState(Game_QueueWalker* self)
{
    // A state outside 0 to 2 has no trigger and is ignored, which also protects the array index.
    if (self->state < 0 || self->state > 2)
        return;
    ScriptingString* trigger = scripting_string_new(kQueueWalkerStateTriggers[self->state]);
    // Each form is tested by itself, and an inactive one is passed over. That is why Enter and Sit
    // apply the state again after swapping forms.
    if (ActiveInHierarchy(self->walkingForm))
        Animator_SetTrigger(self->walkAnimator, trigger);
    if (ActiveInHierarchy(self->seatedForm))
        Animator_SetTrigger(self->seatAnimator, trigger);
}

void QueueWalker_Report(Game_QueueWalker* self)
{
    // The character passes itself as the only argument; the level reads its state and queueIndex
    // from it.
    void* arguments[] = {Self(self)};
    LevelMainScript_Call(self->level, "WalkerTapped", arguments, 1);
}

void QueueWalker_EnableTap(Game_QueueWalker* self)
{
    SetEnabled(self->tapBehaviour, true);
}

void QueueWalker_DisableTap(Game_QueueWalker* self)
{
    SetEnabled(self->tapBehaviour, false);
}

namespace
{
// These four accessors are reached through the class table; the C++ code here and in
// QueueJumpLevel uses the fields directly.
bool QueueWalker_get_Seated(Game_QueueWalker* self)
{
    return self->seated;
}

void QueueWalker_set_Seated(Game_QueueWalker* self, bool value)
{
    self->seated = value;
}

int32_t QueueWalker_get_QueueIndex(Game_QueueWalker* self)
{
    return self->queueIndex;
}

void QueueWalker_set_QueueIndex(Game_QueueWalker* self, int32_t value)
{
    self->queueIndex = value;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_QueueWalker, VUZ_GAME_IMAGE, "", "QueueWalker", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(state, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(follow, "SmoothFollow", kFieldAttrPublic);
    VO2ROD_FIELD(walkAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(seatAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(walkingForm, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(seatedForm, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(tapBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(seated, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(queueIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPrivate);
    VO2ROD_FIELD(targetPos, "VuruzEngine.Vector3", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Parameter list shared by HopTo, SlideTo and MoveTo: slot index, then x.
    const char* index = "System.Int32,System.Single";
    VO2ROD_METHOD("Start", QueueWalker_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Report", QueueWalker_Report, "System.Void", "", op);
    VO2ROD_METHOD("FollowTo", QueueWalker_FollowTo, "System.Void", "VuruzEngine.Transform", op);
    VO2ROD_METHOD("HopTo", QueueWalker_HopTo, "System.Void", index, op);
    VO2ROD_METHOD("SlideTo", QueueWalker_SlideTo, "System.Void", index, op);
    VO2ROD_METHOD("Hop", QueueWalker_Hop, "System.Void", "", op);
    VO2ROD_METHOD("SetState", QueueWalker_SetState, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("ApplyState", QueueWalker_ApplyState, "System.Void", "", op);
    VO2ROD_METHOD("MoveTo", QueueWalker_MoveTo, "System.Void", index, op);
    VO2ROD_METHOD("Sit", QueueWalker_Sit, "System.Void", "", op);
    VO2ROD_METHOD("Enter", QueueWalker_Enter, "System.Void", "System.Int32,VuruzEngine.Vector3", op);
    VO2ROD_METHOD("EnableTap", QueueWalker_EnableTap, "System.Void", "", op);
    VO2ROD_METHOD("DisableTap", QueueWalker_DisableTap, "System.Void", "", op);
    // This name and the next three are looked up as strings by the tween callbacks above, so a
    // rename has to be made in both places.
    VO2ROD_METHOD("FollowPath", QueueWalker_FollowPath, "System.Void", "", op);
    VO2ROD_METHOD("GoToTarget", QueueWalker_GoToTarget, "System.Void", "", op);
    VO2ROD_METHOD("StopAndArrive", QueueWalker_StopAndArrive, "System.Void", "", op);
    VO2ROD_METHOD("StopAndRelease", QueueWalker_StopAndRelease, "System.Void", "", op);
    VO2ROD_METHOD("get_Seated", QueueWalker_get_Seated, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Seated", QueueWalker_set_Seated, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_QueueIndex", QueueWalker_get_QueueIndex, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_QueueIndex", QueueWalker_set_QueueIndex, "System.Void", "System.Int32", accessor);
VO2ROD_CLASS_END()
