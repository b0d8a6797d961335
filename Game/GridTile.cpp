/*
 * Keeps a tile's slot number and passes selection on to the scene's main script. The number is
 * first read from the parent slot at Start and is replaced when GridSlot_TakeTile moves the tile.
 * The tile itself does not remember whether it is selected.
 */
#include "Game/GridTile.h"
#include "Game/GameImage.h"
#include "Game/GridSlot.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"

const char* const kGridSelectOperation = "Select";
const char* const kGridDeselectOperation = "Deselect";

namespace
{
const char* const kSelectSound = "tile_select";
} // namespace

void GridTile_Start(Game_GridTile* self)
{
    // A tile has to begin beneath a slot, because its first number comes from there. A number set
    // before Start is overwritten.
    auto* slot = Component_GetComponentInParent<Game_GridSlot>(reinterpret_cast<VuruzEngine_Component*>(self));
    self->index = Need(slot)->index;
}

int32_t GridTile_get_Index(Game_GridTile* self)
{
    return self->index;
}

// Changes the number alone and leaves the tile under its present parent; GridSlot_TakeTile changes
// both.
void GridTile_set_Index(Game_GridTile* self, int32_t value)
{
    self->index = value;
}

void GridTile_Select(Game_GridTile* self)
{
    PlayPieceSound(kSelectSound);
    void* arguments[] = {self};
    // The main script is looked up on each call, so a tile needs no level reference wired in,
    // unlike a slot.
    LevelMainScript_Call(LevelMainScript_Find(), kGridSelectOperation, arguments, 1);
}

// Sends no tile along, so the main script has to know which one it holds as selected.
void GridTile_Deselect(Game_GridTile*)
{
    LevelMainScript_Call(LevelMainScript_Find(), kGridDeselectOperation);
}

VO2ROD_CLASS_BEGIN(Game_GridTile, VUZ_GAME_IMAGE, "", "GridTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", GridTile_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Index", GridTile_get_Index, "System.Int32", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_Index", GridTile_set_Index, "System.Void", "System.Int32",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Select", GridTile_Select, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Deselect", GridTile_Deselect, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
