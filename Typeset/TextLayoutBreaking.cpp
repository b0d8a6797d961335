/*
 * Decides where lines end in the layout pass and what is tried when the text does not fit.
 * TextLayout_BreakAfter saves a state at points where a line may break; when a line grows too
 * wide, TextLayout_LineOverflowed goes back to that state through Wrap, which closes the line and
 * opens the next. TextLayout_EndOfLine closes lines at line feeds and at the last character.
 * TextLayout_Shrink and TextLayout_Grow narrow the font size between two bounds. The steps share
 * the run and the text object, and steer the caller by the LayoutFlow they return: go on, take the
 * next code, run the layout again or stop.
 */
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Typeset/LineBreakingRules.h"
#include "Typeset/Settings.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextLayoutPass.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "Typeset/TextMath.h"
#include "UI/EventSystems/ManagedVirtualCall.h"

namespace
{
typedef Typeset_TYP_Text Text;

// Compared exactly with m_lineHeight: at this value the step to the next line is measured from the
// characters, at another the set height is used.
constexpr float kUnset = -32767.0f;

bool IsWhiteSpace(int32_t code)
{
    return LayoutIsWhiteSpace(code);
}

// Goes through the component's slot, so an override takes part. A positive offset moves the
// characters down, and the range includes both ends.
void ShiftLinesDown(TextLayoutRun& run, int32_t first, int32_t last, float offset)
{
    Text* self = run.self;
    auto adjust =
        UI_VIRTUAL(void (*)(Text*, int32_t, int32_t, float), self, VO2ROD_CLASS(Typeset_TYP_Text), "AdjustLineOffset", 3);
    // The base moves corners and vertices alike; an override sees the vertices as they are.
    if (adjust != TYP_Text_AdjustLineOffset && run.quadsAtCorners)
    {
        TextLayout_PutQuadsAtCorners(run, self->m_characterCount);
        // Cleared so that the output step does not set the vertices from the corners again, which
        // would lose what the override did to them.
        run.quadsAtCorners = false;
    }
    adjust(self, first, last, offset);
}


// Adds a half and truncates, which rounds sizes above zero to the nearest 0.05: 13.37 gives 267.9,
// cut to 267, and so 13.35.
void RoundToTwentieths(Text* self)
{
    self->m_fontSize = static_cast<float>(static_cast<int32_t>(self->m_fontSize * 20.0f + 0.5f)) / 20.0f;
}

// The record of the line in progress, closed with the given last character and length rule.
void CloseLine(TextLayoutRun& run, int32_t lastCharacter, bool atEndOfParagraph)
{
    Text* self = run.self;
    // The line's extremes are relative to its baseline and m_lineOffset grows downwards, so
    // subtracting gives heights in the text's space: ascender 8 and descender -2 at offset 12
    // become -4 and -14.
    const float lineAscender = self->m_maxLineAscender - self->m_lineOffset;
    const float lineDescender = self->m_maxLineDescender - self->m_lineOffset;
    self->m_maxDescender = std::min(self->m_maxDescender, lineDescender);
    if (!run.maxVisibleDescenderSet)
        run.maxVisibleDescender = self->m_maxDescender;
    // Tested after the assignment above, so the line that reaches a limit still counts; later
    // lines leave maxVisibleDescender as it is.
    if (self->m_useMaxVisibleDescender && (self->m_characterCount >= self->m_maxVisibleCharacters ||
                                           self->m_lineNumber >= self->m_maxVisibleLines))
        run.maxVisibleDescenderSet = true;

    Typeset_TYP_LineInfo& line = LineAt(run, self->m_lineNumber);
    line.firstCharacterIndex = self->m_firstCharacterOfLine;
    // The visible indices may still be those of an earlier line. Raising the first to the line's
    // start, and the last to the first further down, gives a line without visible characters one
    // valid record for both extents.
    self->m_firstVisibleCharacterOfLine = std::max(self->m_firstCharacterOfLine, self->m_firstVisibleCharacterOfLine);
    line.firstVisibleCharacterIndex = self->m_firstVisibleCharacterOfLine;
    self->m_lastCharacterOfLine = lastCharacter;
    line.lastCharacterIndex = lastCharacter;
    self->m_lastVisibleCharacterOfLine = std::max(self->m_lastVisibleCharacterOfLine, self->m_firstVisibleCharacterOfLine);
    line.lastVisibleCharacterIndex = self->m_lastVisibleCharacterOfLine;
    line.characterCount = line.lastCharacterIndex - line.firstCharacterIndex + 1;
    line.visibleCharacterCount = self->m_lineVisibleCharacterCount;
    const Typeset_TYP_CharacterInfo& firstVisible = RecordAt(run, line.firstVisibleCharacterIndex);
    const Typeset_TYP_CharacterInfo& lastVisible = RecordAt(run, line.lastVisibleCharacterIndex);
    line.lineExtents.min = VuruzEngine_Vector2{firstVisible.bottomLeft.x, lineDescender};
    line.lineExtents.max = VuruzEngine_Vector2{lastVisible.topRight.x, lineAscender};
    line.length = atEndOfParagraph ? line.lineExtents.max.x - run.padding * run.elementScale : line.lineExtents.max.x;
    line.width = run.width;
    // A paragraph's end may have no visible character, as in an empty line; the advance is then
    // read from its last character.
    const Typeset_TYP_CharacterInfo& advanced =
        atEndOfParagraph && !lastVisible.isVisible ? RecordAt(run, lastCharacter) : lastVisible;
    // The spacing added after a character is taken off again, so that the line's advance ends at
    // its last character and not at the gap behind it.
    line.maxAdvance = advanced.xAdvance -
                      (self->m_characterSpacing + self->m_currentFontAsset->normalSpacingOffset) * run.elementScale -
                      self->m_tagCharacterSpacing;
    line.baseline = -self->m_lineOffset;
    line.ascender = lineAscender;
    line.descender = lineDescender;
    line.lineHeight = lineAscender - lineDescender + run.lineGap * run.baseScale;
}

// Back to the last break point: the line ends there and the rest starts the next line.
LayoutFlow Wrap(TextLayoutRun& run)
{
    Text* self = run.self;
    // True when going back would land on the code of the previous wrap, or when the line has no
    // proper break point yet. Wrapping alone would then make no headway, so the size is reduced
    // first where auto sizing allows it.
    if (run.wrappingIndex == self->m_SavedWordWrapState.codeIndex || run.firstWord)
    {
        if (self->m_enableAutoSizing && self->m_fontSize > self->m_fontSizeMin)
            return TextLayout_Shrink(run, true);
        // Each time this is reached the rules loosen by one step: first non-breaking sections may
        // break, then any character may, then East Asian characters break without regard to the
        // line breaking rules. BreakAfter reads these flags when it saves the next states.
        if (!self->m_isCharacterWrappingEnabled)
        {
            if (!run.ignoreNonBreaking)
                run.ignoreNonBreaking = true;
            else
                self->m_isCharacterWrappingEnabled = true;
        }
        else
        {
            run.lastBreakingCharacter = true;
        }
    }
    // A state current in its tags gives back only what moved since it was saved.
    const bool tagsKept = run.breakStateCurrent;
    run.i = tagsKept ? TYP_Text_RestoreWordWrappingPosition(self, &self->m_SavedWordWrapState)
                     : TYP_Text_RestoreWordWrappingState(self, &self->m_SavedWordWrapState);
    // Remembered for the test at the top of the next wrap, so it may change only after that test
    // has read the old value.
    run.wrappingIndex = run.i;
    if (run.i >= 0 && run.codes[run.i] == 0xAD)
    {
        self->m_isTextTruncated = true;
        // A soft hyphen at the break becomes a real hyphen in the code buffer. The layout runs
        // again because the hyphen needs a place of its own; BreakAfter accepts it as a break
        // point too.
        run.codes[run.i] = 0x2D;
        return LayoutFlow::Rerun;
    }
    // The recorded characters, m_lineOffset and the saved state move together. This comes before
    // CloseLine, which derives the line's heights from the offset.
    const float delta = TextLayout_InlineAscenderDelta(self);
    if (delta != 0.0f)
    {
        ShiftLinesDown(run, self->m_firstCharacterOfLine, self->m_characterCount, delta);
        self->m_lineOffset += delta;
        self->m_SavedWordWrapState.lineOffset = self->m_lineOffset;
        self->m_SavedWordWrapState.previousLineAscender = self->m_maxLineAscender;
    }
    // The steps below change no tag-set field; an override of AdjustLineOffset might.
    run.wrapKeptTags = delta == 0.0f;
    self->m_isNewPage = false;
    // After the restore m_characterCount is the first character of the next line, so this line
    // ends one before it, but not below index 0.
    CloseLine(run, std::max(self->m_characterCount - 1, 0), false);

    self->m_firstCharacterOfLine = self->m_characterCount;
    self->m_lineVisibleCharacterCount = 0;
    // The line state keeps the tags it holds where neither the restore nor the offset changed the text's.
    if (run.lineStateCurrent && tagsKept && delta == 0.0f)
        TYP_Text_SaveWordWrappingPosition(self, &self->m_SavedLineState, run.i, self->m_characterCount - 1);
    else
        TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, run.i, self->m_characterCount - 1);
    run.wrapSavedLine = true;
    self->m_lineNumber += 1;
    run.startOfNewLine = true;
    run.firstWord = true;
    TextLayout_GrowLines(run);

