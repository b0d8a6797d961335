/*
 * Registers a script class that takes all its behaviour from its base, Game_ChainFinishItem.
 */
#include "Game/LvlAnimatorSequence075.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlAnimatorSequence075, VUZ_GAME_IMAGE, "", "LvlAnimatorSequence075",
                   VO2ROD_DEF(Game_ChainFinishItem), kTypeAttrPublic)
VO2ROD_CLASS_END()
