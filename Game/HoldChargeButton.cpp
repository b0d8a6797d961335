/*
 * Adds up the time a button is held and asks the level to clear once the total suffices. The level
 * arms the button first; an armed press starts a hold, Update adds frame time to it, and the
 * release ends it and checks the total. Before arming, press and release only swap the sprite.
 */
#include "Game/HoldChargeButton.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
const char* const kChargeSound = "hold_charge";
const char* const kArmTrigger = "Arm";
const char* const kHoldingBool = "Holding";
const char* const kHeldTimeFloat = "HeldTime";
const float kRevealDelay = 0.5f;
const float kClearDelay = 2.0f;
// ClearAfter of every level's main script.
const char* const kClearAfterOperation = "ClearLevelAfter";
} // namespace

void HoldChargeButton_Arm(Game_HoldChargeButton* self)
{
    self->armed = true;
    SetTrigger(self->animator, kArmTrigger);
    SetEnabled(self->chargeBehaviour, true);
    // ShowReveal is called by name after half a second, so it must stay registered under that
    // name.
    RunAfter(&self->base, kRevealDelay, "ShowReveal");
}

void HoldChargeButton_ShowReveal(Game_HoldChargeButton* self)
{
    SetActive(self->revealObject, true);
}

void HoldChargeButton_Press(Game_HoldChargeButton* self)
{
    if (self->armed)
    {
        PlayPieceSound(kChargeSound);
        LevelMainScript_Call(self->level, "ClearPieces");
        // Kept apart from the armed flag so that only a press made while armed counts. If the
        // button is armed in the middle of a press, releasing it just restores the sprite.
        self->holding = true;
        SetBool(self->animator, kHoldingBool, true);
    }
    SpriteRenderer_set_sprite(self->view, self->pressedSprite);
}

void HoldChargeButton_Update(Game_HoldChargeButton* self)
{
    // Time is counted in whole frames, so a press and release between two updates adds nothing.
    if (self->holding)
        self->heldTime += Time_get_deltaTime();
}

void HoldChargeButton_Release(Game_HoldChargeButton* self)
{
    if (self->holding)
    {
        StopPieceSound(kChargeSound);
        // Set before the holding flag drops, so the animator already has the new total when it
        // leaves the hold. This is the sum of all holds, not the length of the last one.
        SetFloat(self->animator, kHeldTimeFloat, self->heldTime);
        SetBool(self->animator, kHoldingBool, false);
        self->holding = false;
        // Checked only on release, so passing six seconds has no effect while the button is still
        // down. Holds of 2.5 and 3.0 seconds make 5.5 and fall short; another 0.5 reaches the
        // total.
        if (self->heldTime >= kHoldChargeSeconds)
        {
            SetActive(self->successObject, true);
            // A value argument is passed by address, unlike the object references other scripts
            // pass directly, so it needs a local that lives through the call.
            float delay = kClearDelay;
            void* arguments[] = {&delay};
            LevelMainScript_Call(self->level, kClearAfterOperation, arguments, 1);
        }
    }
    SpriteRenderer_set_sprite(self->view, self->releasedSprite);
}

VO2ROD_CLASS_BEGIN(Game_HoldChargeButton, VUZ_GAME_IMAGE, "", "HoldChargeButton",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(pressedSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(releasedSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(revealObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(chargeBehaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(heldTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(holding, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(armed, "System.Boolean", kFieldAttrPrivate);
    // Arm, Press and Release are public for outside callers; Update and ShowReveal below are
    // registered as private.
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Arm", HoldChargeButton_Arm, "System.Void", "", wired);
    VO2ROD_METHOD("Press", HoldChargeButton_Press, "System.Void", "", wired);
    VO2ROD_METHOD("Release", HoldChargeButton_Release, "System.Void", "", wired);
    VO2ROD_METHOD("Update", HoldChargeButton_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ShowReveal", HoldChargeButton_ShowReveal, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