    if (self->m_lineHeight == kUnset)
    {
        // The step is the next character's ascender less this line's descender, plus the gaps:
        // ascender 9, descender -3 and gaps of 2 give 14. The index is held to the last record.
        const Typeset_TYP_CharacterInfo& next = RecordAt(run, std::min(self->m_characterCount, self->m_totalCharacterCount - 1));
        const float ascender = next.ascender - next.baseLine;
        self->m_lineOffset += ascender - self->m_maxLineDescender +
                              (run.lineGap + self->m_lineSpacing + self->m_lineSpacingDelta) * run.baseScale;
        self->m_startOfLineAscender = ascender;
    }
    else
    {
        self->m_lineOffset += self->m_lineHeight + self->m_lineSpacing * run.baseScale;
    }
    const Typeset_TYP_Text_StaticFields* statics = TYP_Text_Statics();
    // Reset only now, because the step above still reads this line's descender.
    self->m_maxLineAscender = statics->k_LargeNegativeFloat;
    self->m_maxLineDescender = statics->k_LargePositiveFloat;
    self->m_penPosition = self->m_tagIndent;
    return LayoutFlow::NextCode;
}

// Spaces and joiners that hold their neighbours together.
bool NeverBreaks(int32_t c)
{
    return c == 0xA0 || c == 0x2007 || c == 0x2011 || c == 0x202F || c == 0x2060;
}

