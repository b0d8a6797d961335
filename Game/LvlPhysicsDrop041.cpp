/*
 * Registers LvlPhysicsDrop041 as a public class on top of Game_PhysicsLaunch, with no members
 * added.
 */
#include "Game/LvlPhysicsDrop041.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlPhysicsDrop041, VUZ_GAME_IMAGE, "", "LvlPhysicsDrop041", VO2ROD_DEF(Game_PhysicsLaunch),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
