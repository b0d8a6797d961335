/*
 * Registers a class that adds no members of its own to Game_StageCheckForwarder.
 */
#include "Game/LvlStub042.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlStub042, VUZ_GAME_IMAGE, "", "LvlStub042", VO2ROD_DEF(Game_StageCheckForwarder),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
