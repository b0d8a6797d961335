/*
 * Registers LvlObjectSwitch035 as a public class on top of Game_NumberedDropPiece, with no members
 * added.
 */
#include "Game/LvlObjectSwitch035.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlObjectSwitch035, VUZ_GAME_IMAGE, "", "LvlObjectSwitch035",
                   VO2ROD_DEF(Game_NumberedDropPiece), kTypeAttrPublic)
VO2ROD_CLASS_END()
