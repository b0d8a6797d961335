/*
 * Tests two racks on request and starts the level's finish when both are full. Nothing here polls
 * the racks, so CheckRacks has to be called again after a piece is placed.
 */
#include "Game/RackCheckLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// One list gives both the enum ids and the table rows, which keeps them in the same order.
#define RACK_CHECK_LITERALS(X) X(kFinishTweens, "finish tween id", "racksDone")
enum RackCheckLiteral
{
    RACK_CHECK_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kRackCheckRows[] = {RACK_CHECK_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("RackCheckLevel", kRackCheckRows);

const int32_t kFullRack = 3;
} // namespace

void RackCheckLevel_CheckRacks(Game_RackCheckLevel* self)
{
    // With 3 and 2 right pieces nothing changes, and a later call tests again. Once finished is
    // set, the racks are no longer read.
    if (self->finished || NamedSlotRack_get_Correct(Need(self->rackOne)) != kFullRack ||
        NamedSlotRack_get_Correct(Need(self->rackTwo)) != kFullRack)
        return;
    PlayTweensById(g_Literals, kFinishTweens);
    SetActive(self->finishObject, true);
    self->finished = true;
}

VO2ROD_CLASS_BEGIN(Game_RackCheckLevel, VUZ_GAME_IMAGE, "", "RackCheckLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(rackOne, "NamedSlotRack", kFieldAttrPublic);
    VO2ROD_FIELD(rackTwo, "NamedSlotRack", kFieldAttrPublic);
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finished, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("CheckRacks", RackCheckLevel_CheckRacks, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
