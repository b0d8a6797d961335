#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"

// LvlSortSides: items dragged one at a time to their side, left or right, in order. A release in the
// middle band sends the item back unjudged; a wrong side sends it back and unwinds the sorted ones.
struct Game_LvlSortSides
{
    Game_LevelSceneController base;
    ScriptingArray* items;        // Transform[]
    ScriptingArray* itemDrags;    // Behaviour[], one per item
    ScriptingArray* itemTweens;   // TweenAnimation[], one per item
    ScriptingArray* expectedSide; // int[]: 1 right, 0 left
    VuruzEngine_Behaviour* choiceGate;
    VuruzEngine_GameObject* choiceA;
    VuruzEngine_GameObject* choiceB;
    VuruzEngine_GameObject* finaleObject;
    bool lastSide;
    ManagedList<int32_t>* sorted; // the items sorted so far, by index
    int32_t index;
    int32_t choicesMade;
    int32_t unwindCalls;
    int32_t unwindNext;
};
VO2ROD_DECLARE_CLASS(Game_LvlSortSides);

#define LVL_SORT_SIDES_LITERALS(X) X(kSortFirstChoiceKey, "first choice key", "A")
enum LvlSortSidesLiteral
{
    LVL_SORT_SIDES_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlSortSidesLiterals;

constexpr float kSortSideEdge = 2.0f;
constexpr float kSortClearDelay = 5.0f;

void LvlSortSides_ctor(Game_LvlSortSides* self);
void LvlSortSides_NextItem(Game_LvlSortSides* self);
void LvlSortSides_EnableCurrent(Game_LvlSortSides* self);
void LvlSortSides_DisableAll(Game_LvlSortSides* self);
void LvlSortSides_EnableAll(Game_LvlSortSides* self);
void LvlSortSides_OnReleased(Game_LvlSortSides* self);
void LvlSortSides_Choose(Game_LvlSortSides* self, ScriptingString* key);
void LvlSortSides_Unwind(Game_LvlSortSides* self);
void LvlSortSides_UnwindStep(Game_LvlSortSides* self);
void LvlSortSides_Finale(Game_LvlSortSides* self);
void LvlSortSides_FinaleScale(Game_LvlSortSides* self);
