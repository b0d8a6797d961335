/*
 * Registers the translation row as a serializable value type, so the JSON reader can fill it and
 * lists can hold it.
 */
#include "Game/TranslationRow.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// ParseRows steps through the row array by this size. With 8-byte pointers it is 8 * (1 + 10) = 88
// bytes.
static_assert(sizeof(TranslationRow) == sizeof(ScriptingString*) * (1 + kTranslationColumns),
              "a key and one text per column");

VO2ROD_VALUETYPE_BEGIN(TranslationRow, VUZ_GAME_IMAGE, "", "TranslationRow", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(key, "System.String", kFieldAttrPublic);
    // The JSON reader matches members by these names, so renaming one leaves its column unfilled.
    VO2ROD_FIELD(tc, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(sc, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(en, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(fr, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(de, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(ja, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(ko, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(ru, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(pt, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(it, "System.String", kFieldAttrPublic);
VO2ROD_CLASS_END()
