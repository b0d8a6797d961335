#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"

// NameMatchLevel: pieces dropped on the object of the expected name, which the scene sets before each
// match. A match shows its result (in the third stage the scene's special results are hidden instead)
// and hides the source and the other object of that name; two matches open the next stage.
struct Game_NameMatchLevel
{
    Game_LevelSceneController base;
    ScriptingArray* stageObjects;                 // GameObject[]
    ManagedList<VuruzEngine_GameObject*>* sources; // each with a DragToTarget
    ManagedList<VuruzEngine_GameObject*>* results;
    ManagedList<VuruzEngine_GameObject*>* others;
    int32_t stage;
    ScriptingString* expectedName;
    int32_t matches;
};
VO2ROD_DECLARE_CLASS(Game_NameMatchLevel);

#define NAME_MATCH_LITERALS(X)                                                                                    \
    X(kNameMatchFirstSpecialResult, "first special result", "ResultSun")                                         \
    X(kNameMatchSecondSpecialResult, "second special result", "ResultMoon")                                      \
    X(kNameMatchFirstSpecialName, "expected name that hides the first special result", "Sun")                    \
    X(kNameMatchResultSuffix, "result name suffix", "_Result")                                                   \
    X(kNameMatchSound, "match sound", "names_match")
enum NameMatchLiteral
{
    NAME_MATCH_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_NameMatchLiterals;

constexpr int32_t kNameMatchSpecialStage = 3;
constexpr int32_t kNameMatchesPerStage = 2;

void NameMatchLevel_Start(Game_NameMatchLevel* self);
void NameMatchLevel_SetExpectedName(Game_NameMatchLevel* self, ScriptingString* name);
void NameMatchLevel_Drop(Game_NameMatchLevel* self, VuruzEngine_Transform* target);
