/*
 * Registers LvlRoutines051 as a public class on top of Game_HoldToCharge, adding no members.
 */
#include "Game/LvlRoutines051.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlRoutines051, VUZ_GAME_IMAGE, "", "LvlRoutines051", VO2ROD_DEF(Game_HoldToCharge),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
