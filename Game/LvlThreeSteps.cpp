/*
 * Runs a short animation sequence in which the animator's integer parameter is the progress and
 * busy is the lock between steps. Tap raises the parameter and takes the lock; StepEnded releases
 * it and, at the last step, goes on to Finish. The two must alternate: until StepEnded is called,
 * further taps are dropped.
 */
#include "Game/LvlThreeSteps.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_THREE_STEPS_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlThreeStepsLiterals;

// Reads the step back from the animator, so there is no second count here to keep in step with it.
int32_t StepOf(Game_LvlThreeSteps* self)
{
    return Animator_GetInteger(Need(self->animator), LiteralString(kTexts, kThreeStepsParameter));
}
} // namespace

LevelLiteralTable g_LvlThreeStepsLiterals("LvlThreeSteps", kRows);

void LvlThreeSteps_Tap(Game_LvlThreeSteps* self)
{
    if (self->busy)
        return;
    const int32_t step = StepOf(self);
    // At 3 the tap ends before the sound and before busy is set. From 0, the accepted taps write
    // 1, 2 and 3.
    if (step == kThreeStepsLast)
        return;
    PlayLevelSound(kTexts, kThreeStepsStepSound, 1.0f, 0.0f, 4.328f);
    // StepOf has already passed the animator through Need.
    Animator_SetInteger(self->animator, LiteralString(kTexts, kThreeStepsParameter), step + 1);
    self->busy = true;
}

void LvlThreeSteps_StepEnded(Game_LvlThreeSteps* self)
{
    // Released before the step test, so steps 1 and 2 open the way for the next tap; at 3, Tap's
    // own test keeps further taps out.
    self->busy = false;
    if (StepOf(self) != kThreeStepsLast)
        return;
    PlayLevelSound(kTexts, kThreeStepsSuccessSound);
    LvlThreeSteps_Finish(self);
}

// Also registered by name, and a direct call skips the success sound and the step test.
void LvlThreeSteps_Finish(Game_LvlThreeSteps* self)
{
    TweenAnimation_DOPlay(Need(self->finishTween));
    LevelSceneController_ClearLevelAfter(&self->base, kThreeStepsClearDelay);
}

// Hides first and shows last, so showObject ends up visible even if it is also in hideList.
void LvlThreeSteps_HideAllShowOne(Game_LvlThreeSteps* self)
{
    ScriptingArray* list = Need(self->hideList);
    for (int32_t i = 0, n = scripting_array_length32(list); i < n; ++i)
        SetActive(ArrayItem<VuruzEngine_GameObject*>(list, i), false);
    SetActive(Need(self->showObject), true);
}

VO2ROD_CLASS_BEGIN(Game_LvlThreeSteps, VUZ_GAME_IMAGE, "", "LvlThreeSteps", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(hideList, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(showObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(busy, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Tap", LvlThreeSteps_Tap, "System.Void", "", api);
    VO2ROD_METHOD("StepEnded", LvlThreeSteps_StepEnded, "System.Void", "", api);
    VO2ROD_METHOD("Finish", LvlThreeSteps_Finish, "System.Void", "", api);
    VO2ROD_METHOD("HideAllShowOne", LvlThreeSteps_HideAllShowOne, "System.Void", "", api);
VO2ROD_CLASS_END()
