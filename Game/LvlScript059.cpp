/*
 * Registers a public type that adds nothing to its Game_FaceTile base.
 */
#include "Game/LvlScript059.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript059, VUZ_GAME_IMAGE, "", "LvlScript059", VO2ROD_DEF(Game_FaceTile), kTypeAttrPublic)
VO2ROD_CLASS_END()
