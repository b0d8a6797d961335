#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"

// LvlDialCode: dials turned to a code; every dial checks after each turn (by the name "CheckTiles"),
// and the level clears 5 s after the code is first right. The dials read their sprite list here.
struct Game_LvlDialCode
{
    Game_LevelSceneController base;
    ScriptingArray* expected; // int[]: only this many dials are compared
    ScriptingArray* dials;    // SpriteCycleTile[]
    ScriptingArray* sprites;  // Sprite[] the dials step through
    VuruzEngine_GameObject* successObject;
};
VO2ROD_DECLARE_CLASS(Game_LvlDialCode);

#define LVL_DIAL_CODE_LITERALS(X) X(kDialSuccessSound, "success sound", "dials_open")
enum LvlDialCodeLiteral
{
    LVL_DIAL_CODE_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlDialCodeLiterals;

constexpr float kDialFinishDelay = 1.2f;
constexpr float kDialClearDelay = 5.0f;

void LvlDialCode_CheckDials(Game_LvlDialCode* self);
void LvlDialCode_FinishDials(Game_LvlDialCode* self);
