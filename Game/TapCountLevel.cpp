/*
 * Counts taps until the finish is armed and steps the scene through three stage objects. Tap and
 * Finish are linked only by the ready flag, while the stage number moves on its own through
 * NextStage. The methods are registered by name so that scene events and other scripts can call
 * them.
 */
#include "Game/TapCountLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The enum and the row table both expand from this one list, which keeps ids and rows in the same
// order. Add a new literal here, not in either expansion.
#define TAP_COUNT_LITERALS(X) X(kTapSound, "tap sound", "TapCount")
enum TapCountLiteral
{
    TAP_COUNT_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kTapCountRows[] = {TAP_COUNT_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("TapCountLevel", kTapCountRows);

const int32_t kTapsToArm = 40;

void TapCountLevel_ctor(Game_TapCountLevel* self)
{
    // Stage one counts as already showing, so the first NextStage call moves to 2.
    self->stage = 1;
}
} // namespace

void TapCountLevel_Tap(Game_TapCountLevel* self)
{
    PlayLevelSound(g_Literals, kTapSound);
    ++self->taps;
    // Equality is enough because the count rises by one per call and so cannot jump over forty.
    // The flag is not cleared again in this class.
    if (self->taps == kTapsToArm)
        self->ready = true;
}

void TapCountLevel_Finish(Game_TapCountLevel* self)
{
    if (!self->ready)
        return;
    // The move is given a duration of 1 and the clear a delay of 3, which leaves time to see the
    // end object.
    Tweens_Move(Need(self->moving), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    SetActive(self->endObject, true);
    LevelSceneController_ClearLevelAfter(&self->base, 3.0f);
}

void TapCountLevel_Restart(Game_TapCountLevel* self)
{
    // Only the view is restarted; the tap count, stage number and ready flag keep their values.
    SetActive(self->stageOne, true);
    TweenAnimation_DORestart(Need(self->tweenDriver));
}

void TapCountLevel_NextStage(Game_TapCountLevel* self)
{
    ++self->stage;
    // Each step hides the previous stage and shows the next. From the third call on, stage is 4 or
    // more and nothing is switched.
    if (self->stage == 3)
    {
        SetActive(self->stageTwo, false);
        SetActive(self->stageThree, true);
    }
    else if (self->stage == 2)
    {
        SetActive(self->stageOne, false);
        SetActive(self->stageTwo, true);
    }
}

VO2ROD_CLASS_BEGIN(Game_TapCountLevel, VUZ_GAME_IMAGE, "", "TapCountLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(stageOne, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stageTwo, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stageThree, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(moving, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(endObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(taps, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(ready, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", TapCountLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    // Tap is registered under two names, so a landing reported as ItemLanded plays the tap sound
    // and counts towards the forty as well.
    VO2ROD_METHOD("Tap", TapCountLevel_Tap, "System.Void", "", op);
    // The landing piece's report.
    VO2ROD_METHOD("ItemLanded", TapCountLevel_Tap, "System.Void", "", op);
    VO2ROD_METHOD("Finish", TapCountLevel_Finish, "System.Void", "", op);
    VO2ROD_METHOD("Restart", TapCountLevel_Restart, "System.Void", "", op);
    VO2ROD_METHOD("NextStage", TapCountLevel_NextStage, "System.Void", "", op);
VO2ROD_CLASS_END()
