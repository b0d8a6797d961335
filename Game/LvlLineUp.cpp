/*
 * When a touch ends, measures the gaps from the first point to the second and from the second to
 * the third, and plays the success effects if both are small enough. Only distances between
 * neighbours count: the outer points are not compared and no direction is checked.
 */
#include "Game/LvlLineUp.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PointerInput.h"
#include "Game/TouchQuery.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
#define LINE_UP_LITERALS(X)                                                                                            \
    X(kTweenOne, "tween id one", "LineUpGlow")                                                                        \
    X(kTweenTwo, "tween id two", "LineUpOpen")                                                                        \
    X(kSuccessSound, "success sound", "LineUpSuccess")
enum LineUpLiteral { LINE_UP_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {LINE_UP_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlLineUp", kRows);

VuruzEngine_Transform* Point(Game_LvlLineUp* self, int32_t i)
{
    // The callers use indices 0 to 2, so the array needs at least three entries.
    return ArrayItem<VuruzEngine_Transform*>(self->points, i);
}
} // namespace

// Without an ended touch the method returns before any point is read.
void LvlLineUp_Update(Game_LvlLineUp* self)
{
    // The swipe block of the dispatcher does not stop the judgement.
    if (!TouchQuery_EndedIgnoringBlock(PointerInput_get_Instance()))
        return;
    // The first pair may sit at the limit; the second must be inside it.
    if (Distance(Point(self, 0), Point(self, 1)) <= self->maxDistance &&
        Distance(Point(self, 1), Point(self, 2)) < self->maxDistance)
    {
        // With a limit of 1, gaps of 1.0 and 0.9 get here, while 0.9 and 1.0 do not.
        SetActive(self->successObject, true);
        PlayTweensById(g_Literals, kTweenOne);
        PlayTweensById(g_Literals, kTweenTwo);
        PlayLevelSound(g_Literals, kSuccessSound);
    }
}

VO2ROD_CLASS_BEGIN(Game_LvlLineUp, VUZ_GAME_IMAGE, "", "LvlLineUp", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(points, "VuruzEngine.Transform[]", kFieldAttrPublic);
    // No default is set in this code. At 0 the strict second test can never pass.
    VO2ROD_FIELD(maxDistance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_METHOD("Update", LvlLineUp_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
