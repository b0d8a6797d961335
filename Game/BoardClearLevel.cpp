/*
 * Answers a board's report by counting it, showing the finish object and restarting the finish
 * animation, in that order. It does not end the level itself.
 */
#include "Game/BoardClearLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void BoardClearLevel_BoardCleared(Game_BoardClearLevel* self)
{
    ++self->cleared;
    SetActive(self->finishObject, true);
    // A restart, so a further report plays the animation from its beginning again.
    TweenAnimation_DORestart(Need(self->finishAnimation));
}

VO2ROD_CLASS_BEGIN(Game_BoardClearLevel, VUZ_GAME_IMAGE, "", "BoardClearLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finishAnimation, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(cleared, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("BoardCleared", BoardClearLevel_BoardCleared, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
