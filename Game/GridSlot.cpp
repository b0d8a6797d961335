/*
 * Moves tiles between the slots of a sliding grid. A tap only reports the slot to the main script
 * by operation name; GridSlot_TakeTile then checks the move and changes the tile's number and its
 * parent together.
 */
#include "Game/GridSlot.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kGridSlotTappedOperation = "OnCellTapped";

namespace
{
const char* const kMoveSound = "tile_move";
} // namespace

void GridSlot_Tap(Game_GridSlot* self)
{
    void* arguments[] = {self};
    LevelMainScript_Call(self->main, kGridSlotTappedOperation, arguments, 1);
}

bool GridSlot_TakeTile(Game_GridSlot* self, Game_GridTile* tile)
{
    if (tile == nullptr)
        return false;
    VuruzEngine_Transform* slot = TransformOf(self);
    // Any child counts as an occupant, not just a tile.
    if (Transform_get_childCount(slot) != 0)
        return false;
    // Slot 6 accepts tile 2 (step 4) and tile 7 (step -1), but refuses tile 1 (step 5) and a tile
    // already numbered 6 (step 0).
    const int32_t step = self->index - tile->index;
    if (step != -4 && step != -1 && step != 1 && step != 4)
        return false;
    // Played after the checks, so a refused move is silent.
    PlayPieceSound(kMoveSound);
    tile->index = self->index;
    VuruzEngine_Transform* moved = TransformOf(tile);
    // Changing the parent also frees the old slot, since occupancy is judged by child count.
    Transform_SetParent(moved, slot, true);
    Transform_set_localPosition(moved, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    return true;
}

VO2ROD_CLASS_BEGIN(Game_GridSlot, VUZ_GAME_IMAGE, "", "GridSlot", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(main, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Tap", GridSlot_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("TakeTile", GridSlot_TakeTile, "System.Boolean", "GridTile", kMethodAttrPublic);
VO2ROD_CLASS_END()
