/*
 * Compares the dials' positions with the expected code and, once all of them match, shows the
 * success object, plays the sound and schedules two later steps, FinishDials and the clearing of
 * the level. No progress is stored between checks; the positions are read afresh on each call.
 */
#include "Game/LvlDialCode.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SpriteCycleTile.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_DIAL_CODE_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlDialCodeLiterals;

Game_SpriteCycleTile* DialAt(ScriptingArray* dials, int32_t index)
{
    return Need(ArrayItem<Game_SpriteCycleTile*>(dials, index));
}
} // namespace

LevelLiteralTable g_LvlDialCodeLiterals("LvlDialCode", kRows);

void LvlDialCode_CheckDials(Game_LvlDialCode* self)
{
    ScriptingArray* expected = Need(self->expected);
    // The first mismatch ends the check: with expected {2, 0} and dials at 2 and 1, it returns at
    // i = 1. An empty expected array has nothing to mismatch and counts as solved.
    for (int32_t i = 0, n = scripting_array_length32(expected); i < n; ++i)
        if (DialAt(self->dials, i)->index != ArrayItem<int32_t>(expected, i))
            return;
    SetActive(Need(self->successObject), true);
    // Runs by name, so the string must match the registration below. It comes 3.8 s before the
    // clear.
    RunAfter(&self->base.base, kDialFinishDelay, "FinishDials");
    PlayLevelSound(kTexts, kDialSuccessSound, 1.0f, 1.0f, 0.0f);
    LevelSceneController_ClearLevelAfter(&self->base, kDialClearDelay);
}

void LvlDialCode_FinishDials(Game_LvlDialCode* self)
{
    // Goes by the length of dials, not of expected, so dials beyond the code are finished too.
    for (int32_t i = 0, n = scripting_array_length32(Need(self->dials)); i < n; ++i)
        SpriteCycleTile_Finish(DialAt(self->dials, i));
}

VO2ROD_CLASS_BEGIN(Game_LvlDialCode, VUZ_GAME_IMAGE, "", "LvlDialCode", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(expected, "System.Int32[]", kFieldAttrPublic);
    VO2ROD_FIELD(dials, "SpriteCycleTile[]", kFieldAttrPublic);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("CheckDials", LvlDialCode_CheckDials, "System.Void", "", api);
    // The dials report by this name.
    VO2ROD_METHOD("CheckTiles", LvlDialCode_CheckDials, "System.Void", "", api);
    VO2ROD_METHOD("FinishDials", LvlDialCode_FinishDials, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
