/*
 * Registers a script class that takes all its behaviour from its base, Game_SlotRowReset.
 */
#include "Game/LvlChildSequence089.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlChildSequence089, VUZ_GAME_IMAGE, "", "LvlChildSequence089", VO2ROD_DEF(Game_SlotRowReset),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
