/*
 * Registers a class that adds no members of its own to Game_StepControllerRelay.
 */
#include "Game/LvlStub086.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlStub086, VUZ_GAME_IMAGE, "", "LvlStub086", VO2ROD_DEF(Game_StepControllerRelay),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
