/*
 * Turns horizontal mouse movement into spin and into the growing opacity of two pictures, one
 * after the other. Update hands WorkZone_Update the height limit, the sound and the Stir callback;
 * Stir advances the shared stage, alpha and finished state. ReturnHome sends the piece back and
 * reports to the level once both pictures are done. Start must come first, as it sets the home
 * position and the picture to fade.
 */
#include "Game/StirAndReveal.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/PieceScriptSteps.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Must name an axis that exists in the project's input settings.
const char* const kStirAxis = "Mouse X";
const char* const kStirSound = "stir";

namespace
{
// Axis units that fade a picture all the way in.
constexpr float kAlphaSweep = 255.0f;
constexpr float kFirstLimit = 1.0f;

// Adapts Stir to a callback taking an untyped pointer. The cast holds because Update passes its
// own object as that pointer.
void Stir(void* script)
{
    StirAndReveal_Stir(static_cast<Game_StirAndReveal*>(script));
}
} // namespace

// Sets defaults for the tuning values only; the progress fields are left at their zero start.
void StirAndReveal_ctor(Game_StirAndReveal* self)
{
    self->returnTime = 0.4f;
    self->activeBelowY = -2.6f;
    self->spinSpeed = 7.0f;
    self->secondAlpha = 0.7f;
}

void StirAndReveal_Start(Game_StirAndReveal* self)
{
    // Read once at the start, so later movement does not shift the place the piece returns to.
    self->home = Transform_get_position(TransformOf(self));
    self->currentSprite = self->firstSprite;
}

void StirAndReveal_Update(Game_StirAndReveal* self)
{
    // The sound flag is passed by address, so its state lasts from one frame to the next.
    WorkZone_Update(TransformOf(self), self->activeBelowY, &self->stirSoundOn, kStirSound, &Stir, self);
}

void StirAndReveal_Stir(Game_StirAndReveal* self)
{
    const float a = Input_GetAxis(scripting_string_new(kStirAxis));
    WorkZone_TurnZ(TransformOf(self), a * self->spinSpeed);
    // The turn keeps the sign of the movement but the fade takes its size, so stirring either way
    // reveals the picture. At spin speed 7, a movement of -2.55 turns by -17.85 and adds 0.01 to
    // alpha.
    self->alpha += std::fabs(a) / kAlphaSweep;
    // The current colour is read first so that only its alpha changes and the tint is kept.
    VuruzEngine_Color color = SpriteRenderer_get_color(self->currentSprite);
    color.a = self->alpha;
    SpriteRenderer_set_color(self->currentSprite, color);
    // The first picture has to become fully opaque, which takes 255 axis units in total; the
    // second needs secondAlpha, so 0.7 takes about 178.5.
    const float limit = self->stage == 0 ? kFirstLimit : self->secondAlpha;
    if (SpriteRenderer_get_color(self->currentSprite).a >= limit && !self->finished)
    {
        self->currentSprite = self->secondSprite;
        // Compares the stage before the increment. The first pass sees 0 and clears alpha, so the
        // second picture fades in from nothing. The second pass sees 1 and sets finished, which
        // keeps this block from running again, and alpha stays where it was.
        if (self->stage++ == 1)
            self->finished = true;
        else
            self->alpha = 0.0f;
    }
}

void StirAndReveal_ReturnHome(Game_StirAndReveal* self)
{
    WorkZone_TweenHome(TransformOf(self), self->home, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, self->returnTime);
    // A return before both pictures are done only moves the piece; stage and alpha are kept, so
    // stirring continues from there. The report follows the tween request directly and is not tied
    // to the tween's end.
    if (self->finished)
        LevelMainScript_Call(self->level, "StirDone");
}

VO2ROD_CLASS_BEGIN(Game_StirAndReveal, VUZ_GAME_IMAGE, "", "StirAndReveal", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const char* sprite = "VuruzEngine.SpriteRenderer";
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(firstSprite, sprite, kFieldAttrPublic);
    VO2ROD_FIELD(secondSprite, sprite, kFieldAttrPublic);
    VO2ROD_FIELD(returnTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(activeBelowY, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(spinSpeed, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(secondAlpha, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(currentSprite, sprite, kFieldAttrPrivate);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(alpha, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(finished, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(stirSoundOn, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", StirAndReveal_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", StirAndReveal_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", StirAndReveal_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Stir", StirAndReveal_Stir, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ReturnHome", StirAndReveal_ReturnHome, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
