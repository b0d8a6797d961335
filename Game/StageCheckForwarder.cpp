/*
 * Passes a parameterless Step call on to the level's main script, naming the operation to run by
 * text.
 */
#include "Game/StageCheckForwarder.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// Has to match the name under which the level script registers the operation.
const char* const kStageCheckOperation = "StepEnded";

void StageCheckForwarder_Step(Game_StageCheckForwarder* self)
{
    LevelMainScript_Call(self->main, kStageCheckOperation);
}

VO2ROD_CLASS_BEGIN(Game_StageCheckForwarder, VUZ_GAME_IMAGE, "", "StageCheckForwarder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_METHOD("Step", StageCheckForwarder_Step, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
