/*
 * Registers LvlObjectSwitch056 as a public class on top of Game_ProximityReveal, with no members
 * added.
 */
#include "Game/LvlObjectSwitch056.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlObjectSwitch056, VUZ_GAME_IMAGE, "", "LvlObjectSwitch056", VO2ROD_DEF(Game_ProximityReveal),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