// The first comparison settles Latin text at once. The bounds themselves are excluded: 0x2E81 is
// inside, 0x2E80 is not.
bool InEastAsianRanges(int32_t c)
{
    return c > 0x1100 && ((c > 0x1100 && c < 0x11FF) || (c > 0x2E80 && c < 0x9FFF) || (c > 0xA960 && c < 0xA97F) ||
           (c > 0xAC00 && c < 0xD7FF) || (c > 0xF900 && c < 0xFAFF) || (c > 0xFE30 && c < 0xFE4F) ||
           (c > 0xFF00 && c < 0xFFEF));
}

// A missing set contains nothing, so without rules no character is held back from a break.
bool InSet(ManagedDictionary<int32_t, System_Char>* set, int32_t code)
{
    return set != nullptr && Dictionary_ContainsKey(set, code);
}

// The first save stores the whole state, later ones only the position while breakStateCurrent
// holds. Whatever changes a field that only the full save stores must clear that flag, or a wrap
// would bring back old values.
void SaveBreak(TextLayoutRun& run)
{
    Text* self = run.self;
    if (run.breakStateCurrent)
    {
        TYP_Text_SaveWordWrappingPosition(self, &self->m_SavedWordWrapState, run.i, self->m_characterCount);
        return;
    }
    TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, run.i, self->m_characterCount);
    run.breakStateCurrent = true;
}

// For a proper break point: clearing firstWord tells Wrap that the line can be divided here, and
// stops BreakAfter from saving after every letter.
void SaveBreakAndClear(TextLayoutRun& run)
{
    SaveBreak(run);
    run.self->m_isCharacterWrappingEnabled = false;
    run.firstWord = false;
}
} // namespace

// Must follow each increase of m_lineNumber, before LineAt is asked for the new line.
void TextLayout_GrowLines(TextLayoutRun& run)
{
    Text* self = run.self;
    if (self->m_lineNumber >= vo2rod_collections::Capacity<Typeset_TYP_LineInfo>(run.info->lineInfo))
        TYP_Text_ResizeLineExtents(self, self->m_lineNumber);
}

LayoutFlow TextLayout_LineOverflowed(TextLayoutRun& run)
{
    Text* self = run.self;
    run.ellipsisIndex = self->m_characterCount - 1;
    // The records skipped before the first visible character (a linked text's) hold no break: a
    // line of only those is as empty as a new one, and going back to its start would come here again.
    if (self->m_enableWordWrapping && self->m_characterCount != self->m_firstCharacterOfLine &&
        self->m_characterCount > self->m_firstVisibleCharacter)
        return Wrap(run);
    // Reached when wrapping is off or the line has nothing to go back to. The overflow mode acts
    // only once the size is down to m_fontSizeMin.
    if (self->m_enableAutoSizing && self->m_fontSize > self->m_fontSizeMin)
        return TextLayout_Shrink(run, true);
    return TextLayout_OverflowModeHorizontally(run);
}

