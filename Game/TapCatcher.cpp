#include "Game/TapCatcher.h"
#include "Game/GameImage.h"
#include "Game/ScriptOperationCall.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"

namespace
{
const char* const kTapTrigger = "Tap";
const char* const kNudgeTrigger = "Nudge";
const char* const kCaughtBool = "Caught";

ScriptingObject* Level(Game_TapCatcher* self)
{
    return &self->level->base.base.base.base.header;
}
} // namespace

void TapCatcher_Start(Game_TapCatcher* self)
{
    self->collider = reinterpret_cast<VuruzEngine_Collider2D*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
    self->animator = reinterpret_cast<VuruzEngine_Animator*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Animator)));
}

void TapCatcher_Tap(Game_TapCatcher* self)
{
    Animator_SetTrigger(self->animator, scripting_string_new(kTapTrigger));
    RequireReference(self->target);
    if (self->target->inside)
    {
        TapCatcher_Catch(self);
        CallOperation(Level(self), "Caught");
    }
    else if (GetIntProperty(Level(self), "CatchCount") != 0)
        CallOperation(Level(self), "ResetCatches");
}

void TapCatcher_Catch(Game_TapCatcher* self)
{
    WanderingTarget_Hide(self->target);
    GameObject_SetActive(self->caughtObject, true);
    Behaviour_set_enabled(&self->collider->base, false);
    Animator_SetBool(self->animator, scripting_string_new(kCaughtBool), true);
}

void TapCatcher_Uncatch(Game_TapCatcher* self)
{
    GameObject_SetActive(self->caughtObject, false);
    Behaviour_set_enabled(&self->collider->base, true);
    Animator_SetBool(self->animator, scripting_string_new(kCaughtBool), false);
}

void TapCatcher_Nudge(Game_TapCatcher* self)
{
    Animator_SetTrigger(self->animator, scripting_string_new(kNudgeTrigger));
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
