/*
 * Tilts a vessel by an input axis while it is low enough and runs a pour animation only while the
 * angle really changes. Update checks the height and either calls Tilt or pauses the pour.
 * FinishPour records that the pour is done, and ReturnHome reads that flag to decide whether to
 * play the finish before sending the vessel back. The pour and finish tweens are addressed by
 * separate ids.
 */
#include "Game/TiltPour.h"
#include <algorithm>
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/StirAndReveal.h"
#include "Game/WorkZone.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kTiltPourId = "pour";
const char* const kTiltFinishId = "pourFinish";
const char* const kTiltSound = "tilt";
const char* const kPourFinishSound = "pourDone";

namespace
{
void PlayFinish(Tweens_TweenAnimation* animation)
{
    TweenAnimation_DOPlayById(Need(animation), scripting_string_new(kTiltFinishId));
}
} // namespace

void TiltPour_ctor(Game_TiltPour* self)
{
    // Defaults for a new component. The two angle limits get no value here, so they have to be set
    // on the component.
    self->returnTime = 0.4f;
    self->activeBelowY = -2.6f;
    self->tiltSpeed = 7.0f;
}

void TiltPour_Update(Game_TiltPour* self)
{
    VuruzEngine_Transform* vessel = TransformOf(self);
    // The line itself counts as below: with the default of -2.6, a vessel at exactly -2.6 tilts.
    if (Transform_get_position(vessel).y <= self->activeBelowY)
        TiltPour_Tilt(self);
    else
        TweenAnimation_DOPauseAllById(Need(self->pourAnimation), scripting_string_new(kTiltPourId));
}

void TiltPour_Tilt(Game_TiltPour* self)
{
    VuruzEngine_Transform* vessel = TransformOf(self);
    const float a = Input_GetAxis(scripting_string_new(kStirAxis));
    // The sound follows changes of the axis, not its size: a steady pull is silent after its first
    // call, and letting go back to zero sounds once more.
    if (a != self->lastAxis)
    {
        AudioController_Play(kTiltSound);
        self->lastAxis = a;
    }
    VuruzEngine_Vector3 euler = Transform_get_eulerAngles(vessel);
    // An axis value of 0.5 at speed 7 adds 3.5 degrees per call, and the sum is then held between
    // the limits. Should minAngle exceed maxAngle, maxAngle wins because min is applied last.
    euler.z = std::min(std::max(euler.z + a * self->tiltSpeed, self->minAngle), self->maxAngle);
    Transform_set_eulerAngles(vessel, euler);
    // Read back so that the comparison uses the angle as the engine reports it, which can differ
    // in form from the one written, such as 270 for -90.
    euler = Transform_get_eulerAngles(vessel);
    // An unchanged angle means no input or a vessel resting against a limit, and in both cases the
    // pour stops even if the axis is still held.
    if (Vector3_op_Equality(euler, self->lastEuler))
    {
        TweenAnimation_DOPauseAllById(Need(self->pourAnimation), scripting_string_new(kTiltPourId));
        return;
    }
    self->lastEuler = euler;
    TweenAnimation_DOPlayById(Need(self->pourAnimation), scripting_string_new(kTiltPourId));
}

void TiltPour_FinishPour(Game_TiltPour* self)
{
    AudioController_Play(kPourFinishSound);
    self->poured = true;
    // Hides the object that carries the pour animation; pourEndObject takes its place.
    SetActive(GameObjectOf(self->pourAnimation), false);
    SetActive(self->pourEndObject, true);
}

void TiltPour_ReturnHome(Game_TiltPour* self)
{
    if (self->poured)
    {
        SetActive(self->finishObject, true);
        PlayFinish(self->finishAnimationA);
        PlayFinish(self->finishAnimationB);
    }
    // Runs whether or not the pour is done. The position comes from the home field, but the
    // rotation is fixed at -90 degrees around z.
    WorkZone_TweenHome(TransformOf(self), self->home, VuruzEngine_Vector3{0.0f, 0.0f, -90.0f}, self->returnTime);
}

void TiltPour_StopTweens(Game_TiltPour* self)
{
    // Pauses the tweens of the vessel's transform, the same object ReturnHome hands over for its
    // tween; they are not killed.
    Tweens_Pause(reinterpret_cast<ScriptingObject*>(TransformOf(self)));
}

VO2ROD_CLASS_BEGIN(Game_TiltPour, VUZ_GAME_IMAGE, "", "TiltPour", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    const char* animation = "Tweens.TweenAnimation";
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(pourAnimation, animation, kFieldAttrPublic);
    VO2ROD_FIELD(finishAnimationA, animation, kFieldAttrPublic);
    VO2ROD_FIELD(finishAnimationB, animation, kFieldAttrPublic);
    VO2ROD_FIELD(pourEndObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(returnTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(activeBelowY, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(minAngle, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(maxAngle, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(tiltSpeed, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(lastEuler, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(poured, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(lastAxis, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", TiltPour_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", TiltPour_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Tilt", TiltPour_Tilt, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("FinishPour", TiltPour_FinishPour, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReturnHome", TiltPour_ReturnHome, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("StopTweens", TiltPour_StopTweens, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
