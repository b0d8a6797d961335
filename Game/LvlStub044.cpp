/*
 * Registers a class that adds no members to Game_GridSlot.
 */
#include "Game/LvlStub044.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlStub044, VUZ_GAME_IMAGE, "", "LvlStub044", VO2ROD_DEF(Game_GridSlot), kTypeAttrPublic)
VO2ROD_CLASS_END()
