/*
 * Compares the distance between two transforms with a limit and, if they are near enough, plays
 * the success effects and schedules the clearing of the level. Nothing runs per frame: the
 * distance is judged only when Check is called. No success is remembered, so each passing call
 * repeats all the steps.
 */
#include "Game/LvlMeet.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
#define MEET_LITERALS(X)                                                                                               \
    X(kSuccessSound, "success sound", "MeetSuccess")                                                                  \
    X(kSuccessTrigger, "success trigger", "Meet")
enum MeetLiteral { MEET_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {MEET_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlMeet", kRows);

void LvlMeet_ctor(Game_LvlMeet* self)
{
    // Set at construction, because a limit of 0 would let no distance pass.
    self->maxDistance = 0.2f;
}
} // namespace

void LvlMeet_Check(Game_LvlMeet* self)
{
    // The limit itself does not count: at 0.2 a distance of 0.19 passes and exactly the limit
    // fails.
    if (Distance(self->first, self->second) >= self->maxDistance)
        return;
    PlayLevelSound(g_Literals, kSuccessSound);
    SetActive(self->successObject, true);
    SetLevelTrigger(self->animator, g_Literals, kSuccessTrigger);
    // The delay leaves the sound and animation time before the clear.
    LevelSceneController_ClearLevelAfter(&self->base, kMeetClearSeconds);
}

VO2ROD_CLASS_BEGIN(Game_LvlMeet, VUZ_GAME_IMAGE, "", "LvlMeet", VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(first, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(second, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(maxDistance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", LvlMeet_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Check", LvlMeet_Check, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
