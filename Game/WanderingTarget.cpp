/*
 * Moves a creature by way of a follower component, reacting to the names of the triggers it
 * touches. Start caches the follower, its speed and its target; the trigger callbacks store the
 * last name, and Update acts on it every frame. In mode 2 control runs as a chain: DropIn tweens
 * the creature down, completion calls DelayFollow, and that schedules FlyOff. Hide puts back the
 * place and speed for the next Show.
 */
#include "Game/WanderingTarget.h"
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
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kWanderWallA = "WallA";
const char* const kWanderWallB = "WallB";
const char* const kWanderPaceZone = "PaceZone";
const char* const kWanderFlyBlocker = "FlyBlocker";

namespace
{
const VuruzEngine_Vector3 kDropInEnd{8.64f, 0.0f, 0.0f};
// The drop keeps x at 8.64 and falls from y 7 to 0 in 2 seconds; with the 1 second delay, the
// fly-off begins about 3 seconds after Show.
const VuruzEngine_Vector3 kDropInStart{8.64f, 7.0f, 0.0f};
const VuruzEngine_Vector3 kFlyOffTarget{8.64f, 20.0f, 0.0f};
const float kDropInSeconds = 2.0f;
const float kFlyOffDelay = 1.0f;

bool Is(ScriptingString* name, const char* expected)
{
    // A null name matches nothing, which covers lastZone before the first trigger is touched.
    return name != nullptr && String_CompareOrdinal(name, scripting_string_new(expected)) == 0;
}

VuruzEngine_Transform* Own(Game_WanderingTarget* self)
{
    return TransformOf(self);
}

void DropIn(Game_WanderingTarget* self)
{
    // The completion action is bound by name, so the string must match the DelayFollow registered
    // below.
    Tweens_Move(Own(self), kDropInEnd, kDropInSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(&self->base.base.base.base.header, "DelayFollow")));
}

ScriptingString* NameOf(VuruzEngine_Collider2D* other)
{
    Need(other);
    return EngineObject_get_name(&other->base.base.base);
}
} // namespace

void WanderingTarget_Start(Game_WanderingTarget* self)
{
    self->follow = reinterpret_cast<SmoothFollow*>(SiblingComponent(self, VO2ROD_CLASS(SmoothFollow)));
    // Remembered because the pace changes and the fly-off overwrite the smoothing time, and Hide
    // needs the original to restore it.
    self->baseSpeed = SmoothFollow_get_smoothTime(Need(self->follow));
    self->followTarget = SmoothFollow_get_target(self->follow);
    if (self->mode == 2)
        DropIn(self);
}

void WanderingTarget_Show(Game_WanderingTarget* self)
{
    SetActive(GameObjectOf(self), true);
    if (self->mode == 2)
    {
        // The drop in Start begins wherever the creature stands, but a show after a hide must
        // first lift it from home to the top.
        Transform_set_position(Own(self), kDropInStart);
        DropIn(self);
    }
}

void WanderingTarget_Hide(Game_WanderingTarget* self)
{
    self->inside = false;
    SetActive(GameObjectOf(self), false);
    // A creature never shown has not started: its follower still has its own speed, so only its place
    // is reset (a reset of the catches hides every creature, shown or not).
    if (self->follow != nullptr)
    {
        // FlyOff switches the follower on; it goes off again here so that it does not pull against
        // the next drop-in tween.
        if (self->mode == 2)
            SetEnabled(&self->follow->base.base, false);
        SmoothFollow_set_smoothTime(self->follow, self->baseSpeed);
    }
    Transform_set_position(Own(self), VuruzEngine_Vector3{self->home.x, self->home.y, 0.0f});
}

void WanderingTarget_OnTriggerEnter2D(Game_WanderingTarget* self, VuruzEngine_Collider2D* other)
{
    self->lastZone = NameOf(other);
    // An unset zoneName never counts as inside, whatever is touched.
    if (self->zoneName != nullptr && String_CompareOrdinal(self->lastZone, self->zoneName) == 0)
        self->inside = true;
}

void WanderingTarget_OnTriggerExit2D(Game_WanderingTarget* self, VuruzEngine_Collider2D* other)
{
    // Overwritten whichever trigger was left, while inside falls only on leaving the creature's
    // own zone.
    self->lastZone = scripting_string_new("");
    if (self->zoneName != nullptr && String_CompareOrdinal(NameOf(other), self->zoneName) == 0)
        self->inside = false;
}

void WanderingTarget_Update(Game_WanderingTarget* self)
{
    const VuruzEngine_Vector3 home{self->home.x, self->home.y, 0.0f};
    // lastZone persists between frames, so the creature is put home again each frame until another
    // trigger event changes the name. In mode 1 the speed set here or in the pace zone outlasts
    // the contact; Hide restores it.
    if (Is(self->lastZone, kWanderWallA))
    {
        Transform_set_position(Own(self), home);
        if (self->mode == 1)
            SmoothFollow_set_smoothTime(Need(self->follow), self->speedB);
    }
    else if (Is(self->lastZone, kWanderWallB))
        Transform_set_position(Own(self), home);
    else if (self->mode == 1 && Is(self->lastZone, kWanderPaceZone))
        SmoothFollow_set_smoothTime(Need(self->follow), self->speedA);
}

void WanderingTarget_DelayFollow(Game_WanderingTarget* self)
{
    RunAfter(&self->base, kFlyOffDelay, "FlyOff");
}

void WanderingTarget_FlyOff(Game_WanderingTarget* self)
{
    Need(self->follow);
    SetEnabled(&self->follow->base.base, true);
    // The follower's target moves, not the creature: it jumps to y 20 and the follower carries the
    // creature after it, with flySpeed as its smoothing time.
    Transform_set_position(self->followTarget, kFlyOffTarget);
    SmoothFollow_set_smoothTime(self->follow, self->flySpeed);
    auto* blocker = reinterpret_cast<VuruzEngine_GameObject*>(GameObject_Find(scripting_string_new(kWanderFlyBlocker)));
    Need(blocker);
    // Asked for by the base collider type, so the blocker may carry any kind of 2D collider.
    auto* collider = reinterpret_cast<VuruzEngine_Behaviour*>(
        GameObject_GetComponent(blocker, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Collider2D))));
    SetEnabled(collider, false);
}

VO2ROD_CLASS_BEGIN(Game_WanderingTarget, VUZ_GAME_IMAGE, "", "WanderingTarget", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(mode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(inside, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector2", kFieldAttrPublic);
    VO2ROD_FIELD(zoneName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(followTarget, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(follow, "SmoothFollow", kFieldAttrPrivate);
    VO2ROD_FIELD(lastZone, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(baseSpeed, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(speedA, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(speedB, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(flySpeed, "System.Single", kFieldAttrPublic);
    const char* collider = "VuruzEngine.Collider2D";
    VO2ROD_METHOD("Start", WanderingTarget_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", WanderingTarget_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnTriggerEnter2D", WanderingTarget_OnTriggerEnter2D, "System.Void", collider, kMethodAttrPrivate);
    VO2ROD_METHOD("OnTriggerExit2D", WanderingTarget_OnTriggerExit2D, "System.Void", collider, kMethodAttrPrivate);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Show", WanderingTarget_Show, "System.Void", "", wired);
    VO2ROD_METHOD("Hide", WanderingTarget_Hide, "System.Void", "", wired);
    VO2ROD_METHOD("DelayFollow", WanderingTarget_DelayFollow, "System.Void", "", wired);
    VO2ROD_METHOD("FlyOff", WanderingTarget_FlyOff, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
