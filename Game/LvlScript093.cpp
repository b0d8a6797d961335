/*
 * Registers a public type that adds nothing to its Game_HeightGauge base.
 */
#include "Game/LvlScript093.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_LvlScript093, VUZ_GAME_IMAGE, "", "LvlScript093", VO2ROD_DEF(Game_HeightGauge), kTypeAttrPublic)
VO2ROD_CLASS_END()
