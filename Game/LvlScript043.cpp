/*
 * Registers a public type that adds nothing to its Game_GridTile base.
 */
#include "Game/LvlScript043.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript043, VUZ_GAME_IMAGE, "", "LvlScript043", VO2ROD_DEF(Game_GridTile), kTypeAttrPublic)
VO2ROD_CLASS_END()
