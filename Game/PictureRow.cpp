/*
 * Registers the level table's row as a serializable value type, so an array holds the rows
 * themselves, with the two strings as references.
 */
#include "Game/PictureRow.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_VALUETYPE_BEGIN(PictureRow, VUZ_GAME_IMAGE, "", "PictureRow", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(sceneName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(levelId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(chapter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(musicId, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()
