/*
 * Counts placed pieces and starts the finish once, on the call that brings the count to seven. The
 * count is never lowered here, so each piece should report a single time.
 */
#include "Game/PieceCountLevel.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const int32_t kPiecesToFinish = 7;

void PieceCountLevel_ctor(Game_PieceCountLevel* self)
{
    self->finishDelay = 2.0f;
}
} // namespace

void PieceCountLevel_PiecePlaced(Game_PieceCountLevel* self)
{
    ++self->placed;
    // Testing for equality keeps the finish from starting twice: calls six and eight both return
    // here, and only the seventh goes on.
    if (self->placed != kPiecesToFinish)
        return;
    SetActive(self->finishObject, true);
    LevelSceneController_ClearLevelAfter(&self->base, self->finishDelay);
}

VO2ROD_CLASS_BEGIN(Game_PieceCountLevel, VUZ_GAME_IMAGE, "", "PieceCountLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finishDelay, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(placed, "System.Int32", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", PieceCountLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("PiecePlaced", PieceCountLevel_PiecePlaced, "System.Void", "", op);
VO2ROD_CLASS_END()
