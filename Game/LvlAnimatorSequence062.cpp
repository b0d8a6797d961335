/*
 * Registers a script class that adds nothing of its own to its base, Game_QueueWalker.
 */
#include "Game/LvlAnimatorSequence062.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlAnimatorSequence062, VUZ_GAME_IMAGE, "", "LvlAnimatorSequence062",
                   VO2ROD_DEF(Game_QueueWalker), kTypeAttrPublic)
VO2ROD_CLASS_END()
