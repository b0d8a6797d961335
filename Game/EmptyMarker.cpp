/*
 * Registers a component type with no fields or methods beyond its base.
 */
#include "Game/EmptyMarker.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_EmptyMarker, VUZ_GAME_IMAGE, "", "EmptyMarker", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
