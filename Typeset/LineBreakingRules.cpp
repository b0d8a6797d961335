/*
 * Creates and registers the holder of the two character sets used for line breaking; filling the
 * sets is left to the code that creates it.
 */
#include "Typeset/LineBreakingRules.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

Typeset_LineBreakingRules* LineBreakingRules_New()
{
    return reinterpret_cast<Typeset_LineBreakingRules*>(scripting_object_new(VO2ROD_CLASS(Typeset_LineBreakingRules)));
}

namespace
{
// Sets nothing, so both dictionaries are null on a new object, from here as from
// LineBreakingRules_New, until the creator assigns them.
void Ctor(Typeset_LineBreakingRules*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_LineBreakingRules, VUZ_TYPESET_IMAGE, "Typeset", "LineBreakingRules",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const char* set = "System.Collections.Generic.Dictionary`2<System.Int32,System.Char>";
    VO2ROD_FIELD(leadingCharacters, set, kFieldAttrPublic);
    VO2ROD_FIELD(followingCharacters, set, kFieldAttrPublic);
    (void)DictionaryRecords<int32_t, System_Char>::DictionaryClass();
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
