/*
 * Registers a public type whose state and behaviour are entirely those of Game_PressToFront.
 */
#include "Game/LvlScript047.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript047, VUZ_GAME_IMAGE, "", "LvlScript047", VO2ROD_DEF(Game_PressToFront),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
