/*
 * Turns press and release calls into a timed hold and reports it to the level's main script by
 * operation name. Arm unlocks the button, Press starts a hold, Update adds frame time while it
 * lasts, and Release ends it and decides whether the charge is complete. The private fields carry
 * the state between these calls: armed gates the start of a hold, while holding gates both the
 * timing and the work of Release.
 */
#include "Game/HoldToCharge.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Time.h"

const char* const kChargeDestroyOperation = "DestroyDoomed";
const char* const kChargeCompleteOperation = "Finish";

namespace
{
const char* const kArmTrigger = "Arm";
const char* const kHoldBool = "Hold";
const char* const kChargeFloat = "Charge";
const char* const kHoldSound = "charge_hold";
constexpr float kRevealDelay = 0.5f;
} // namespace

void HoldToCharge_Arm(Game_HoldToCharge* self)
{
    self->armed = true;
    SetTrigger(self->animator, kArmTrigger);
    // The delayed call finds Reveal by the name registered in the class definition below, so the
    // two must change together. Presses already count during this half second, since armed is set
    // first.
    RunAfter(&self->base, kRevealDelay, "Reveal");
}

void HoldToCharge_Reveal(Game_HoldToCharge* self)
{
    SetEnabled(self->revealBehaviour, true);
    SetActive(self->revealObject, true);
}

void HoldToCharge_Press(Game_HoldToCharge* self)
{
    // Before arming, a press only swaps the sprite. As holding stays false, the matching release
    // only swaps it back.
    if (self->armed)
    {
        PlayPieceSound(kHoldSound);
        LevelMainScript_Call(self->main, kChargeDestroyOperation);
        self->holding = true;
        SetBool(self->animator, kHoldBool, true);
    }
    SpriteRenderer_set_sprite(Need(self->spriteRenderer), self->pressedSprite);
}

void HoldToCharge_Update(Game_HoldToCharge* self)
{
    if (self->holding)
        self->heldTime += Time_get_deltaTime();
}

void HoldToCharge_Release(Game_HoldToCharge* self)
{
    if (self->holding)
    {
        StopPieceSound(kHoldSound);
        // The animator gets the total of all holds so far, not the length of this one.
        SetFloat(self->animator, kChargeFloat, self->heldTime);
        SetBool(self->animator, kHoldBool, false);
        self->holding = false;
        // Holds of 2 and 3.5 seconds sum to 5.5, so the second release passes the test of 5.
        // Reaching 5 in the middle of a hold does nothing until the release.
        if (self->heldTime >= kFullChargeSeconds)
            LevelMainScript_Call(self->main, kChargeCompleteOperation);
    }
    SpriteRenderer_set_sprite(Need(self->spriteRenderer), self->releasedSprite);
}

VO2ROD_CLASS_BEGIN(Game_HoldToCharge, VUZ_GAME_IMAGE, "", "HoldToCharge", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(spriteRenderer, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(pressedSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(releasedSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(revealObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(revealBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(heldTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(holding, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(armed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Arm", HoldToCharge_Arm, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reveal", HoldToCharge_Reveal, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Press", HoldToCharge_Press, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Update", HoldToCharge_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Release", HoldToCharge_Release, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
