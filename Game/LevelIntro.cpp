/*
 * Registers a subclass that adds nothing, so its behaviour is all inherited.
 */
#include "Game/LevelIntro.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LevelIntro, VUZ_GAME_IMAGE, "", "LevelIntro", VO2ROD_DEF(Game_IntroSequence), kTypeAttrPublic)
VO2ROD_CLASS_END()
