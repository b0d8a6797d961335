/*
 * Registers a class that adds no fields or methods to its Game_SwapSlotPiece base.
 */
#include "Game/LvlLayerOrder077.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlLayerOrder077, VUZ_GAME_IMAGE, "", "LvlLayerOrder077", VO2ROD_DEF(Game_SwapSlotPiece),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
