/*
 * Registers a behaviour with one public colour field and no methods, so scripts can reach the
 * colour.
 */
#include "Game/TintHolder.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_TintHolder, VUZ_GAME_IMAGE, "", "TintHolder", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(color, "VuruzEngine.Color", kFieldAttrPublic);
VO2ROD_CLASS_END()
