/*
 * Answers two queries from a text object's layout state: the characters the last layout recorded,
 * joined into a string, and the typeface the current font holds for a weight. Both only read the
 * object, so their results follow whatever layout and tags last left there. The describe function
 * lists both for managed callers.
 */
#include "Typeset/ParsedTextAndWeights.h"
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontWeights.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"

namespace
{
constexpr int32_t kItalicBit = 0x2;
constexpr int32_t kWeightEntries = 10;
} // namespace

ScriptingString* TYP_Text_GetParsedText(Typeset_TYP_Text* self)
{
    const Typeset_TYP_TextInfo* info = self->m_textInfo;
    if (info == nullptr)
        return scripting_string_new("");
    const int32_t count = info->characterCount;
    const Typeset_TYP_CharacterInfo* records =
        vo2rod_collections::Elements<Typeset_TYP_CharacterInfo>(info->characterInfo);
    // Each record gives one UTF-16 unit, and the length comes from characterCount, not from the
    // array's own length.
    std::vector<uint16_t> units(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        units[i] = records[i].character;
    return scripting_string_new_utf16(units.data(), units.size());
}

Typeset_TYP_FontAsset* TYP_Text_GetFontAssetForWeight(Typeset_TYP_Text* self, int32_t weight)
{
    // The table has ten entries; a larger or negative weight would index past it.
    if (weight < 0 || weight >= kWeightEntries * 100)
        return nullptr;
    ScriptingArray* table = self->m_currentFontAsset->fontWeights;
    // Integer division: 700 and 750 both pick entry 7.
    const int32_t entry = weight / 100;
    if (table == nullptr || entry >= static_cast<int32_t>(table->length))
        return nullptr;
    // Either source of italic is enough. A face left unset in the entry comes back as null.
    const bool italic = (self->m_style & kItalicBit) != 0 || (self->m_fontStyle & kItalicBit) != 0;
    const Typeset_TYP_FontWeights& faces = vo2rod_collections::Elements<Typeset_TYP_FontWeights>(table)[entry];
    return italic ? faces.italicTypeface : faces.regularTypeface;
}

void DescribeParsedTextMembers(ClassBuilder& builder)
{
    VO2ROD_METHOD("GetParsedText", TYP_Text_GetParsedText, "System.String", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetFontAssetForWeight", TYP_Text_GetFontAssetForWeight, "Typeset.TYP_FontAsset", "System.Int32",
                  kMethodAttrFamily);
}
