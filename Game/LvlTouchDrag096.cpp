/*
 * Registers a class that adds no members of its own to its parent, Game_GrabDragPiece.
 */
#include "Game/LvlTouchDrag096.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlTouchDrag096, VUZ_GAME_IMAGE, "", "LvlTouchDrag096", VO2ROD_DEF(Game_GrabDragPiece),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
