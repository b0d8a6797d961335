/*
 * Stores a link's identifier and rebuilds its strings on request. The identifier is kept as a
 * reusable character array, while the link's text is not stored: it is read from the text
 * component's character records at the time of the call. Both getters therefore depend on the
 * component still being alive.
 */
#include "Typeset/LinkInfo.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include <algorithm>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/Asset.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetImage.h"

// The range from start to start + length - 1 must lie within source, as the loop indexes it
// directly. linkIdLength is left to the caller, and GetLinkId relies on it: storing "home" and
// then "ab" leaves "abme" in the array, and a linkIdLength of 2 cuts that to "ab".
void TYP_LinkInfo_SetLinkID(Typeset_TYP_LinkInfo* self, ScriptingArray* source, int32_t start, int32_t length)
{
    // Reused from layout to layout: only a too short identifier array is replaced.
    if (self->linkId == nullptr || scripting_array_length32(self->linkId) < length)
        self->linkId = vo2rod_collections::NewArray<System_Char>(length);
    const System_Char* from = vo2rod_collections::Elements<System_Char>(source);
    System_Char* to = vo2rod_collections::Elements<System_Char>(self->linkId);
    for (int32_t i = 0; i < length; ++i)
        to[i] = from[start + i];
}

ScriptingString* TYP_LinkInfo_GetLinkText(Typeset_TYP_LinkInfo* self)
{
    std::vector<uint16_t> units;
    Typeset_TYP_TextInfo* info = TYP_Asset_Alive(self->textComponent) ? TYP_Text_get_textInfo(self->textComponent)
                                                                        : nullptr;
    if (info != nullptr && info->characterInfo != nullptr)
    {
        const Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(info);
        // Both ends are clamped to the records that exist, since the layout may have changed after
        // the link was recorded. A first index of -2 with length 5 reads records 0 to 2; a range
        // wholly past the end gives an empty string.
        const int32_t first = std::max(self->linkTextFirstCharacterIndex, 0);
        const int32_t end = std::min(self->linkTextFirstCharacterIndex + self->linkTextLength,
                                     scripting_array_length32(info->characterInfo));
        for (int32_t i = first; i < end; ++i)
            units.push_back(records[i].character);
    }
    return scripting_string_new_utf16(units.data(), units.size());
}

ScriptingString* TYP_LinkInfo_GetLinkId(Typeset_TYP_LinkInfo* self)
{
    if (!TYP_Asset_Alive(self->textComponent) || self->linkId == nullptr)
        return scripting_string_new("");
    // A negative length counts as 0 and one beyond the array is cut to its size, so the read stays
    // inside linkId.
    const int32_t length = std::min(std::max(self->linkIdLength, 0), scripting_array_length32(self->linkId));
    const System_Char* units = vo2rod_collections::Elements<System_Char>(self->linkId);
    return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units), static_cast<size_t>(length));
}


VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_LinkInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_LinkInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(textComponent, "Typeset.TYP_Text", field);
    VO2ROD_FIELD(hashCode, "System.Int32", field);
    VO2ROD_FIELD(linkIdFirstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(linkIdLength, "System.Int32", field);
    VO2ROD_FIELD(linkTextFirstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(linkTextLength, "System.Int32", field);
    VO2ROD_FIELD(linkId, "System.Char[]", kFieldAttrPublic);
    VO2ROD_METHOD("SetLinkID", TYP_LinkInfo_SetLinkID, "System.Void", "System.Char[],System.Int32,System.Int32",
                  kMethodAttrPublic);
    VO2ROD_METHOD("GetLinkText", TYP_LinkInfo_GetLinkText, "System.String", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetLinkId", TYP_LinkInfo_GetLinkId, "System.String", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
