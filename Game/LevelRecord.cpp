/*
 * Registers the record as a serializable value type, so that managed code can find its fields by
 * these names.
 */
#include "Game/LevelRecord.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_VALUETYPE_BEGIN(LevelRecord, VUZ_GAME_IMAGE, "", "LevelRecord", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(unlocked, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(cleared, "System.Boolean", kFieldAttrPublic);
VO2ROD_CLASS_END()
