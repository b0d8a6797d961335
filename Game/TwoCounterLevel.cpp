/*
 * Adds an intro and a per-frame check to the rack level. Update calls CheckBoth, which hands the
 * embedded base to the rack level's own check, so no counting happens here. The intro is played by
 * tween ID from the shared literal table.
 */
#include "Game/TwoCounterLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {TWO_COUNTER_LITERALS(LEVEL_LITERAL_ROW)};
} // namespace

LevelLiteralTable g_TwoCounterLiterals("TwoCounterLevel", kRows);

void TwoCounterLevel_PlayIntro(Game_TwoCounterLevel*)
{
    // The tweens are chosen by ID, not through tweenDriver, so the level instance goes unused.
    PlayTweensById(g_TwoCounterLiterals, kTwoCounterIntroTweens);
}

void TwoCounterLevel_CheckBoth(Game_TwoCounterLevel* self)
{
    RackCheckLevel_CheckRacks(&self->base);
}

// The counters change without telling the level, so every frame looks again.
void TwoCounterLevel_Update(Game_TwoCounterLevel* self)
{
    TwoCounterLevel_CheckBoth(self);
}

VO2ROD_CLASS_BEGIN(Game_TwoCounterLevel, VUZ_GAME_IMAGE, "", "TwoCounterLevel", VO2ROD_DEF(Game_RackCheckLevel),
                   kTypeAttrPublic)
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", kFieldAttrPublic);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("PlayIntro", TwoCounterLevel_PlayIntro, "System.Void", "", op);
    VO2ROD_METHOD("CheckBoth", TwoCounterLevel_CheckBoth, "System.Void", "", op);
    VO2ROD_METHOD("Update", TwoCounterLevel_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
