/*
 * Handles taps on a creature's catch zone and keeps the zone's caught state, which is spread over
 * an object, a collider and an animator flag. Start has to run first, because the other methods
 * use the collider and animator it looks up. Tap decides between a catch and a miss and reports to
 * the level by method name, so those names must match what the level registers.
 */
#include "Game/TapCatcher.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
const char* const kTapTrigger = "Tap";
const char* const kNudgeTrigger = "Nudge";
const char* const kCaughtBool = "Caught";

} // namespace

void TapCatcher_Start(Game_TapCatcher* self)
{
    self->collider = reinterpret_cast<VuruzEngine_Collider2D*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
    self->animator = reinterpret_cast<VuruzEngine_Animator*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Animator)));
}

void TapCatcher_Tap(Game_TapCatcher* self)
{
    SetTrigger(self->animator, kTapTrigger);
    // On a hit the zone changes its own state before the level hears of it. On a miss the level is
    // asked for its catch count, which must come back as a boxed Int32 to be unboxed here, and a
    // reset is requested only when it is not zero.
    if (Need(self->target)->inside)
    {
        TapCatcher_Catch(self);
        LevelMainScript_Call(self->level, "Caught");
    }
    else if (*static_cast<int32_t*>(scripting_object_unbox(LevelMainScript_Call(self->level, "get_CatchCount"))) != 0)
        LevelMainScript_Call(self->level, "ResetCatches");
}

void TapCatcher_Catch(Game_TapCatcher* self)
{
    WanderingTarget_Hide(Need(self->target));
    SetActive(self->caughtObject, true);
    SetEnabled(&self->collider->base, false);
    SetBool(self->animator, kCaughtBool, true);
}

// Reverses the object, collider and animator changes made by Catch. The target is not touched
// here.
void TapCatcher_Uncatch(Game_TapCatcher* self)
{
    SetActive(self->caughtObject, false);
    SetEnabled(&self->collider->base, true);
    SetBool(self->animator, kCaughtBool, false);
}

void TapCatcher_Nudge(Game_TapCatcher* self)
{
    SetTrigger(self->animator, kNudgeTrigger);
}

VO2ROD_CLASS_BEGIN(Game_TapCatcher, VUZ_GAME_IMAGE, "", "TapCatcher", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(target, "WanderingTarget", kFieldAttrPublic);
    VO2ROD_FIELD(caughtObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(collider, "VuruzEngine.Collider2D", kFieldAttrPrivate);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", TapCatcher_Start, "System.Void", "", kMethodAttrPrivate);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Tap", TapCatcher_Tap, "System.Void", "", wired);
    VO2ROD_METHOD("Catch", TapCatcher_Catch, "System.Void", "", wired);
    VO2ROD_METHOD("Uncatch", TapCatcher_Uncatch, "System.Void", "", wired);
    VO2ROD_METHOD("Nudge", TapCatcher_Nudge, "System.Void", "", wired);
VO2ROD_CLASS_END()
