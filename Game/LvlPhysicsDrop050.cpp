/*
 * Registers LvlPhysicsDrop050 as a public class on top of Game_DropAndLand, with no members added.
 */
#include "Game/LvlPhysicsDrop050.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlPhysicsDrop050, VUZ_GAME_IMAGE, "", "LvlPhysicsDrop050", VO2ROD_DEF(Game_DropAndLand),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
