/*
 * Registers LvlRoutines072 as a public class on top of Game_ChainStepItem, adding no members.
 */
#include "Game/LvlRoutines072.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlRoutines072, VUZ_GAME_IMAGE, "", "LvlRoutines072", VO2ROD_DEF(Game_ChainStepItem),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
