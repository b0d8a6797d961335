/*
 * Runs a fixed chain of steps held in one counter. CorrectStep advances the counter and either
 * opens the next step or finishes, while WrongStep resets everything and opens the first step
 * again. Next only opens the step the counter points at, so the counter must be set before it is
 * called. A start handler, added while the level is enabled, opens the first step.
 */
#include "Game/StepChainLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
// Built from the same macro list as the enum of IDs, so the rows and the IDs keep the same order
// when an entry is added.
const LevelLiteralRow kRows[] = {STEP_CHAIN_LITERALS(LEVEL_LITERAL_ROW)};
// Only binds a reference; the table is defined further down and is not read until a sound is
// played.
const LevelLiteralTable& kTexts = g_StepChainLiterals;

Game_ChainStepItem* StepItem(Game_StepChainLevel* self, int32_t index)
{
    return Need(ArrayItem<Game_ChainStepItem*>(self->stepItems, index));
}
// The level's start opens the first step as a wrong step's restart does: without it the first
// step's picture never shows on a run without a wrong step.
void StepChainLevel_OpenFirstStep(Game_StepChainLevel* self)
{
    StepChainLevel_Next(self);
}

// Adding and removing the handler both use this text, and it must equal the method name registered
// below.
const char kStartHandler[] = "OpenFirstStep";

void StepChainLevel_OnEnable(Game_StepChainLevel* self)
{
    AddStartHandler(&self->base, kStartHandler);
}

// Mirrors OnEnable, so switching the level off and on again does not leave a second handler
// behind.
void StepChainLevel_OnDisable(Game_StepChainLevel* self)
{
    RemoveStartHandler(&self->base, kStartHandler);
}
} // namespace

LevelLiteralTable g_StepChainLiterals("StepChainLevel", kRows);

void StepChainLevel_CorrectStep(Game_StepChainLevel* self)
{
    PlayLevelSound(kTexts, kStepChainStepSound);
    // The comparison sees the value before the increment. Old values 0 to 4 open steps 1 to 5; the
    // sixth right step finds 5 and finishes, leaving the counter at 6.
    if (self->step++ == kStepChainLastStep)
        StepChainLevel_Finish(self);
    else
        StepChainLevel_Next(self);
}

void StepChainLevel_WrongStep(Game_StepChainLevel* self)
{
    // Reset before Next at the end reads it, so that the first step is the one reopened.
    self->step = 0;
    ManagedList<Game_ChainFinishItem*>* finishItems = Need(self->finishItems);
    for (int32_t i = 0, n = List_get_Count(finishItems); i < n; ++i)
        ChainFinishItem_ResetItem(Need(List_get_Item(finishItems, i)));
    for (int32_t i = 0, n = scripting_array_length32(Need(self->stepItems)); i < n; ++i)
        ChainStepItem_ResetStep(StepItem(self, i));
    // All controls go off before Next turns the first one on; in the other order this loop would
    // switch that one off again.
    for (int32_t i = 0, n = scripting_array_length32(Need(self->stepBehaviours)); i < n; ++i)
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->stepBehaviours, i), false);
    StepChainLevel_Next(self);
}

// Needs a counter from 0 to 5, as it indexes both arrays with it. It turns on the current control
// and turns none off; that is left to WrongStep.
void StepChainLevel_Next(Game_StepChainLevel* self)
{
    ChainStepItem_StartStep(StepItem(self, self->step));
    SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->stepBehaviours, self->step), true);
}

void StepChainLevel_Finish(Game_StepChainLevel* self)
{
    // Requested first but with the longer delay, 4.0 against 1.5 for the success sound, so the
    // sound is due before the clear.
    LevelSceneController_ClearLevelAfter(&self->base, kStepChainClearDelay);
    ManagedList<Game_ChainFinishItem*>* finishItems = Need(self->finishItems);
    for (int32_t i = 0, n = List_get_Count(finishItems); i < n; ++i)
        ChainFinishItem_Finish(Need(List_get_Item(finishItems, i)));
    PlayLevelSound(kTexts, kStepChainSuccessSound, 1.0f, kStepChainSuccessDelay, 0.0f);
}

VO2ROD_CLASS_BEGIN(Game_StepChainLevel, VUZ_GAME_IMAGE, "", "StepChainLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<Game_ChainFinishItem*>::ListClass();
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(finishItems, "System.Collections.Generic.List`1<ChainFinishItem>", field);
    VO2ROD_FIELD(stepItems, "ChainStepItem[]", field);
    VO2ROD_FIELD(stepBehaviours, "VuruzEngine.Behaviour[]", field);
    VO2ROD_METHOD("OnEnable", StepChainLevel_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", StepChainLevel_OnDisable, "System.Void", "", kMethodAttrPrivate);
    // Registered although it is private, because the start handler refers to it by name.
    VO2ROD_METHOD("OpenFirstStep", StepChainLevel_OpenFirstStep, "System.Void", "", kMethodAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("CorrectStep", StepChainLevel_CorrectStep, "System.Void", "", api);
    VO2ROD_METHOD("WrongStep", StepChainLevel_WrongStep, "System.Void", "", api);
    VO2ROD_METHOD("Next", StepChainLevel_Next, "System.Void", "", api);
    VO2ROD_METHOD("Finish", StepChainLevel_Finish, "System.Void", "", api);
VO2ROD_CLASS_END()
