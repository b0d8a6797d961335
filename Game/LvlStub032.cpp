/*
 * Registers a class that adds no members of its own to Game_MainRoutineStarter.
 */
#include "Game/LvlStub032.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlStub032, VUZ_GAME_IMAGE, "", "LvlStub032", VO2ROD_DEF(Game_MainRoutineStarter),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
