/*
 * Registers LvlObjectSwitch031 as a public class on top of Game_SlotDropPiece, with no members
 * added.
 */
#include "Game/LvlObjectSwitch031.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlObjectSwitch031, VUZ_GAME_IMAGE, "", "LvlObjectSwitch031", VO2ROD_DEF(Game_SlotDropPiece),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
