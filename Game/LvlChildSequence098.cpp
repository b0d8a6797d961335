/*
 * Registers a script class that adds nothing of its own to its base, Game_NamedSlotRack.
 */
#include "Game/LvlChildSequence098.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlChildSequence098, VUZ_GAME_IMAGE, "", "LvlChildSequence098", VO2ROD_DEF(Game_NamedSlotRack),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
