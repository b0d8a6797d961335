/*
 * Finds the animator that goes with this component once, in Start, and then drives one named bool
 * on it: true from On, false from Off. Both read the field that Start fills, so Start has to run
 * before either is called. No state is kept here, so a repeated On or Off just sends the same
 * value again.
 */
#include "Game/AnimatorBoolSwitch.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"

const char* const kAnimatorSwitchBool = "On";

void AnimatorBoolSwitch_Start(Game_AnimatorBoolSwitch* self)
{
    self->animator = reinterpret_cast<VuruzEngine_Animator*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_Animator)));
}

void AnimatorBoolSwitch_On(Game_AnimatorBoolSwitch* self)
{
    SetBool(self->animator, kAnimatorSwitchBool, true);
}

void AnimatorBoolSwitch_Off(Game_AnimatorBoolSwitch* self)
{
    SetBool(self->animator, kAnimatorSwitchBool, false);
}

VO2ROD_CLASS_BEGIN(Game_AnimatorBoolSwitch, VUZ_GAME_IMAGE, "", "AnimatorBoolSwitch",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", AnimatorBoolSwitch_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("On", AnimatorBoolSwitch_On, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Off", AnimatorBoolSwitch_Off, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
