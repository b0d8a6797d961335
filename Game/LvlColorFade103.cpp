/*
 * Registers a script class that takes all its behaviour from its base, Game_ColorCycleTile.
 */
#include "Game/LvlColorFade103.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlColorFade103, VUZ_GAME_IMAGE, "", "LvlColorFade103", VO2ROD_DEF(Game_ColorCycleTile),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
