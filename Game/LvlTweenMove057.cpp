/*
 * Registers a class that adds no members of its own to its parent, Game_FlipCard.
 */
#include "Game/LvlTweenMove057.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlTweenMove057, VUZ_GAME_IMAGE, "", "LvlTweenMove057", VO2ROD_DEF(Game_FlipCard),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
