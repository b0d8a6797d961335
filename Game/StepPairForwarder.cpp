/*
 * Offers two parameterless entries and passes each on to the level's main script under a fixed
 * operation name, keeping no state beyond the reference to that script.
 */
#include "Game/StepPairForwarder.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// Both names must match operations registered by the level script. The entries do not check their
// order: StepB can be called without StepA before it.
const char* const kFirstStepOperation = "ResetItems";
const char* const kSecondStepOperation = "FinalCheck";

void StepPairForwarder_StepA(Game_StepPairForwarder* self)
{
    LevelMainScript_Call(self->main, kFirstStepOperation);
}

void StepPairForwarder_StepB(Game_StepPairForwarder* self)
{
    LevelMainScript_Call(self->main, kSecondStepOperation);
}

VO2ROD_CLASS_BEGIN(Game_StepPairForwarder, VUZ_GAME_IMAGE, "", "StepPairForwarder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_METHOD("StepA", StepPairForwarder_StepA, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("StepB", StepPairForwarder_StepB, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
