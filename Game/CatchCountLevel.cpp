/*
 * Counts catches and brings out the next creature after each one until the count reaches six. The
 * count doubles as the index into both arrays, so entry i of the catchers belongs with entry i of
 * the creatures. ResetCatches puts the sequence back to its first creature, and Caught advances
 * it.
 */
#include "Game/CatchCountLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The sound list is expanded twice, once into the enum and once into the table rows, so ids and
// rows keep the same order when an entry is added.
#define CATCH_COUNT_LITERALS(X)                                                                                        \
    X(kCatchSound, "catch sound", "CatchCaught")                                                                       \
    X(kFinishSound, "finish sound", "CatchFinish")
enum CatchCountLiteral
{
    CATCH_COUNT_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kCatchCountRows[] = {CATCH_COUNT_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("CatchCountLevel", kCatchCountRows);

const int32_t kCatchesToWin = 6;

Game_TapCatcher* Catcher(Game_CatchCountLevel* self, int32_t index)
{
    return Need(ArrayItem<Game_TapCatcher*>(self->catchers, index));
}

Game_WanderingTarget* Creature(Game_CatchCountLevel* self, int32_t index)
{
    return Need(ArrayItem<Game_WanderingTarget*>(self->creatures, index));
}

int32_t CatchCountLevel_get_CatchCount(Game_CatchCountLevel* self)
{
    return self->catchCount;
}
} // namespace

void CatchCountLevel_Caught(Game_CatchCountLevel* self)
{
    PlayLevelSound(g_Literals, kCatchSound);
    ++self->catchCount;
    // The sixth catch ends the sequence here and returns, because there is no next creature to
    // bring out.
    if (self->catchCount == kCatchesToWin)
    {
        LevelSceneController_ClearLevelAfter(&self->base, 4.0f);
        for (int32_t i = 0; i < scripting_array_length32(Need(self->catchers)); ++i)
            TapCatcher_Nudge(Catcher(self, i));
        PlayLevelSound(g_Literals, kFinishSound, 1.0f, 1.5f, 0.0f);
        return;
    }
    // The count is already raised, so it names the next creature: after the first catch it is 1
    // and the second entry comes out. Counts 1 to 5 reach this line, so both arrays need at least
    // six entries.
    WanderingTarget_Show(Creature(self, self->catchCount));
    SetEnabled(Catcher(self, self->catchCount), true);
}

void CatchCountLevel_ResetCatches(Game_CatchCountLevel* self)
{
    self->catchCount = 0;
    // The catchers' length bounds the loop but also indexes the creatures, so that array must be
    // at least as long.
    for (int32_t i = 0; i < scripting_array_length32(Need(self->catchers)); ++i)
    {
        TapCatcher_Uncatch(Catcher(self, i));
        WanderingTarget_Hide(Creature(self, i));
        SetEnabled(Catcher(self, i), false);
    }
    // This has to follow the loop, which hides the first creature along with the others.
    WanderingTarget_Show(Creature(self, 0));
}

VO2ROD_CLASS_BEGIN(Game_CatchCountLevel, VUZ_GAME_IMAGE, "", "CatchCountLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(catchers, "TapCatcher[]", kFieldAttrPublic);
    VO2ROD_FIELD(creatures, "WanderingTarget[]", kFieldAttrPublic);
    VO2ROD_FIELD(catchCount, "System.Int32", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Caught", CatchCountLevel_Caught, "System.Void", "", op);
    VO2ROD_METHOD("ResetCatches", CatchCountLevel_ResetCatches, "System.Void", "", op);
    VO2ROD_METHOD("get_CatchCount", CatchCountLevel_get_CatchCount, "System.Int32", "", op | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
