/*
 * Registers a public type that leaves everything to its Game_SpriteCycleTile base.
 */
#include "Game/LvlScript055.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript055, VUZ_GAME_IMAGE, "", "LvlScript055", VO2ROD_DEF(Game_SpriteCycleTile),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
