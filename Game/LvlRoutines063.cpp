/*
 * Registers LvlRoutines063 as a public class on top of Game_QueueFinale, adding no members.
 */
#include "Game/LvlRoutines063.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlRoutines063, VUZ_GAME_IMAGE, "", "LvlRoutines063", VO2ROD_DEF(Game_QueueFinale),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
