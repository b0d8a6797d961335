// Lays out one input as rich text in a random box, overflow mode, alignment and auto-size setting.
// Header bytes: 0 switches (bit 0 word wrapping, 1 rich text, 2 auto-size, 3 right to left, 4
// kerning, 5 a linked text to take the overflow, 6 max-visible-descender, 7 extra line spacing); 1
// the overflow mode; 2 the alignment; 3 and 4 the box width and height; 5 the limit of visible
// characters and lines; 6 the page shown; the rest is UTF-16 text.
//
// Whatever the text, the pass must end, and every count it leaves must stay inside its array: the
// characters, lines, words and pages, each record's line and page, and every mesh's vertex count.
#include <cstdlib>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Fixtures/Typeset/LayoutText.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Fuzz/FontAssetFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Typeset/TextInfo.h"

namespace
{
constexpr int32_t kAlignments[] = {257, 258, 260, 264, 272, 288, 513, 514, 516, 520, 528, 544, 1025, 1026, 1028, 1032,
                                   1040, 1056, 2049, 2050, 2052, 2056, 4097, 4098, 4100, 4104, 8193, 8194, 8196, 8200,
                                   8208, 8224, 0, 3, 771};

struct Texts
{
    Typeset_TYP_Text* main;
    Typeset_TYP_Text* linked;
};

// Letters, Hebrew, ideographs, kana and the soft hyphen, ellipsis and no-break characters the
// layout treats apart.
std::u16string FuzzCharacters()
{
    std::u16string characters(kSyntheticCharacters);
    for (char16_t c = 0x05D0; c <= 0x05EA; ++c)
        characters += c;
    for (char16_t c = 0x4E00; c < 0x4E00 + 24; ++c)
        characters += c;
    characters += u"\u3001\u3002\u3042\u30A2\u00AD\u00A0\u2026\u200B\u2011\u2060\u25A1";
    return characters;
}

Texts* Ready()
{
    static Texts* ready = []() -> Texts*
    {
        if (!StartFontAssetFuzzRuntime())
            return nullptr;
        static std::vector<int32_t> made;
        static Texts texts;
        Typeset_TYP_FontAsset* font = MakeSyntheticFont("Fuzz", FuzzCharacters(), made);
        texts.main = NewDetachedLayoutText(font, 100.0f, 100.0f);
        texts.linked = NewDetachedLayoutText(font, 100.0f, 100.0f);
        return &texts;
    }();
    return ready;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename T> int32_t Capacity(ScriptingArray* array)
{
    return vo2rod_collections::Capacity<T>(array);
}

void CheckCounts(Typeset_TYP_Text* text)
{
    const Typeset_TYP_TextInfo* info = text->m_textInfo;
    Check(info->characterCount >= 0 && info->characterCount <= Capacity<Typeset_TYP_CharacterInfo>(info->characterInfo));
    Check(info->lineCount >= 0 && info->lineCount <= Capacity<Typeset_TYP_LineInfo>(info->lineInfo));
    Check(info->wordCount >= 0 && info->wordCount <= std::max(1, Capacity<Typeset_TYP_WordInfo>(info->wordInfo)));
    Check(info->pageCount >= 0 && info->pageCount <= std::max(1, Capacity<Typeset_TYP_PageInfo>(info->pageInfo)));
    Check(text->m_characterCount <= Capacity<Typeset_TYP_CharacterInfo>(info->characterInfo));
    Check(text->m_lineNumber < Capacity<Typeset_TYP_LineInfo>(info->lineInfo));
    const Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(const_cast<Typeset_TYP_TextInfo*>(info));
    for (int32_t i = 0; i < info->characterCount; ++i)
    {
        Check(records[i].lineNumber >= 0 && records[i].lineNumber < info->lineCount);
        Check(records[i].pageNumber >= 0 && records[i].pageNumber < info->pageCount);
    }
    const Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(const_cast<Typeset_TYP_TextInfo*>(info));
    for (int32_t m = 0; m < info->materialCount; ++m)
        Check(meshes[m].vertexCount >= 0 && meshes[m].vertexCount <= Capacity<VuruzEngine_Vector3>(meshes[m].vertices));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Texts* texts = Ready();
    if (texts == nullptr || size < 7)
        return 0;
    Typeset_TYP_Text* text = texts->main;
    const uint8_t flags = data[0];
    text->m_enableWordWrapping = (flags & 0x01) != 0;
    text->m_richText = (flags & 0x02) != 0;
    text->m_enableAutoSizing = (flags & 0x04) != 0;
    text->m_isRightToLeftText = (flags & 0x08) != 0;
    text->m_enableKerning = (flags & 0x10) != 0;
    text->m_linkedTextComponent = (flags & 0x20) != 0 ? texts->linked : nullptr;
    text->m_useMaxVisibleDescender = (flags & 0x40) != 0;
    text->m_lineSpacing = (flags & 0x80) != 0 ? 7.5f : 0.0f;
    text->m_overflowMode = data[1] % 7;
    text->m_alignment = kAlignments[data[2] % (sizeof(kAlignments) / sizeof(kAlignments[0]))];
    text->m_marginWidth = static_cast<float>(data[3]);
    text->m_marginHeight = static_cast<float>(data[4]);
    text->m_fontSizeBase = 10.0f;
    text->m_fontSize = 10.0f;
    text->m_fontSizeMin = 1.0f + static_cast<float>(data[5] % 4);
    text->m_fontSizeMax = 12.0f;
    text->m_characterWidthAdjustment = static_cast<float>(data[5] % 8);
    text->m_lineSpacingAdjustment = -static_cast<float>(data[5] % 3);
    text->m_maxVisibleCharacters = data[5] < 128 ? 99999 : data[5] - 128;
    text->m_maxVisibleLines = data[5] < 200 ? 99999 : data[5] - 200;
    text->m_pageToDisplay = data[6] % 5;
    texts->linked->m_firstVisibleCharacter = 0;

    const size_t count = (size - 7) / 2;
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(data[7 + 2 * i] | (data[8 + 2 * i] << 8));
    LayOutText(text, units.data(), static_cast<int32_t>(units.size()));
    CheckCounts(text);
    if (text->m_linkedTextComponent != nullptr)
        CheckCounts(texts->linked);
    return 0;
}
