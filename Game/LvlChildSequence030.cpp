/*
 * Registers a script class that adds nothing of its own to its base, Game_ChildSlots.
 */
#include "Game/LvlChildSequence030.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlChildSequence030, VUZ_GAME_IMAGE, "", "LvlChildSequence030", VO2ROD_DEF(Game_ChildSlots),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
