/*
 * Compares the colour index of the tiles with the wanted picture and, when all of them agree,
 * shows the win object and asks for the level to be cleared. The one check is registered under two
 * names, so a direct call and a tile's report do the same work.
 */
#include "Game/StateCheckLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// Stops at the first tile that differs. An empty array gives true, so a group without tiles does
// not hold back the win.
bool AllIn(ScriptingArray* items, int32_t state)
{
    for (int32_t i = 0; i < scripting_array_length32(Need(items)); ++i)
        if (ColorCycleTile_get_ColorIndex(Need(ArrayItem<Game_ColorCycleTile*>(items, i))) != state)
            return false;
    return true;
}

bool In(Game_ColorCycleTile* item, int32_t state)
{
    return ColorCycleTile_get_ColorIndex(Need(item)) == state;
}
} // namespace

// A solved board checked again (a tile tapped after the win) asks for the clear again; the level
// clears once all the same.
void StateCheckLevel_Check(Game_StateCheckLevel* self)
{
    // One wrong tile is enough to return: a full tile at 3 instead of 4 fails the board even if
    // the rest is right.
    if (!AllIn(self->neutralItems, kNeutralState) || !AllIn(self->fullItems, kFullState) ||
        !In(self->stateOneItem, 1) || !In(self->stateTwoItem, 2) || !In(self->stateThreeItem, 3))
        return;
    SetActive(self->winObject, true);
    // Takes the embedded base, since clearing belongs to the common level controller.
    LevelSceneController_ClearLevelNow(&self->base);
}

VO2ROD_CLASS_BEGIN(Game_StateCheckLevel, VUZ_GAME_IMAGE, "", "StateCheckLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(colors, "VuruzEngine.Color[]", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(neutralItems, "ColorCycleTile[]", pub);
    VO2ROD_FIELD(fullItems, "ColorCycleTile[]", pub);
    VO2ROD_FIELD(stateOneItem, "ColorCycleTile", pub);
    VO2ROD_FIELD(stateTwoItem, "ColorCycleTile", pub);
    VO2ROD_FIELD(stateThreeItem, "ColorCycleTile", pub);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Check", StateCheckLevel_Check, "System.Void", "", op);
    // The tiles' report after every step.
    VO2ROD_METHOD("CheckColors", StateCheckLevel_Check, "System.Void", "", op);
VO2ROD_CLASS_END()
