// Feeds one input as UTF-16 text through every input conversion of a text object and then the tag
// parser at each "<" of the result, as the layout passes walk it. Byte 0 picks the switches: bit 0
// rich text, bit 1 control escapes, bit 2 the text as loaded (else the text property), bit 3 the
// parsing-text flag; bytes 1 and 2 the start and length of the range conversions.
//
// Whatever the text, every conversion must end in a terminated buffer, the tag parser must report
// an end inside the buffer, and the counts it keeps must stay inside their arrays.
#include <cstdlib>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibStringBuilder.h"
#include "Tests/Fuzz/FontAssetFuzzInput.h"
#include "Tests/Fixtures/Typeset/DetachedText.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"

namespace
{
Typeset_TYP_Text* Text()
{
    static Typeset_TYP_Text* s_Text = NewDetachedText();
    return s_Text;
}

template <typename T>
bool Within(const Typeset_TagStack<T>& stack)
{
    return stack.index >= 0 && stack.itemStack != nullptr &&
           static_cast<uintptr_t>(stack.index) <= stack.itemStack->length;
}

// The terminator inside the buffer; its position, the number of codes.
int32_t CheckedLength(ScriptingArray* buffer)
{
    if (buffer == nullptr)
        std::abort();
    const int32_t* codes = vo2rod_collections::Elements<int32_t>(buffer);
    for (uintptr_t i = 0; i < buffer->length; ++i)
        if (codes[i] == 0)
            return static_cast<int32_t>(i);
    std::abort();
}

// What a layout pass does with the buffer: every "<" goes to the tag parser.
void WalkTags(Typeset_TYP_Text* text)
{
    ScriptingArray* buffer = text->m_charBuffer;
    const int32_t length = CheckedLength(buffer);
    for (int32_t i = 0; i < length; ++i)
    {
        if (vo2rod_collections::Elements<int32_t>(buffer)[i] != '<')
            continue;
        int32_t end = -1;
        const bool accepted = TYP_Text_ValidateHtmlTag(text, buffer, i + 1, &end);
        if (end < i + 1 || end > length || (accepted && vo2rod_collections::Elements<int32_t>(buffer)[end] != '>'))
            std::abort();
        if (accepted)
            i = end;
    }
    Typeset_TYP_TextInfo* info = text->m_textInfo;
    const uintptr_t links = info->linkInfo != nullptr ? info->linkInfo->length : 0;
    if (info->linkCount < 0 || static_cast<uintptr_t>(info->linkCount) > links)
        std::abort();
    if (!Within(text->m_markupColorStack) || !Within(text->m_sizeStack) || !Within(text->m_styleStack) ||
        !Within(text->m_baselineOffsetStack) || !Within(text->m_materialReferenceStack) ||
        !Within(text->m_indentStack) || !Within(text->m_weightStack))
        std::abort();
}

// The layout pass's start: every stack at its default, the counts at 0.
void ResetLayoutState(Typeset_TYP_Text* text, bool parsing)
{
    const VuruzEngine_Color32 white = {255, 255, 255, 255};
    TagStackOps<VuruzEngine_Color32>::SetDefault(&text->m_markupColorStack, white);
    TagStackOps<VuruzEngine_Color32>::SetDefault(&text->m_underlineColorStack, white);
    TagStackOps<VuruzEngine_Color32>::SetDefault(&text->m_strikethroughColorStack, white);
    TagStackOps<VuruzEngine_Color32>::SetDefault(&text->m_highlightColorStack, white);
    TagStackOps<float>::SetDefault(&text->m_sizeStack, 36.0f);
    TagStackOps<float>::SetDefault(&text->m_indentStack, 0.0f);
    TagStackOps<int32_t>::SetDefault(&text->m_weightStack, 400);
    TagStackOps<int32_t>::SetDefault(&text->m_justificationStack, 257);
    TagStackOps<int32_t>::SetDefault(&text->m_actionStack, 0);
    TagStackOps<ScriptingObject*>::SetDefault(&text->m_gradientStack, nullptr);
    text->m_textInfo->linkCount = 0;
    text->m_characterCount = 0;
    text->m_noParse = false;
    text->m_isParsingText = parsing;
}

ScriptingArray* Units(const uint16_t* units, size_t count)
{
    ScriptingArray* array = vo2rod_collections::NewArray<uint16_t>(static_cast<int32_t>(count));
    std::copy(units, units + count, vo2rod_collections::Elements<uint16_t>(array));
    return array;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!StartFontAssetFuzzRuntime() || size < 3)
        return 0;
    Typeset_TYP_Text* text = Text();
    const uint8_t flags = data[0];
    text->m_richText = (flags & 1) != 0;
    text->m_parseCtrlCharacters = (flags & 2) != 0;
    const bool parsing = (flags & 8) != 0;
    const int32_t start = data[1] % 64;
    const int32_t length = static_cast<int32_t>(data[2] % 64) - 8;
    const size_t count = (size - 3) / 2;
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(data[3 + 2 * i] | (data[4 + 2 * i] << 8));
    const uint16_t* raw = reinterpret_cast<const uint16_t*>(units.data());

    // The text as loaded or as the property.
    text->m_text = scripting_string_new_utf16(raw, count);
    text->m_inputSource = (flags & 4) != 0 ? kTextInputText : kTextInputString;
    TYP_Text_ParseInputText(text);
    ResetLayoutState(text, parsing);
    WalkTags(text);

    System_Text_StringBuilder* builder = StringBuilder_New();
    StringBuilder_AppendUnits(builder, raw, count);
    TYP_Text_SetText(text, builder);
    CheckedLength(text->m_charBuffer);

    ScriptingArray* chars = Units(raw, count);
    TYP_Text_SetCharArray(text, chars, start, length);
    CheckedLength(text->m_charBuffer);
    ScriptingArray* codes = vo2rod_collections::NewArray<int32_t>(static_cast<int32_t>(count / 2));
    for (size_t i = 0; i < count / 2; ++i)
        vo2rod_collections::Elements<int32_t>(codes)[i] = static_cast<int32_t>(raw[2 * i] | (raw[2 * i + 1] << 16));
    TYP_Text_SetCharArrayCodes(text, codes, start, length);
    ResetLayoutState(text, parsing);
    WalkTags(text);

    // The text as a format, then the format buffer's conversion.
    TYP_Text_SetText(text, text->m_text, 3.5f, -1e20f, static_cast<float>(start));
    if (text->m_formatBufferLength < 0 || text->m_formatBufferLength >= kTextFormatBufferLength)
        std::abort();
    TYP_Text_ParseInputText(text);
    ResetLayoutState(text, parsing);
    WalkTags(text);
    return 0;
}
