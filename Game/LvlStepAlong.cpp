/*
 * Drives a fixed run of steps from one counter, index, which is both the number of advances made
 * and the position in the two spot arrays. Advance swaps the before-spot at that position for its
 * after-spot, then reveals the next before-spot. SwapObjects stands apart and touches neither the
 * counter nor the spots.
 */
#include "Game/LvlStepAlong.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/Log.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_STEP_ALONG_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlStepAlongLiterals;

VuruzEngine_GameObject* Spot(ScriptingArray* spots, int32_t index)
{
    return ArrayItem<VuruzEngine_GameObject*>(spots, index);
}
} // namespace

LevelLiteralTable g_LvlStepAlongLiterals("LvlStepAlong", kRows);

void LvlStepAlong_Advance(Game_LvlStepAlong* self)
{
    // After six steps a call ends here, before the log line, the sound and the move, so this
    // method shifts the switchboard by 6 x 0.5 = 3 units at most.
    if (self->index >= kStepAlongSteps)
        return;
    LogInfoLine(kTexts.Text(kStepAlongLogLine));
    PlayLevelSound(kTexts, kStepAlongStepSound);
    Game_BehaviourSwitchboard* switchboard = Need(self->switchboard);
    BehaviourSwitchboard_MoveBy(switchboard, kStepAlongShift, 0.0f);
    BehaviourSwitchboard_SetAllEnabled(switchboard, true);
    SetActive(Spot(self->spotsBefore, self->index), false);
    SetActive(Spot(self->spotsAfter, self->index), true);
    // The increment has to sit between the spot calls: the sixth advance hides spotsBefore[5],
    // shows spotsAfter[5], raises index to 6 and then shows spotsBefore[6].
    ++self->index;
    SetActive(Spot(self->spotsBefore, self->index), true);
    if (self->index == kStepAlongSteps)
        TweenAnimation_DOPlay(Need(self->finishTween));
}

void LvlStepAlong_SwapObjects(Game_LvlStepAlong* self)
{
    SetActive(Need(self->objectA), false);
    SetActive(Need(self->objectB), true);
}

VO2ROD_CLASS_BEGIN(Game_LvlStepAlong, VUZ_GAME_IMAGE, "", "LvlStepAlong", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(objectA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(objectB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(spotsBefore, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(spotsAfter, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(switchboard, "BehaviourSwitchboard", field);
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", field);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Advance", LvlStepAlong_Advance, "System.Void", "", api);
    VO2ROD_METHOD("SwapObjects", LvlStepAlong_SwapObjects, "System.Void", "", api);
VO2ROD_CLASS_END()
