/*
 * Turns finger motion into the opacity of a picture. Update hands the transform, the height limit
 * and the Rub callback to WorkZone_Update; Rub then turns the tool, adds the motion to alpha and
 * calls the level's RubDone at the threshold. Start records the position that ReturnHome later
 * tweens back to.
 */
#include "Game/RubReveal.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/PieceScriptSteps.h"
#include "Game/StirAndReveal.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kRubVerticalAxis = "Mouse Y";

namespace
{
constexpr float kAlphaSweep = 255.0f;

// WorkZone_Update takes a plain function with an untyped pointer, so this adapter restores the
// type.
void Rub(void* script)
{
    RubReveal_Rub(static_cast<Game_RubReveal*>(script));
}
} // namespace

void RubReveal_ctor(Game_RubReveal* self)
{
    self->returnTime = 0.4f;
    self->activeBelowY = -2.6f;
    self->spinSpeed = 7.0f;
    self->doneAlpha = 0.7f;
}

void RubReveal_Start(Game_RubReveal* self)
{
    // Read at Start, before any rubbing, so home is the place where the scene put the tool.
    self->home = Transform_get_position(TransformOf(self));
}

void RubReveal_Update(Game_RubReveal* self)
{
    WorkZone_Update(TransformOf(self), self->activeBelowY, &self->rubSoundOn, kStirSound, &Rub, self);
}

void RubReveal_Rub(Game_RubReveal* self)
{
    const float a = Input_GetAxis(scripting_string_new(kStirAxis));
    const float b = Input_GetAxis(scripting_string_new(kRubVerticalAxis));
    // The signed value sets the direction of the turn: an axis of -0.5 at the default speed passes
    // -3.5.
    WorkZone_TurnZ(TransformOf(self), a * self->spinSpeed);
    // Absolute values make strokes in both directions count. Motions of 1.0 and -0.5 add 1.5 /
    // 255, about 0.0059, so the default doneAlpha of 0.7 takes a total motion of about 178.5.
    self->alpha += std::fabs(b) / kAlphaSweep + std::fabs(a) / kAlphaSweep;
    SpriteRenderer_set_color(self->picture, VuruzEngine_Color{1.0f, 1.0f, 1.0f, self->alpha});
    // The done flag keeps the level call to one, while further rubbing still raises alpha.
    if (SpriteRenderer_get_color(self->picture).a >= self->doneAlpha && !self->done)
    {
        self->done = true;
        LevelMainScript_Call(self->level, "RubDone");
    }
}

void RubReveal_ReturnHome(Game_RubReveal* self)
{
    WorkZone_TweenHome(TransformOf(self), self->home, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, self->returnTime);
}

VO2ROD_CLASS_BEGIN(Game_RubReveal, VUZ_GAME_IMAGE, "", "RubReveal", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(picture, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(returnTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(activeBelowY, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(spinSpeed, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(doneAlpha, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(alpha, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(rubSoundOn, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", RubReveal_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", RubReveal_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", RubReveal_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Rub", RubReveal_Rub, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ReturnHome", RubReveal_ReturnHome, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