void TextLayout_AdjustInlineAscender(TextLayoutRun& run)
{
    Text* self = run.self;
    const float delta = TextLayout_InlineAscenderDelta(self);
    if (delta == 0.0f)
        return;
    ShiftLinesDown(run, self->m_firstCharacterOfLine, self->m_characterCount, delta);
    // The element sinks with its line, so a height test that follows sees its moved descender.
    run.elementDescender -= delta;
    self->m_lineOffset += delta;
    self->m_startOfLineAscender += delta;
    // The saved state takes the new offset as well; otherwise going back to a break on this line
    // would undo the shift.
    self->m_SavedWordWrapState.lineOffset = self->m_lineOffset;
    self->m_SavedWordWrapState.previousLineAscender = self->m_startOfLineAscender;
}

LayoutFlow TextLayout_VerticalOverflow(TextLayoutRun& run)
{
    Text* self = run.self;
    // Heights fall downwards: a top at 10 and a descender at -95 take 105, too much for a height
    // of 100. An exact fit passes.
    if (!(self->m_maxAscender - run.elementDescender > run.height))
        return LayoutFlow::Proceed;
    // Line spacing gives way before the font size, by 1 a run, and only from the second line on.
    // With an adjustment of -3 the delta goes to -1, -2 and -3 before the size shrinks.
    if (self->m_enableAutoSizing && self->m_lineSpacingDelta > self->m_lineSpacingAdjustment && self->m_lineNumber > 0)
    {
        // Restarts the count that limits the size search, so runs spent on spacing do not use it
        // up.
        self->m_autoSizeIterationCount = 0;
        self->m_lineSpacingDelta -= 1.0f;
        return LayoutFlow::Rerun;
    }
    if (self->m_enableAutoSizing && self->m_fontSize > self->m_fontSizeMin)
        return TextLayout_Shrink(run, false);
    if (self->m_firstOverflowCharacterIndex == -1)
        self->m_firstOverflowCharacterIndex = self->m_characterCount;
    return TextLayout_OverflowModeVertically(run);
}

LayoutFlow TextLayout_EndOfLine(TextLayoutRun& run)
{
    Text* self = run.self;
    const bool lineFeed = run.code == 10;
    if (!lineFeed && self->m_characterCount != self->m_totalCharacterCount - 1)
        return LayoutFlow::Proceed;
    const float delta = TextLayout_InlineAscenderDelta(self);
    if (delta != 0.0f)
    {
        ShiftLinesDown(run, self->m_firstCharacterOfLine, self->m_characterCount, delta);
        self->m_lineOffset += delta;
    }
    self->m_isNewPage = false;
    CloseLine(run, self->m_characterCount, true);
    // The line feed belongs to the line it closes; the next one starts after it.
    self->m_firstCharacterOfLine = self->m_characterCount + 1;
    self->m_lineVisibleCharacterCount = 0;
    if (!lineFeed)
    {
        Typeset_TYP_LineInfo& line = LineAt(run, self->m_lineNumber);
        if (line.characterCount == 1)
            line.alignment = self->m_lineJustificationCurrent;
        return LayoutFlow::Proceed;
    }
    // Both states move past the line feed, so a later restore cannot return to the finished
    // paragraph.
    TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, run.i, self->m_characterCount);
    TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, run.i, self->m_characterCount);
    self->m_lineNumber += 1;
    run.startOfNewLine = true;
    // The loosening that Wrap allowed for non-breaking sections ends with the paragraph.
    run.ignoreNonBreaking = false;
    run.firstWord = true;
    TextLayout_GrowLines(run);
    if (self->m_lineHeight == kUnset)
        self->m_lineOffset += run.elementAscender - self->m_maxLineDescender +
                              (run.lineGap + self->m_lineSpacing + self->m_paragraphSpacing + self->m_lineSpacingDelta) *
                                  run.baseScale;
    else
        self->m_lineOffset += self->m_lineHeight + (self->m_lineSpacing + self->m_paragraphSpacing) * run.baseScale;
    const Typeset_TYP_Text_StaticFields* statics = TYP_Text_Statics();
    self->m_maxLineAscender = statics->k_LargeNegativeFloat;
    self->m_maxLineDescender = statics->k_LargePositiveFloat;
    self->m_startOfLineAscender = run.elementAscender;
    // The line indent applies to a paragraph's first line only; lines made by Wrap start at
    // m_tagIndent alone.
    self->m_penPosition = self->m_tagLineIndent + self->m_tagIndent;
    run.ellipsisIndex = self->m_characterCount - 1;
    // The line feed has a record of its own, so it is counted here before leaving for the next
    // code.
    self->m_characterCount += 1;
    return LayoutFlow::NextCode;
}

