/*
 * Registers a public type that adds no state or behaviour to Game_PressToFront.
 */
#include "Game/LvlScript029.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript029, VUZ_GAME_IMAGE, "", "LvlScript029", VO2ROD_DEF(Game_PressToFront),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
