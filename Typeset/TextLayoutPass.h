#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/FontAsset.h"
#include "Typeset/GlyphAdjustment.h"
#include "Typeset/LineInfo.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"

// What one run of the layout pass keeps besides the text object's own layout state, and the steps
// the pass's files share. A run either finishes, asks for a fresh run from the top (auto-size steps,
// a cut of the buffer), or stops without output.
enum class LayoutFlow
{
    Proceed,  // the element goes on through its remaining steps
    NextCode, // the loop goes on with the code after the (possibly restored) index
    EndText,  // the text ends here; what was placed is output
    Rerun,
    Stop,     // the run returns without output
};

struct TextLayoutRun
{
    Typeset_TYP_Text* self;
    Typeset_TYP_TextInfo* info;
    Typeset_TYP_CharacterInfo* records;
    int32_t* codes;
    int32_t codeCount; // the buffer's length; the text ends earlier, at its 0
    int32_t i;         // code index
    int32_t code;      // the element's code after any case change

    float baseScale;
    float elementScale;
    float unzeroedScale; // a soft hyphen places at 0 but measures at full width
    float smallCaps;
    float padding;
    float stylePadding;
    float boldAdvance;
    Typeset_GlyphAdjustment adjustment;
    float monoAdvance;
    float pageAscender;
    float maxVisibleDescender;
    bool maxVisibleDescenderSet;
    int32_t ellipsisIndex;
    int32_t wrappingIndex;
    int32_t lastPageOverflow;
    bool firstWord;
    bool ignoreNonBreaking;
    bool lastBreakingCharacter;
    bool startOfNewLine;
    int32_t pageToDisplay;
    float width;  // available to a line
    float height; // available to the text
    float lineGap;
    float elementAscender;  // above the element's own baseline
    float elementDescender; // below the first baseline
    bool alternateTypeface;
    // The last material's style properties: a pass does not change them, and most elements share one.
    VuruzEngine_Material* styleMaterial;
    bool styleHasGradient;
    float gradientScale;
    float scaleRatioA;
};

inline Typeset_TYP_CharacterInfo& RecordAt(TextLayoutRun& run, int32_t index)
{
    return run.records[index];
}

// Char.IsWhiteSpace of the code as one UTF-16 unit; ASCII answers inline, as the pass asks several
// times per element.
inline bool LayoutIsWhiteSpace(int32_t code)
{
    const uint16_t unit = static_cast<uint16_t>(code);
    if (unit < 0x80)
        return unit == ' ' || (unit >= 0x09 && unit <= 0x0D);
    return Char_IsWhiteSpace(unit);
}

// Line records move when they grow.
inline Typeset_TYP_LineInfo& LineAt(TextLayoutRun& run, int32_t line)
{
    return vo2rod_collections::Elements<Typeset_TYP_LineInfo>(run.info->lineInfo)[line];
}

inline const Typeset_TYP_FaceMetrics* CurrentFace(const TextLayoutRun& run)
{
    return run.self->m_currentFontAsset->faceInfo;
}

// Line making (breaking, line records, baselines, auto-size).
LayoutFlow TextLayout_HorizontalOverflow(TextLayoutRun& run);
void TextLayout_AdjustInlineAscender(TextLayoutRun& run);
LayoutFlow TextLayout_VerticalOverflow(TextLayoutRun& run);
LayoutFlow TextLayout_EndOfLine(TextLayoutRun& run);
void TextLayout_BreakOpportunity(TextLayoutRun& run);
LayoutFlow TextLayout_Shrink(TextLayoutRun& run, bool compressFirst);
LayoutFlow TextLayout_Grow(TextLayoutRun& run);
void TextLayout_GrowLines(TextLayoutRun& run);

// Overflow modes, pages, the anchor and the placement of lines.
LayoutFlow TextLayout_OverflowModeHorizontally(TextLayoutRun& run);
LayoutFlow TextLayout_OverflowModeVertically(TextLayoutRun& run);
void TextLayout_PageRecord(TextLayoutRun& run);
VuruzEngine_Vector3 TextLayout_Anchor(TextLayoutRun& run);
// The running justification offset for element i of line L; firstSeparator carries across elements.
void TextLayout_JustificationOffset(TextLayoutRun& run, int32_t i, const Typeset_TYP_LineInfo& line,
                                    int32_t lastLine, float& offset, bool& firstSeparator);
// True when the offset is the line's alone (every alignment but justified and flush): it is then the
// same for each of the line's elements.
bool TextLayout_JustificationIsPerLine(const Typeset_TYP_LineInfo& line);
bool TextLayout_PassesVisibilityLimits(TextLayoutRun& run, int32_t i, int32_t words);

// The second loop: offsets, uv2, quads, words, decorations, totals and upload.
void TextLayout_WriteOutput(TextLayoutRun& run);

// Shared small helpers.
void TextLayout_SetMasking(TextLayoutRun& run, bool on);
void TextLayout_ClearMesh(TextLayoutRun& run, bool upload);
void TextLayout_RaiseTextChanged(TextLayoutRun& run);
void TextLayout_PutEllipsis(TextLayoutRun& run);
