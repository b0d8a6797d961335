#pragma once
#include <cstdint>
#include "Game/ChainFinishItem.h"
#include "Game/ChainStepItem.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"

// StepChainLevel: six right steps in a row, each showing the next step's picture and enabling its
// control; the sixth finishes. The level's start shows the first; a wrong step puts every picture
// back and starts again at the first.
struct Game_StepChainLevel
{
    Game_LevelSceneController base;
    int32_t step;
    ManagedList<Game_ChainFinishItem*>* finishItems;
    ScriptingArray* stepItems;      // ChainStepItem[], six at least
    ScriptingArray* stepBehaviours; // Behaviour[], six at least
};
VO2ROD_DECLARE_CLASS(Game_StepChainLevel);

#define STEP_CHAIN_LITERALS(X)                                                                                    \
    X(kStepChainStepSound, "step sound", "chain_step")                                                           \
    X(kStepChainSuccessSound, "success sound", "chain_done")
enum StepChainLiteral
{
    STEP_CHAIN_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_StepChainLiterals;

constexpr int32_t kStepChainLastStep = 5;
constexpr float kStepChainClearDelay = 4.0f;
constexpr float kStepChainSuccessDelay = 1.5f;

void StepChainLevel_CorrectStep(Game_StepChainLevel* self);
void StepChainLevel_WrongStep(Game_StepChainLevel* self);
void StepChainLevel_Next(Game_StepChainLevel* self);
void StepChainLevel_Finish(Game_StepChainLevel* self);
