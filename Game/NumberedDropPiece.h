#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// NumberedDropPiece: a piece named by its number that is accepted only when the main script's count
// reads that number; the special last piece goes in on the goal once the count is 3.
struct Game_NumberedDropPiece
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* home;
    VuruzEngine_Component* placedMark;
    Game_LevelSceneController* counter;
    ScriptingString* ownName;
};
VO2ROD_DECLARE_CLASS(Game_NumberedDropPiece);
VO2ROD_MANAGED_TYPE(Game_NumberedDropPiece*, "NumberedDropPiece", Game_NumberedDropPiece);

// The counter's int field and its advance operation.
extern const char* const kNumberedCountField;
extern const char* const kNumberedAdvanceOperation;
extern const char* const kNumberedSpecialName;
extern const char* const kNumberedGoalName;
constexpr int32_t kNumberedLastCount = 3;

void NumberedDropPiece_Start(Game_NumberedDropPiece* self);
void NumberedDropPiece_ReturnHome(Game_NumberedDropPiece* self);
void NumberedDropPiece_OnDropped(Game_NumberedDropPiece* self, VuruzEngine_Transform* dropped);
