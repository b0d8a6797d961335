/*
 * Plays a tween while a hold lasts and reports a cleared board on a release that finds the
 * finished flag set. Press and Release flip the holding flag, and Update acts on it each frame: it
 * pauses the tween when nothing is held, and otherwise adds frame time until the threshold lets
 * the tween play. The finished flag is written only by its property setter, so the tween's
 * progress does not set it here.
 */
#include "Game/HoldToPlayTween.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
const char* const kHoldingBool = "Holding";

bool HoldToPlayTween_get_Finished(Game_HoldToPlayTween* self)
{
    return self->finished;
}

void HoldToPlayTween_set_Finished(Game_HoldToPlayTween* self, bool value)
{
    self->finished = value;
}
} // namespace

void HoldToPlayTween_ctor(Game_HoldToPlayTween* self)
{
    // Sets only the threshold, in seconds; the field is public, so another value can replace it.
    self->holdThreshold = 1.0f;
}

void HoldToPlayTween_Press(Game_HoldToPlayTween* self)
{
    SetBool(self->animator, kHoldingBool, true);
    self->holding = true;
}

void HoldToPlayTween_Release(Game_HoldToPlayTween* self)
{
    SetBool(self->animator, kHoldingBool, false);
    self->holding = false;
    // The flag is tested at release alone: if it is set in the middle of a hold, the board clears
    // when the finger lifts.
    if (self->finished)
        LevelMainScript_Call(self->level, "BoardCleared");
}

void HoldToPlayTween_Update(Game_HoldToPlayTween* self)
{
    if (!self->holding)
    {
        // Runs on each idle frame, also before the first press, so anim is needed from the first
        // Update on.
        TweenAnimation_DOPause(Need(self->anim));
        return;
    }
    self->heldTime += Time_get_deltaTime();
    // With a threshold of 1, a hold of 0.6 seconds shows nothing and the next hold starts the
    // tween about 0.4 seconds in. Later holds then play from their first frame.
    if (self->heldTime >= self->holdThreshold)
    {
        SetActive(self->showObject, true);
        TweenAnimation_DOPlay(Need(self->anim));
    }
}

VO2ROD_CLASS_BEGIN(Game_HoldToPlayTween, VUZ_GAME_IMAGE, "", "HoldToPlayTween", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(showObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(anim, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(finished, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(holdThreshold, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(heldTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(holding, "System.Boolean", kFieldAttrPrivate);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", HoldToPlayTween_ctor, "System.Void", "", wired | kMethodAttrSpecialName);
    VO2ROD_METHOD("Press", HoldToPlayTween_Press, "System.Void", "", wired);
    VO2ROD_METHOD("Release", HoldToPlayTween_Release, "System.Void", "", wired);
    VO2ROD_METHOD("Update", HoldToPlayTween_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Finished", HoldToPlayTween_get_Finished, "System.Boolean", "", wired | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_Finished", HoldToPlayTween_set_Finished, "System.Void", "System.Boolean",
                  wired | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
