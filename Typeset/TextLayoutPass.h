#pragma once
#include <cmath>
#include <cstdint>
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/FontAsset.h"
#include "Typeset/GlyphAdjustment.h"
#include "Typeset/LineInfo.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextMath.h"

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

struct TextLayoutPlainGlyphs;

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
    // The break state's tag-set fields equal the text's: no tag, restore or line end since the
    // last full save into it.
    bool breakStateCurrent;
    // A wrap went back to the break state and left the text's tag-set fields as it restored them:
    // the state stays current past the restore.
    bool wrapKeptTags;
    // The same for the line state: its tag-set fields equal the text's (no tag or restore since a
    // wrap saved it), and a wrap saved it last.
    bool lineStateCurrent;
    bool wrapSavedLine;
    bool plain; // no glyph-changing feature on (PlainFeatures)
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
    // The font scale of the plain path's last face and size.
    const Typeset_TYP_FaceMetrics* plainFace;
    float plainSize;
    float plainFontScale;
    TextLayoutPlainGlyphs* plainGlyphs; // the plain glyphs' measures
    // A shown glyph's vertices are where its corners are until the output moves them, so the plain
    // run leaves them for the output to write from the corners. Off once an override of
    // AdjustLineOffset has seen the records: the vertices are then written and read as themselves.
    bool quadsAtCorners;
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

// Char.IsLetterOrDigit, ASCII inline.
inline bool LayoutIsLetterOrDigit(uint16_t unit)
{
    if (unit < 0x80)
        return (unit >= '0' && unit <= '9') || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z');
    return Char_IsLetterOrDigit(unit);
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

// Line making (breaking, line records, baselines, auto-size). The per-element tests are inline: most
// elements fit their line, keep its baseline and end no line.
LayoutFlow TextLayout_LineOverflowed(TextLayoutRun& run);
inline LayoutFlow TextLayout_HorizontalOverflow(TextLayoutRun& run)
{
    const Typeset_TYP_Text* self = run.self;
    const float advance = self->m_isRightToLeftText ? 0.0f : self->m_cached_TextElement->xAdvance;
    const float lineWidth =
        std::fabs(self->m_penPosition) + advance * (1.0f - self->m_charWidthAdjDelta) * run.unzeroedScale;
    // Justified (0x8) and flush (0x10) lines may run 5% over.
    const float allowed = run.width * ((self->m_lineJustificationCurrent & (0x8 | 0x10)) != 0 ? 1.05f : 1.0f);
    if (!(lineWidth > allowed))
        return LayoutFlow::Proceed;
    return TextLayout_LineOverflowed(run);
}
// How far the tallest element placed so far rises above the ascender the line was placed with; 0
// when the line keeps its baseline (the first line, a set line height (unset is -32767), a new page).
inline float TextLayout_InlineAscenderDelta(const Typeset_TYP_Text* self)
{
    if (self->m_lineNumber > 0 && self->m_lineHeight == -32767.0f && !self->m_isNewPage &&
        !TYP_Math_Approximately(self->m_maxLineAscender, self->m_startOfLineAscender))
        return self->m_maxLineAscender - self->m_startOfLineAscender;
    return 0.0f;
}
void TextLayout_AdjustInlineAscender(TextLayoutRun& run);
LayoutFlow TextLayout_VerticalOverflow(TextLayoutRun& run);
LayoutFlow TextLayout_EndOfLine(TextLayoutRun& run);
// Saves the state where a line may break after the element.
void TextLayout_BreakAfter(TextLayoutRun& run);
inline void TextLayout_BreakOpportunity(TextLayoutRun& run)
{
    // A printable ASCII character other than the hyphen past a line's first word, without character
    // wrapping, offers no break: most elements.
    const int32_t c = run.code;
    if (c > 0x20 && c < 0x7F && c != 0x2D && !run.firstWord && !run.lastBreakingCharacter &&
        !run.self->m_isCharacterWrappingEnabled)
        return;
    TextLayout_BreakAfter(run);
}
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
// True when the offset is the line's alone (every alignment but justified (0x8) and flush (0x10)): it
// is then the same for each of the line's elements. Inline, as the output loop asks per element.
inline bool TextLayout_JustificationIsPerLine(const Typeset_TYP_LineInfo& line)
{
    const int32_t column = line.alignment & 0xFF;
    return column != 0x8 && column != 0x10;
}
inline bool TextLayout_PassesVisibilityLimits(TextLayoutRun& run, int32_t i, int32_t words)
{
    const Typeset_TYP_Text* self = run.self;
    const Typeset_TYP_CharacterInfo& record = RecordAt(run, i);
    const bool within = i < self->m_maxVisibleCharacters && words < self->m_maxVisibleWords &&
                        record.lineNumber < self->m_maxVisibleLines;
    if (self->m_overflowMode != kOverflowPages)
        return within;
    return within && record.pageNumber == run.pageToDisplay;
}

// The second loop: offsets, uv2, quads, words, decorations, totals and upload.
void TextLayout_WriteOutput(TextLayoutRun& run);

// A glyph's vertex positions where its corners are, as the plain run leaves them to the output.
inline void TextLayout_PutQuadAtCorners(Typeset_TYP_CharacterInfo& r)
{
    r.vertex_BL.position = r.bottomLeft;
    r.vertex_TL.position = r.topLeft;
    r.vertex_TR.position = r.topRight;
    r.vertex_BR.position = r.bottomRight;
}
// That for the visible glyphs before end, where something other than the output is to see them.
void TextLayout_PutQuadsAtCorners(TextLayoutRun& run, int32_t end);

// Shared small helpers.
void TextLayout_SetMasking(TextLayoutRun& run, bool on);
void TextLayout_ClearMesh(TextLayoutRun& run, bool upload);
void TextLayout_RaiseTextChanged(TextLayoutRun& run);
void TextLayout_PutEllipsis(TextLayoutRun& run);
