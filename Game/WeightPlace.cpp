/*
 * Registers a component that only carries data, a zone name and a table transform, with no methods
 * of its own.
 */
#include "Game/WeightPlace.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_WeightPlace, VUZ_GAME_IMAGE, "", "WeightPlace", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(zone, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(tableSpot, "VuruzEngine.Transform", kFieldAttrPublic);
VO2ROD_CLASS_END()