void TextLayout_BreakAfter(TextLayoutRun& run)
{
    Text* self = run.self;
    // Without wrapping, break states are kept only for the cut and ellipsis overflow modes.
    if (!self->m_enableWordWrapping && self->m_overflowMode != kOverflowCut &&
        self->m_overflowMode != kOverflowEllipsis)
        return;
    const int32_t c = run.code;
    const bool breaking = IsWhiteSpace(c) || c == 0x200B || c == 0x2D || c == 0xAD;
    if (breaking && (!self->m_isNonBreakingSpace || run.ignoreNonBreaking) && !NeverBreaks(c))
    {
        SaveBreakAndClear(run);
    }
    else if (InEastAsianRanges(c) && !self->m_isNonBreakingSpace)
    {
        // With no break on the line yet, or after Wrap's last loosening, the rules are passed over
        // so that the line can be divided at all.
        if (run.firstWord || run.lastBreakingCharacter)
        {
            SaveBreakAndClear(run);
            return;
        }
        const Typeset_LineBreakingRules* rules = TYP_Settings_get_lineBreakingRules();
        const int32_t count = self->m_characterCount;
        // A break needs a character that may end a line and a following one that may begin it.
        // Otherwise nothing is saved, but firstWord is cleared and the earlier break point stays
        // in use.
        if (!InSet(rules != nullptr ? rules->leadingCharacters : nullptr, c) && count < self->m_totalCharacterCount - 1 &&
            !InSet(rules != nullptr ? rules->followingCharacters : nullptr, RecordAt(run, count + 1).character))
            SaveBreakAndClear(run);
        else
            run.firstWord = false;
    }
    else if (run.firstWord || self->m_isCharacterWrappingEnabled || run.lastBreakingCharacter)
    {
        // Leaves firstWord as it is: the state divides a word too long for its line, yet Wrap
        // still knows that no proper break was found.
        SaveBreak(run);
    }
}

LayoutFlow TextLayout_Shrink(TextLayoutRun& run, bool compressFirst)
{
    Text* self = run.self;
    // Characters are narrowed before the size is touched: an adjustment of 5 allows 5 percent,
    // approached by 0.01 a run.
    if (compressFirst && self->m_charWidthAdjDelta < self->m_characterWidthAdjustment / 100.0f)
    {
        self->m_autoSizeIterationCount = 0;
        self->m_charWidthAdjDelta += 0.01f;
        return LayoutFlow::Rerun;
    }
    // The size that failed becomes the upper bound, and the new one lies halfway to the lower: 36
    // with a lower bound of 18 gives 27. The step is at least 0.05, so rounding cannot hold the
    // size in place.
    self->m_maxFontSizeBound = self->m_fontSize;
    self->m_fontSize -= std::max((self->m_fontSize - self->m_minFontSizeBound) / 2.0f, 0.05f);
    self->m_fontSize = std::max(self->m_fontSize, self->m_fontSizeMin);
    RoundToTwentieths(self);
    // Kept: a search that has not settled after 21 runs gives up and leaves the last meshes.
    return self->m_autoSizeIterationCount > 20 ? LayoutFlow::Stop : LayoutFlow::Rerun;
}

LayoutFlow TextLayout_Grow(TextLayoutRun& run)
{
    Text* self = run.self;
    // The search ends when the bounds are about one 0.05 step apart, at the largest size, or when
    // words had to be divided between characters.
    if (self->m_isCharacterWrappingEnabled || !self->m_enableAutoSizing ||
        !(self->m_maxFontSizeBound - self->m_minFontSizeBound > 0.051f) || !(self->m_fontSize < self->m_fontSizeMax))
        return LayoutFlow::Proceed;
    // The current size becomes the lower bound and the next try lies halfway up: 27 under an upper
    // bound of 36 gives 31.5.
    self->m_minFontSizeBound = self->m_fontSize;
    self->m_fontSize += std::max((self->m_maxFontSizeBound - self->m_fontSize) / 2.0f, 0.05f);
    self->m_fontSize = std::min(self->m_fontSize, self->m_fontSizeMax);
    RoundToTwentieths(self);
    return self->m_autoSizeIterationCount > 20 ? LayoutFlow::Stop : LayoutFlow::Rerun;
}
