/*
 * Ends the level on one outside call: Win shows the win object and schedules the clear, with no
 * state of its own.
 */
#include "Game/SimpleWinLevel.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void SimpleWinLevel_Win(Game_SimpleWinLevel* self)
{
    SetActive(self->winObject, true);
    // The two seconds leave the win object on screen before the level clears.
    LevelSceneController_ClearLevelAfter(&self->base, 2.0f);
}

VO2ROD_CLASS_BEGIN(Game_SimpleWinLevel, VUZ_GAME_IMAGE, "", "SimpleWinLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_METHOD("Win", SimpleWinLevel_Win, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
