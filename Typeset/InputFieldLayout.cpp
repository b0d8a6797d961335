/*
 * Copies the characters, lines and words of a text info into plain vectors, so callers can keep a
 * layout without touching managed arrays. Each of the three passes takes its count from the info,
 * lowers it to what the array holds, sizes the vector and copies the records. A null info gives
 * three empty vectors.
 */
#include "Typeset/InputFieldLayout.h"
#include <algorithm>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/LineInfo.h"
#include "Typeset/TextInfo.h"
#include "Typeset/WordInfo.h"

namespace
{
template <typename T> const T* Items(ScriptingArray* array, int32_t& count)
{
    // The smaller of the two sizes wins and the caller's count is changed in place: a count of 12
    // over an array of 8 becomes 8. A null array gives 0, so the loops read nothing through it.
    count = std::min(count, array != nullptr ? static_cast<int32_t>(array->length) : 0);
    return vo2rod_collections::Elements<T>(array);
}
} // namespace

InputFieldLayout InputFieldLayoutOf(const Typeset_TYP_TextInfo* info)
{
    InputFieldLayout layout;
    if (info == nullptr)
        return layout;
    // Taking the minimum would keep a negative count, which resize would read as a huge size, so
    // it is raised to 0 first.
    int32_t count = std::max(0, info->characterCount);
    const Typeset_TYP_CharacterInfo* characters = Items<Typeset_TYP_CharacterInfo>(info->characterInfo, count);
    layout.characters.resize(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const Typeset_TYP_CharacterInfo& from = characters[i];
        InputFieldLayout::Character& to = layout.characters[i];
        to.sourceIndex = from.index;
        to.code = from.character;
        to.line = from.lineNumber;
        to.origin = from.origin;
        to.advance = from.xAdvance;
        to.ascender = from.ascender;
        to.descender = from.descender;
        to.visible = from.isVisible;
    }
    count = std::max(0, info->lineCount);
    const Typeset_TYP_LineInfo* lines = Items<Typeset_TYP_LineInfo>(info->lineInfo, count);
    layout.lines.resize(count);
    for (int32_t i = 0; i < count; ++i)
        layout.lines[i] = InputFieldLayout::Line{lines[i].firstCharacterIndex, lines[i].lastCharacterIndex,
                                                 lines[i].ascender, lines[i].baseline, lines[i].descender};
    count = std::max(0, info->wordCount);
    const Typeset_TYP_WordInfo* words = Items<Typeset_TYP_WordInfo>(info->wordInfo, count);
    layout.words.resize(count);
    for (int32_t i = 0; i < count; ++i)
        layout.words[i] = InputFieldLayout::Word{words[i].firstCharacterIndex, words[i].lastCharacterIndex};
    return layout;
}
