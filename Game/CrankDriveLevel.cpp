/*
 * Ties a scene's motion to a crank. Update looks at the crank each frame and either runs the
 * animator, the crank sound and the current step's tweens, or halts the animator and pauses the
 * tweens. NextStep moves on to the next group of tweens, and Finish ends the crank's control and
 * schedules the clear.
 */
#include "Game/CrankDriveLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {CRANK_DRIVE_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_CrankDriveLiterals;
const int32_t kSteps = 3;
const float kClearDelay = 3.0f;
} // namespace

LevelLiteralTable g_CrankDriveLiterals("CrankDriveLevel", kRows);

void CrankDriveLevel_ctor(Game_CrankDriveLevel* self)
{
    // Steps count from 1, so the first turn already has tweens to play.
    self->step = 1;
}

void CrankDriveLevel_Update(Game_CrankDriveLevel* self)
{
    // Once finished, the crank is no longer read: the animator runs at full speed even if the
    // player lets go.
    if (self->done)
    {
        Animator_set_speed(Need(self->animator), 1.0f);
        return;
    }
    if (!ClockHandDrag_get_Turning(Need(self->crank)))
    {
        // Speed zero holds the animation at its current pose, so the next turn carries on from
        // there.
        Animator_set_speed(Need(self->animator), 0.0f);
        TweenAnimation_DOPause(Need(self->tweenDriver));
        return;
    }
    PlayLevelSound(kTexts, kCrankSound);
    Animator_set_speed(Need(self->animator), 1.0f);
    // Past the last step the crank still turns the animator, with no tweens left to play.
    if (self->step >= 1 && self->step <= kSteps)
        PlayTweensById(kTexts, kCrankStepOneTweens + static_cast<size_t>(self->step - 1));
}

void CrankDriveLevel_NextStep(Game_CrankDriveLevel* self)
{
    // There is no upper limit; from 4 on, the range check in Update skips the tweens.
    ++self->step;
}

void CrankDriveLevel_PlayCue(Game_CrankDriveLevel*)
{
    PlayLevelSound(kTexts, kCrankCueSound);
}

void CrankDriveLevel_Finish(Game_CrankDriveLevel* self)
{
    // From the next Update on, this flag keeps the animator going through the three seconds before
    // the clear.
    self->done = true;
    SetActive(self->endObject, true);
    LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
    PlayLevelSound(kTexts, kCrankFinishSound);
}

VO2ROD_CLASS_BEGIN(Game_CrankDriveLevel, VUZ_GAME_IMAGE, "", "CrankDriveLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(crank, "ClockHandDrag", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(endObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", CrankDriveLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", CrankDriveLevel_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("NextStep", CrankDriveLevel_NextStep, "System.Void", "", op);
    VO2ROD_METHOD("PlayCue", CrankDriveLevel_PlayCue, "System.Void", "", op);
    VO2ROD_METHOD("Finish", CrankDriveLevel_Finish, "System.Void", "", op);
VO2ROD_CLASS_END()
