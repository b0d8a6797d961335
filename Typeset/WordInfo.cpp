/*
 * Builds the text of one word from the character records of the text component that owns it, and
 * registers the word record as a managed value type. The record holds just indices, so the result
 * reflects what the component's text info contains at the time of the call.
 */
#include "Typeset/WordInfo.h"
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetImage.h"

ScriptingStringPtr TYP_WordInfo_GetWord(Typeset_TYP_WordInfo* self)
{
    if (self->textComponent == nullptr || self->textComponent->m_textInfo == nullptr)
        vo2rod_collections::RaiseNullReference();
    Typeset_TYP_TextInfo* info = self->textComponent->m_textInfo;
    const int32_t length = static_cast<int32_t>(info->characterInfo->length);
    std::vector<uint16_t> units;
    // Both ends are included: 4 to 6 gives three characters. A last index below the first gives an
    // empty string.
    for (int32_t i = self->firstCharacterIndex; i <= self->lastCharacterIndex; ++i)
    {
        // Checked per character against the whole record array, so a bad range raises before a
        // string is made.
        if (i < 0 || i >= length)
            RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
        units.push_back(TYP_TextInfo_Characters(info)[i].character);
    }
    return scripting_string_new_utf16(units.data(), units.size());
}

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_WordInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_WordInfo", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(textComponent, "Typeset.TYP_Text", field);
    VO2ROD_FIELD(firstCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(lastCharacterIndex, "System.Int32", field);
    VO2ROD_FIELD(characterCount, "System.Int32", field);
    VO2ROD_METHOD("GetWord", TYP_WordInfo_GetWord, "System.String", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
