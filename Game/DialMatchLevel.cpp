/*
 * Compares each dial's current picture index with an expected number and plays the win once all of
 * them agree. The texts for the trigger and the sound come from a literal table built from the
 * macro list in the header.
 */
#include "Game/DialMatchLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {DIAL_MATCH_LITERALS(LEVEL_LITERAL_ROW)};
// Only a reference to the table defined just below, so the functions here share the one global
// table and hold no copy.
const LevelLiteralTable& kTexts = g_DialMatchLiterals;
} // namespace

LevelLiteralTable g_DialMatchLiterals("DialMatchLevel", kRows);

void DialMatchLevel_Check(Game_DialMatchLevel* self)
{
    // The first dial that differs ends the check with nothing changed. With expected 2, 0, 1 and
    // dials at 2, 0, 3 the loop stops at i = 2. The loop runs over the dials, so expected needs at
    // least as many entries; further ones are not read.
    for (int32_t i = 0; i < List_get_Count(Need(self->dials)); ++i)
        if (Need(List_get_Item(self->dials, i))->index != ArrayItem<int32_t>(Need(self->expected), i))
            return;
    SetActive(self->winObject, true);
    SetLevelTrigger(self->animator, kTexts, kDialMatchWinTrigger);
    PlayLevelSound(kTexts, kDialMatchWinSound);
    TweenAnimation_DOPlay(Need(self->tweenDriver));
}

VO2ROD_CLASS_BEGIN(Game_DialMatchLevel, VUZ_GAME_IMAGE, "", "DialMatchLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<Game_SpriteCycleTile*>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(expected, "System.Int32[]", pub);
    VO2ROD_FIELD(dials, "System.Collections.Generic.List`1<SpriteCycleTile>", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", pub);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Check", DialMatchLevel_Check, "System.Void", "", op);
    // The name the dials report by.
    VO2ROD_METHOD("CheckTiles", DialMatchLevel_Check, "System.Void", "", op);
VO2ROD_CLASS_END()
