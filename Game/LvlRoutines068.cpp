/*
 * Registers LvlRoutines068 as a public class on top of Game_TapReaction, adding no members.
 */
#include "Game/LvlRoutines068.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlRoutines068, VUZ_GAME_IMAGE, "", "LvlRoutines068", VO2ROD_DEF(Game_TapReaction),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
