#include "Typeset/TextLayoutSnapshots.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Mathf.h"

typedef Typeset_TYP_Text Text;
typedef Typeset_WordWrapState State;

namespace
{
Typeset_TYP_LineInfo* LineRecord(Text* self, int32_t lineNumber)
{
    ScriptingArray* lines = self->m_textInfo->lineInfo;
    if (lines == nullptr || lineNumber < 0 || static_cast<uintptr_t>(lineNumber) >= lines->length)
        return nullptr;
    return vo2rod_collections::Elements<Typeset_TYP_LineInfo>(lines) + lineNumber;
}

// The lists of the fields both directions copy, so that save and restore cannot drift apart. The
// first changes from element to element; the second only through tags and restores.
template <typename Copy>
void EachMovingField(Text* text, State* state, Copy copy)
{
    copy(text->m_lineVisibleCharacterCount, state->lineVisibleCharacterCount);
    copy(text->m_textInfo->linkCount, state->linkCount);
    copy(text->m_firstCharacterOfLine, state->firstCharacterOfLine);
    copy(text->m_firstVisibleCharacterOfLine, state->firstVisibleCharacterOfLine);
    copy(text->m_lastVisibleCharacterOfLine, state->lastVisibleCharacterOfLine);
    copy(text->m_lineNumber, state->lineNumber);
    copy(text->m_maxCapHeight, state->maxCapHeight);
    copy(text->m_maxAscender, state->maxAscender);
    copy(text->m_maxDescender, state->maxDescender);
    copy(text->m_maxLineAscender, state->maxLineAscender);
    copy(text->m_maxLineDescender, state->maxLineDescender);
    copy(text->m_startOfLineAscender, state->previousLineAscender);
    copy(text->m_penPosition, state->penPosition);
    copy(text->m_preferredWidth, state->preferredWidth);
    copy(text->m_preferredHeight, state->preferredHeight);
    copy(text->m_fontScale, state->fontScale);
    copy(text->m_lineOffset, state->lineOffset);
    copy(text->m_currentFontAsset, state->currentFontAsset);
    copy(text->m_currentSpriteAsset, state->currentSpriteAsset);
    copy(text->m_currentMaterial, state->currentMaterial);
    copy(text->m_currentMaterialIndex, state->currentMaterialIndex);
    copy(text->m_meshExtents, state->meshExtents);
    copy(text->m_isNonBreakingSpace, state->nonBreaking);
}

template <typename Copy>
void EachTagField(Text* text, State* state, Copy copy)
{
    copy(text->m_style, state->style);
    copy(text->m_fontScaleMultiplier, state->fontScaleMultiplier);
    copy(text->m_currentFontSize, state->currentFontSize);
    copy(text->m_baselineOffset, state->baselineOffset);
    copy(text->m_markupColor, state->markupColor);
    copy(text->m_underlineColor, state->underlineColor);
    copy(text->m_strikethroughColor, state->strikethroughColor);
    copy(text->m_highlightColor, state->highlightColor);
    copy(text->m_styleCounters, state->styleCounters);
    copy(text->m_markupColorStack, state->markupColorStack);
    copy(text->m_underlineColorStack, state->underlineColorStack);
    copy(text->m_strikethroughColorStack, state->strikethroughColorStack);
    copy(text->m_highlightColorStack, state->highlightColorStack);
    copy(text->m_gradientStack, state->gradientStack);
    copy(text->m_sizeStack, state->sizeStack);
    copy(text->m_indentStack, state->indentStack);
    copy(text->m_weightStack, state->weightStack);
    copy(text->m_styleStack, state->styleStack);
    copy(text->m_baselineOffsetStack, state->baselineOffsetStack);
    copy(text->m_actionStack, state->actionStack);
    copy(text->m_materialReferenceStack, state->materialReferenceStack);
    copy(text->m_justificationStack, state->justificationStack);
    copy(text->m_noParse, state->noParse);
}

template <typename Copy>
void EachSharedField(Text* text, State* state, Copy copy)
{
    EachMovingField(text, state, copy);
    EachTagField(text, state, copy);
}

struct IntoState
{
    template <typename T>
    void operator()(const T& live, T& saved) const
    {
        saved = live;
    }
};

struct IntoText
{
    template <typename T>
    void operator()(T& live, const T& saved) const
    {
        live = saved;
    }
};
} // namespace

void TYP_Text_SaveWordWrappingState(Typeset_TYP_Text* self, Typeset_WordWrapState* state, int32_t index,
                                    int32_t count)
{
    state->codeIndex = index;
    state->characterCount = count;
    EachSharedField(self, state, IntoState());
    if (const Typeset_TYP_LineInfo* line = LineRecord(self, self->m_lineNumber))
        state->lineInfo = *line;
}

void TYP_Text_SaveWordWrappingPosition(Typeset_TYP_Text* self, Typeset_WordWrapState* state, int32_t index,
                                       int32_t count)
{
    state->codeIndex = index;
    state->characterCount = count;
    EachMovingField(self, state, IntoState());
    if (const Typeset_TYP_LineInfo* line = LineRecord(self, self->m_lineNumber))
        state->lineInfo = *line;
}

int32_t TYP_Text_RestoreWordWrappingPosition(Typeset_TYP_Text* self, Typeset_WordWrapState* state)
{
    EachMovingField(self, state, IntoText());
    self->m_characterCount = state->characterCount + 1;
    if (Typeset_TYP_LineInfo* line = LineRecord(self, state->lineNumber))
        *line = state->lineInfo;
    return state->codeIndex;
}

// The two lists are disjoint: the tag-set fields first, then the position, as one restore.
int32_t TYP_Text_RestoreWordWrappingState(Typeset_TYP_Text* self, Typeset_WordWrapState* state)
{
    EachTagField(self, state, IntoText());
    return TYP_Text_RestoreWordWrappingPosition(self, state);
}

void TYP_Text_ResizeLineExtents(Typeset_TYP_Text* self, int32_t size)
{
    const int32_t length = size <= 1024 ? Mathf_NextPowerOfTwo(size + 1) : size + 256;
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    ScriptingArray* lines = vo2rod_collections::NewArray<Typeset_TYP_LineInfo>(length);
    Typeset_TYP_LineInfo* records = vo2rod_collections::Elements<Typeset_TYP_LineInfo>(lines);
    const int32_t kept = vo2rod_collections::Capacity<Typeset_TYP_LineInfo>(info->lineInfo);
    const Typeset_TYP_LineInfo* old =
        info->lineInfo != nullptr ? vo2rod_collections::Elements<Typeset_TYP_LineInfo>(info->lineInfo) : nullptr;
    const Typeset_TYP_Text_StaticFields* statics = TYP_Text_Statics();
    for (int32_t i = 0; i < length; ++i)
    {
        if (i < kept)
        {
            records[i] = old[i];
            continue;
        }
        records[i].lineExtents.min = statics->k_LargePositiveVector2;
        records[i].lineExtents.max = statics->k_LargeNegativeVector2;
        records[i].ascender = statics->k_LargeNegativeFloat;
        records[i].descender = statics->k_LargePositiveFloat;
    }
    info->lineInfo = lines;
}

void DescribeLayoutSnapshotMembers(ClassBuilder& builder)
{
    VO2ROD_METHOD("ResizeLineExtents", TYP_Text_ResizeLineExtents, "System.Void", "System.Int32", kMethodAttrFamily);
}
