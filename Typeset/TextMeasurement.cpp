/*
 * Measures text in two ways. Preferred sizes come from a dry layout pass that walks the character
 * buffer, moves a pen, wraps lines and, if auto-sizing is allowed, calls itself again at other
 * font sizes until the text fits; rendered sizes are read from the character records already in
 * m_textInfo. The pass keeps most of its state in the text object itself, so measuring overwrites
 * the pen, line, style and stack fields. Callers must therefore reset the search bounds and
 * m_recursiveCount before they start a pass. The last function registers these members on a class
 * builder.
 */
#include "Typeset/TextMeasurement.h"
#include "Typeset/ObjectChecks.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/FaceMetrics.h"
#include "Typeset/FontAsset.h"
#include "Typeset/MaterialReferenceStack.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/Settings.h"
#include "Typeset/Sprite.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TextElement.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TagStack.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_TYP_Text Text;

constexpr float kLargePositive = 32767.0f;
constexpr float kLargeNegative = -32767.0f;
constexpr float kUnboundedMargin = 2147483648.0f;
constexpr int32_t kSprite = 1;
// Compared with m_recursiveCount, which each pass raises by one as it starts, so the test "greater
// than 20" first holds in the 21st pass.
constexpr int32_t kMaxRecursion = 20;
const char kNoFontMessage[] = "Can't measure text object ";
const char kNoFontSuffix[] = ": it has no font asset or glyph table.";

bool IsWhiteSpace(int32_t c)
{
    // The range test has to come before the cast: 0x10020 cut to 16 bits would be 0x0020, a space.
    return c >= 0 && c <= 0xFFFF && IsWhiteSpaceUnit(static_cast<uint16_t>(c));
}

float Round(float value)
{
    // Adds one hundredth before cutting, so a non-negative size does not come out smaller than it
    // went in: 12.345 becomes 1235.5, is cut to 1235 and gives 12.35. A measured zero gives 0.01.
    return std::trunc(value * 100.0f + 1.0f) / 100.0f;
}

// The font-size search starts over: its bounds are the size range, nothing compressed.
void SetUpSearch(Text* self)
{
    self->m_minFontSizeBound = self->m_fontSizeMin;
    self->m_maxFontSizeBound = self->m_fontSizeMax;
    self->m_charWidthAdjDelta = 0.0f;
}

// A soft hyphen that became a real one during measuring also forces a new parse, because the pass
// edits the character buffer in place and marks this with m_isTextTruncated.
void ParseIfNeeded(Text* self)
{
    if (self->m_isInputParsingRequired || self->m_isTextTruncated)
    {
        self->m_isCalculatingPreferredValues = true;
        TYP_Text_ParseInputText(self);
    }
}

float StartSize(Text* self)
{
    // Auto-sizing begins at the largest size and searches downwards, so text that fits at once
    // needs a single pass.
    return self->m_enableAutoSizing ? self->m_fontSizeMax : self->m_fontSize;
}

// Runs one pass from fresh search state and keeps one axis. The reset matters between two calls,
// since width compression left in m_charWidthAdjDelta would narrow the second result. Auto-sizing
// is ignored here, so the size stays at StartSize.
float PassFor(Text* self, VuruzEngine_Vector2 margin, bool takeY)
{
    SetUpSearch(self);
    self->m_recursiveCount = 0;
    VuruzEngine_Vector2 result = TYP_Text_CalculatePreferredValues(self, StartSize(self), margin, true);
    return takeY ? result.y : result.x;
}

bool SettingsMissing()
{
    return TYP_Settings_get_instance() == nullptr;
}

VuruzEngine_Bounds Empty()
{
    return VuruzEngine_Bounds{};
}

// The pass's own state, besides what it leaves in the object.
struct Pass
{
    Text* self;
    float fontSize;
    VuruzEngine_Vector2 margin;
    bool ignoreAutoSizing;
    // Refers to storage shared by all passes; a nested pass overwrites it, so the outer pass must
    // not read records after a rerun.
    std::vector<Typeset_TYP_CharacterInfo>& records;
    // Scale at the start of the pass, used for line spacing. Unlike m_fontScale, it does not
    // follow size changes inside the text.
    float baseScale = 0.0f;
    float lineGap = 0.0f;
    // Width of the paragraph being walked, summed over its wrapped lines; widestParagraph keeps
    // the largest finished one.
    float runningWidth = 0.0f;
    float widestParagraph = 0.0f;
    float measuredHeight = 0.0f;
    // Right edge of the last visible element, so trailing spaces do not count towards a
    // paragraph's width.
    float lineBreakingWidth = 0.0f;
    // Code index of the last wrap. Meeting the same index again means no newer break point was
    // found in between.
    int32_t wrappingIndex = 0;
    bool firstWord = true;
    bool lastBreakingCharacter = false;
};

// Starts a nested pass with the same margin. Its callers return the nested result straight away,
// because the object's fields then describe the nested pass and no longer the outer one.
VuruzEngine_Vector2 Rerun(Pass& pass, float fontSize, bool ignoreAutoSizing)
{
    return TYP_Text_CalculatePreferredValues(pass.self, fontSize, pass.margin, ignoreAutoSizing);
}

// The font-size search gives up after 21 passes, unpadded and unrounded.
bool Shrink(Pass& pass, VuruzEngine_Vector2* result)
{
    Text* self = pass.self;
    float s = pass.fontSize;
    // Narrowing the advances is tried before a smaller font: one more hundredth per pass at the
    // same size, up to the allowed percentage. The pass count restarts each time, so these steps
    // do not use up the font-size passes. The compression reached stays in force while the size
    // then falls.
    if (self->m_charWidthAdjDelta < self->m_characterWidthAdjustment / 100.0f)
    {
        self->m_recursiveCount = 0;
        self->m_charWidthAdjDelta += 0.01f;
        *result = Rerun(pass, s, false);
        return true;
    }
    // This size was too big, so it becomes the upper bound, and the next try lies halfway to the
    // lower one. With size 36 and lower bound 18 the step is 9 and the next size 27. The step is
    // at least 0.05 so that the search keeps moving.
    self->m_maxFontSizeBound = s;
    s -= std::max((s - self->m_minFontSizeBound) / 2.0f, 0.05f);
    s = std::max(s, self->m_fontSizeMin);
    if (self->m_recursiveCount > kMaxRecursion)
    {
        *result = VuruzEngine_Vector2{pass.runningWidth, pass.measuredHeight};
        return true;
    }
    // Snaps the size to twentieths: 27.03 becomes 541.1, is cut to 541 and gives 27.05.
    s = static_cast<float>(static_cast<int32_t>(s * 20.0f + 0.5f)) / 20.0f;
    *result = Rerun(pass, s, false);
    return true;
}

// Moves the baseline down by raising m_lineOffset. It must run before the caller resets
// m_maxLineDescender, since it needs the depth of the line just finished.
void NewBaseline(Pass& pass, float elementAscender, bool withParagraphSpacing)
{
    Text* self = pass.self;
    const float spacing = self->m_lineSpacing + (withParagraphSpacing ? self->m_paragraphSpacing : 0.0f);
    // The large negative value marks automatic line height. The step is then the next line's
    // ascender minus the finished line's descender, plus scaled gaps: 8 and -2 with no gaps give
    // 10. A set line height replaces that sum and leaves out m_lineSpacingDelta.
    if (self->m_lineHeight == kLargeNegative)
        self->m_lineOffset += elementAscender - self->m_maxLineDescender +
                              (pass.lineGap + spacing + self->m_lineSpacingDelta) * pass.baseScale;
    else
        self->m_lineOffset += self->m_lineHeight + spacing * pass.baseScale;
}
} // namespace

// Preferred values.

float TYP_Text_get_preferredWidth(Text* self)
{
    // The cached width is served until it is marked dirty. The flag is cleared in
    // TYP_Text_GetPreferredWidth; if that returns early for lack of settings, 0 is stored but the
    // flag stays set, so the next call measures again.
    if (!self->m_isPreferredWidthDirty)
        return self->m_preferredWidth;
    self->m_preferredWidth = TYP_Text_GetPreferredWidth(self);
    return self->m_preferredWidth;
}

float TYP_Text_get_preferredHeight(Text* self)
{
    // Works like the width getter, with its own flag, so either axis can be stale while the other
    // is still valid.
    if (!self->m_isPreferredHeightDirty)
        return self->m_preferredHeight;
    self->m_preferredHeight = TYP_Text_GetPreferredHeight(self);
    return self->m_preferredHeight;
}

float TYP_Text_GetPreferredWidth(Text* self)
{
    if (SettingsMissing())
        return 0.0f;
    const float size = StartSize(self);
    SetUpSearch(self);
    ParseIfNeeded(self);
    self->m_recursiveCount = 0;
    // The margin is so wide that lines do not wrap unless m_width narrows them, which makes this
    // the width of the widest paragraph. With auto-sizing on it is measured at the largest size,
    // without a search.
    const float width =
        TYP_Text_CalculatePreferredValues(self, size, VuruzEngine_Vector2{kUnboundedMargin, kUnboundedMargin}, true).x;
    self->m_isPreferredWidthDirty = false;
    return width;
}

float TYP_Text_GetPreferredHeight(Text* self)
{
    if (SettingsMissing())
        return 0.0f;
    const float size = StartSize(self);
    SetUpSearch(self);
    // A zero margin width is taken as not set and replaced by a very wide line. Otherwise the
    // height depends on where lines wrap at m_marginWidth.
    const VuruzEngine_Vector2 margin{self->m_marginWidth != 0.0f ? self->m_marginWidth : kLargePositive, kLargePositive};
    ParseIfNeeded(self);
    self->m_recursiveCount = 0;
    // Unlike the width, the height lets the size search run when auto-sizing is on, so the result
    // belongs to the size that was found.
    const float height = TYP_Text_CalculatePreferredValues(self, size, margin, !self->m_enableAutoSizing).y;
    self->m_isPreferredHeightDirty = false;
    return height;
}

VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Text* self)
{
    ParseIfNeeded(self);
    // The two axes are independent: the height is measured against m_marginWidth, not against the
    // width found here.
    const float width = TYP_Text_GetPreferredWidth(self);
    return VuruzEngine_Vector2{width, TYP_Text_GetPreferredHeight(self)};
}

// Measures against the given box with one full pass per axis. The cached preferred sizes and their
// dirty flags are left alone.
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Text* self, float width, float height)
{
    ParseIfNeeded(self);
    const VuruzEngine_Vector2 margin{width, height};
    const float x = PassFor(self, margin, false);
    return VuruzEngine_Vector2{x, PassFor(self, margin, true)};
}

VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Text* self, ScriptingString* text)
{
    return TYP_Text_GetPreferredValues(self, text, kUnboundedMargin, kUnboundedMargin);
}

// Measures a string other than the current text by loading it into the object's own character
// buffer, which the passes then walk.
VuruzEngine_Vector2 TYP_Text_GetPreferredValues(Text* self, ScriptingString* text, float width, float height)
{
    self->m_isCalculatingPreferredValues = true;
    TYP_Text_StringToCharArray(self, text, &self->m_charBuffer);
    // Dispatched virtually so that a derived class's override handles the new buffer, and done
    // before the passes because they depend on the per-character data.
    UI_VIRTUAL(int32_t (*)(Text*, ScriptingArray*), self, VO2ROD_CLASS(Typeset_TYP_Text), "SetArraySizes", 1)(
        self, self->m_charBuffer);
    const VuruzEngine_Vector2 margin{width, height};
    const float x = PassFor(self, margin, false);
    return VuruzEngine_Vector2{x, PassFor(self, margin, true)};
}

VuruzEngine_Vector2 TYP_Text_CalculatePreferredValues(Text* self, float fontSize, VuruzEngine_Vector2 marginSize,
                                                      bool ignoreTextAutoSizing)
{
    Typeset_TYP_FontAsset* font = self->m_font;
    // Without a font or its glyph table there is nothing to measure with, so the call logs a
    // warning naming the instance and returns zero, with no margins added.
    if (font == nullptr || font->characterDictionary == nullptr)
    {
        const int32_t id = EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(self));
        const std::string message = kNoFontMessage + std::to_string(id) + kNoFontSuffix;
        Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str())));
        return VuruzEngine_Vector2{0.0f, 0.0f};
    }
    ScriptingArray* chars = self->m_charBuffer;
    // A leading zero is the terminator, so this is empty text. It returns an exact zero and skips
    // the margins and rounding applied at the end.
    if (chars == nullptr || Len(chars) == 0 || vo2rod_collections::Elements<int32_t>(chars)[0] == 0)
        return VuruzEngine_Vector2{0.0f, 0.0f};

    const int32_t total = self->m_totalCharacterCount;
    // Kept between calls and only ever enlarged, which saves an allocation per pass. Old contents
    // remain, so a record means something only once the current pass has written it. A total of
    // 1000 asks for 1001 records, a total of 2000 for 2256.
    static std::vector<Typeset_TYP_CharacterInfo> s_Records;
    if (static_cast<int32_t>(s_Records.size()) < total + 1)
        s_Records.resize(total > 1024 ? total + 256 : std::max<size_t>(1, static_cast<size_t>(total) + 1));
    Pass pass{self, fontSize, marginSize, ignoreTextAutoSizing, s_Records};

    Typeset_TYP_FaceMetrics* face = font->faceInfo;
    self->m_currentFontAsset = font;
    self->m_currentMaterial = self->m_fontSharedMaterial;
    self->m_currentMaterialIndex = 0;
    // The font, size, alignment, offset and indent state, with its stacks, restarts from the
    // object's own settings, so that tags met in an earlier pass do not carry over.
    Typeset_MaterialReference first{};
    MaterialReference_ctor(&first, 0, font, nullptr, self->m_currentMaterial, self->m_padding);
    TagStackOps<Typeset_MaterialReference>::SetDefault(&self->m_materialReferenceStack, first);
    const float projection = self->m_isOrthographic ? 1.0f : 0.1f;
    // Converts font units to layout units. Size 36 with point size 90 and face scale 1 gives 0.4,
    // or 0.04 when the text is not orthographic.
    pass.baseScale = self->m_fontScale = fontSize / face->pointSize * face->scale * projection;
    self->m_fontScaleMultiplier = 1.0f;
    self->m_currentFontSize = fontSize;
    TagStackOps<float>::SetDefault(&self->m_sizeStack, fontSize);
    self->m_style = self->m_fontStyle;
    self->m_lineJustificationCurrent = self->m_alignment;
    TagStackOps<int32_t>::SetDefault(&self->m_justificationStack, self->m_alignment);
    self->m_baselineOffset = 0.0f;
    TagStackOps<float>::Clear(&self->m_baselineOffsetStack);
    self->m_lineOffset = 0.0f;
    self->m_lineHeight = kLargeNegative;
    // The part of the line height not covered by ascender and descender, still in font units: 110
    // with 80 and -20 leaves 10.
    pass.lineGap = face->lineHeight - (face->ascender - face->descender);
    self->m_tagCharacterSpacing = 0.0f;
    self->m_tagMonoSpacing = 0.0f;
    self->m_penPosition = 0.0f;
    self->m_tagLineIndent = 0.0f;
    self->m_tagIndent = 0.0f;
    TagStackOps<float>::SetDefault(&self->m_indentStack, 0.0f);
    self->m_noParse = false;
    self->m_characterCount = 0;
    self->m_firstCharacterOfLine = 0;
    // The extremes start inverted, so the first element measured on a line replaces both.
    self->m_maxLineAscender = kLargeNegative;
    self->m_maxLineDescender = kLargePositive;
    self->m_lineNumber = 0;
    self->m_marginLeft = 0.0f;
    self->m_marginRight = 0.0f;
    // -1 stands for no explicit width; the wrap test below checks for exactly this value.
    self->m_width = -1.0f;
    self->m_isCalculatingPreferredValues = true;
    self->m_maxAscender = 0.0f;
    self->m_maxDescender = 0.0f;
    TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, 0, 0);
    self->m_SavedWordWrapState = Typeset_WordWrapState{};
    // Counted here, so each rerun adds to the total that the search tests.
    self->m_recursiveCount += 1;

    Typeset_TYP_CharacterInfo* infos =
        self->m_textInfo != nullptr ? TYP_TextInfo_Characters(self->m_textInfo) : nullptr;
    const int32_t infoLength =
        self->m_textInfo != nullptr && self->m_textInfo->characterInfo != nullptr ? Len(self->m_textInfo->characterInfo) : 0;
    float startOfLineAscender = 0.0f;
    // The index i counts codes in the buffer, while m_characterCount counts measured characters.
    // They drift apart because tags take up codes but no character.
    for (int32_t i = 0; i < Len(chars) && vo2rod_collections::Elements<int32_t>(chars)[i] != 0; ++i)
    {
        int32_t* codes = vo2rod_collections::Elements<int32_t>(chars);
        int32_t c = codes[i];
        const int32_t count = self->m_characterCount;
        // Must grow before the reference below is taken, because a resize can move the records.
        if (count >= static_cast<int32_t>(s_Records.size()))
            s_Records.resize(count + 256);
        Typeset_TYP_CharacterInfo& record = s_Records[count];
        if (self->m_richText && c == '<')
        {
            self->m_isParsingText = true;
            self->m_textElementType = 0;
            int32_t end = 0;
            // A valid tag moves i to its end and the loop's increment steps past it. A sprite tag
            // carries on and is measured as an element; an invalid one leaves the '<' to be
            // measured as plain text.
            if (TYP_Text_ValidateHtmlTag(self, chars, i + 1, &end))
            {
                i = end;
                if (self->m_textElementType != kSprite)
                    continue;
            }
        }
        else if (count < infoLength)
        {
            self->m_textElementType = infos[count].elementType;
            self->m_currentMaterialIndex = infos[count].materialReferenceIndex;
            self->m_currentFontAsset = infos[count].fontAsset;
        }
        // The glyphs come from m_textInfo, so the walk ends at the first character that has no
        // entry there.
        if (count >= infoLength)
            break;
        const Typeset_TYP_CharacterInfo& sized = infos[count];
        Typeset_TYP_FontAsset* current = self->m_currentFontAsset != nullptr ? self->m_currentFontAsset : font;
        Typeset_TYP_FaceMetrics* currentFace = current->faceInfo;

        float smallCaps = 1.0f;
        if (self->m_textElementType == 0)
        {
            // Changing case alters the code that is recorded and tested, but the glyph still comes
            // from the character's entry. Upper case wins over lower case, and both win over small
            // capitals, which turn lower-case letters into capitals at 0.8 of the size.
            const uint16_t unit = static_cast<uint16_t>(c);
            if (self->m_style & kFontStyleUpperCase)
                c = Char_IsLower(unit) ? Char_ToUpper(unit) : c;
            else if (self->m_style & kFontStyleLowerCase)
                c = Char_IsUpper(unit) ? Char_ToLower(unit) : c;
            else if ((self->m_style | self->m_fontStyle) & kFontStyleSmallCaps)
            {
                if (Char_IsLower(unit))
                {
                    c = Char_ToUpper(unit);
                    smallCaps = 0.8f;
                }
            }
        }

        float elementScale = 0.0f;
        Typeset_TYP_TextElement* element = nullptr;
        if (self->m_textElementType == kSprite)
        {
            Typeset_TYP_SpriteAsset* sprites = sized.spriteAsset != nullptr ? sized.spriteAsset : self->m_currentSpriteAsset;
            const int32_t index = sized.spriteIndex;
            if (sprites == nullptr || index < 0 || index >= List_get_Count(sprites->spriteInfoList))
                continue;
            Typeset_TYP_Sprite* sprite = List_get_Item(sprites->spriteInfoList, index);
            element = &sprite->base;
            // Sprites are sized by the main font, so that their height matches its scaled
            // ascender. With scale 0.4, ascender 80, sprite height 64 and element scale 1, the
            // result is 0.5, which makes the sprite 32 high, the same as 80 times 0.4.
            const float spriteScale = self->m_currentFontSize / face->pointSize * face->scale * projection;
            elementScale = spriteScale * face->ascender / element->height * element->scale;
            record.elementType = kSprite;
            record.scale = spriteScale;
        }
        else
        {
            element = sized.textElement;
            if (element == nullptr)
                continue;
            self->m_fontScale = self->m_currentFontSize * smallCaps / currentFace->pointSize * currentFace->scale * projection;
            elementScale = self->m_fontScale * self->m_fontScaleMultiplier * element->scale;
            record.elementType = 0;
        }
        // A soft hyphen takes no room while it is hidden, hence the zero scale. The real scale is
        // kept for the wrap test, so a line breaks there only if the hyphen itself would fit.
        const float unzeroedScale = elementScale;
        if (c == 0xAD)
            elementScale = 0.0f;
        record.character = static_cast<uint16_t>(c);

        float monoPreAdvance = 0.0f;
        if (self->m_tagMonoSpacing != 0.0f)
        {
            // Centres the glyph in its fixed cell. For a cell of 20, width 10, offset 1 and scale
            // 1, the pen first moves 10 - 6 = 4; the advance below adds the other 16.
            monoPreAdvance = self->m_tagMonoSpacing / 2.0f - (element->width / 2.0f + element->xOffset) * elementScale;
            self->m_penPosition += monoPreAdvance;
        }
        const bool bold = self->m_textElementType == 0 && !sized.isUsingAlternateTypeface &&
                          ((self->m_style | self->m_fontStyle) & kFontStyleBold) != 0;
        // Widens the advance only where no alternate typeface supplies the bold. A spacing of 7
        // gives a factor of 1.07.
        const float boldAdvance = bold ? 1.0f + current->boldSpacing * 0.01f : 1.0f;

        record.baseLine = -self->m_lineOffset + self->m_baselineOffset;
        // Dividing by the small-capitals factor restores the full size, so reduced letters do not
        // make the line lower.
        const float metricScale = self->m_textElementType == kSprite ? record.scale : elementScale / smallCaps;
        float elementAscender = face->ascender * metricScale + self->m_baselineOffset;
        if (self->m_textElementType == 0)
            elementAscender = currentFace->ascender * metricScale + self->m_baselineOffset;
        float elementDescender =
            (self->m_textElementType == 0 ? currentFace->descender : face->descender) * metricScale + self->m_baselineOffset;
        record.ascender = elementAscender - self->m_lineOffset;
        record.descender = elementDescender - self->m_lineOffset;
        // Line extremes are relative to the line's own baseline, while the records include the
        // line offset. The top of the whole text is taken from the first line alone.
        self->m_maxLineAscender = std::max(self->m_maxLineAscender, elementAscender);
        self->m_maxLineDescender = std::min(self->m_maxLineDescender, elementDescender);
        if (self->m_lineNumber == 0)
            self->m_maxAscender = std::max(self->m_maxAscender, elementAscender);

        // Ordinary spaces are not visible and so cannot cause a wrap; they may hang past the
        // margin. Tabs, no-break spaces and figure spaces do count.
        const bool visible = self->m_textElementType == kSprite || c == 9 || c == 0xA0 || c == 0x2007 ||
                             (!IsWhiteSpace(c) && c != 0x200B);
        if (visible)
        {
            // The small tolerance keeps text that exactly fills the line from wrapping through
            // float error.
            float available = marginSize.x + 0.0001f - self->m_marginLeft - self->m_marginRight;
            if (self->m_width != -1.0f)
                available = std::min(available, self->m_width);
            pass.lineBreakingWidth =
                self->m_penPosition + element->xAdvance * (1.0f - self->m_charWidthAdjDelta) * unzeroedScale;
            if (pass.lineBreakingWidth > available)
            {
                // An element that is first on its line is not wrapped, since moving it to a new
                // line would gain nothing and would repeat without end.
                if (self->m_enableWordWrapping && self->m_characterCount != self->m_firstCharacterOfLine)
                {
                    // Wrap back to the last break opportunity.
                    if (pass.wrappingIndex == self->m_SavedWordWrapState.codeIndex || pass.firstWord)
                    {
                        // Reached when no unused break point exists, so a single word is wider
                        // than the line. A smaller size is tried first; failing that, breaks
                        // between characters are switched on.
                        VuruzEngine_Vector2 result;
                        if (!ignoreTextAutoSizing && self->m_currentFontSize > self->m_fontSizeMin && Shrink(pass, &result))
                            return result;
                        if (!self->m_isCharacterWrappingEnabled)
                            self->m_isCharacterWrappingEnabled = true;
                        else
                            pass.lastBreakingCharacter = true;
                    }
                    // Rewinds the object and the index to the saved break. The fields of Pass are
                    // not part of that state and keep their values.
                    i = TYP_Text_RestoreWordWrappingState(self, &self->m_SavedWordWrapState);
                    codes = vo2rod_collections::Elements<int32_t>(chars);
                    if (codes[i] == 0xAD)
                    {
                        // Breaking at a soft hyphen makes it a visible hyphen in the buffer. As
                        // that changes the widths, the text is measured again from the start at
                        // the same size.
                        self->m_isTextTruncated = true;
                        codes[i] = 0x2D;
                        return Rerun(pass, fontSize, true);
                    }
                    // Depth is measured from the first baseline: a descender of -10 on a line
                    // offset by 40 gives -50, and with a top of 30 the height is 80.
                    const float lineDescender = self->m_maxLineDescender - self->m_lineOffset;
                    self->m_maxDescender = std::min(self->m_maxDescender, lineDescender);
                    self->m_firstCharacterOfLine = self->m_characterCount;
                    if (self->m_enableWordWrapping)
                        pass.measuredHeight = self->m_maxAscender - self->m_maxDescender;
                    else
                        pass.measuredHeight = std::max(pass.measuredHeight, self->m_maxLineAscender - self->m_lineOffset -
                                                                                lineDescender);
                    TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, i, self->m_characterCount - 1);
                    self->m_lineNumber += 1;
                    const int32_t next = std::min(self->m_characterCount, static_cast<int32_t>(s_Records.size()) - 1);
                    // Subtracting the record's baseline removes the offset of the old line on
                    // which this element was first measured.
                    const float ascender = s_Records[next].ascender - s_Records[next].baseLine;
                    NewBaseline(pass, ascender, false);
                    startOfLineAscender = ascender;
                    // Wrapped lines are added up, not compared, so x is the paragraph's unwrapped
                    // width: lines of 100 and 60 give 160.
                    pass.runningWidth += self->m_penPosition;
                    self->m_maxLineAscender = kLargeNegative;
                    self->m_maxLineDescender = kLargePositive;
                    self->m_penPosition = self->m_tagIndent;
                    pass.wrappingIndex = i;
                    continue;
                }
                VuruzEngine_Vector2 result;
                if (!ignoreTextAutoSizing && fontSize > self->m_fontSizeMin && Shrink(pass, &result))
                    return result;
            }
        }
        (void)startOfLineAscender;

        if (c == 9)
        {
            const float step = currentFace->tabWidth * elementScale;
            // Moves to the next multiple of the tab step. With a step of 10, a pen at 25 goes to
            // 30, and a pen already at 30 goes on to 40.
            const float stop = std::ceil(self->m_penPosition / step) * step;
            self->m_penPosition = stop > self->m_penPosition ? stop : self->m_penPosition + step;
        }
        else if (self->m_tagMonoSpacing != 0.0f)
            self->m_penPosition += self->m_tagMonoSpacing - monoPreAdvance +
                                   (self->m_characterSpacing + current->normalSpacingOffset) * elementScale +
                                   self->m_tagCharacterSpacing;
        else
            self->m_penPosition += (element->xAdvance * boldAdvance + self->m_characterSpacing +
                                    current->normalSpacingOffset) * elementScale * (1.0f - self->m_charWidthAdjDelta) +
                                   self->m_tagCharacterSpacing * (1.0f - self->m_charWidthAdjDelta);
        if (c != 9 && (IsWhiteSpace(c) || c == 0x200B))
            self->m_penPosition += self->m_wordSpacing * elementScale;

        if (c == 13)
        {
            // A carriage return closes the current width and sends the pen back to the indent, but
            // starts no new line.
            pass.widestParagraph = std::max(pass.widestParagraph, pass.runningWidth + self->m_penPosition);
            pass.runningWidth = 0.0f;
            self->m_penPosition = self->m_tagIndent;
        }
        // A line feed closes a paragraph, and the last character closes the text. In the second
        // case runningWidth takes the overall maximum, as it is the value returned: paragraphs of
        // 20 and 40 give 40.
        if (c == 10 || self->m_characterCount == total - 1)
        {
            self->m_maxDescender = std::min(self->m_maxDescender, self->m_maxLineDescender - self->m_lineOffset);
            self->m_firstCharacterOfLine = self->m_characterCount + 1;
            if (c == 10 && self->m_characterCount != total - 1)
            {
                pass.widestParagraph = std::max(pass.widestParagraph, pass.runningWidth + pass.lineBreakingWidth);
                pass.runningWidth = 0.0f;
            }
            else
                pass.runningWidth = std::max(pass.widestParagraph, pass.runningWidth + pass.lineBreakingWidth);
            pass.measuredHeight = self->m_maxAscender - self->m_maxDescender;
            if (c == 10)
            {
                TYP_Text_SaveWordWrappingState(self, &self->m_SavedLineState, i, self->m_characterCount);
                TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, i, self->m_characterCount);
                self->m_lineNumber += 1;
                // Only a line feed adds paragraph spacing; a wrapped line does not. It also
                // applies the line indent, which wrapped lines leave out.
                NewBaseline(pass, elementAscender, true);
                self->m_maxLineAscender = kLargeNegative;
                self->m_maxLineDescender = kLargePositive;
                startOfLineAscender = elementAscender;
                self->m_penPosition = self->m_tagLineIndent + self->m_tagIndent;
                // Counted here because the continue skips the increment at the end of the loop.
                self->m_characterCount += 1;
                continue;
            }
        }

        if (self->m_enableWordWrapping || self->m_overflowMode == kOverflowEllipsis ||
            self->m_overflowMode == kOverflowCut)
        {
            // Breaks are allowed after white space, zero-width spaces, hyphens and soft hyphens,
            // except for the no-break characters listed and while m_isNonBreakingSpace is set.
            const bool breaks = (IsWhiteSpace(c) || c == 0x200B || c == 0x2D || c == 0xAD) && !self->m_isNonBreakingSpace &&
                                c != 0xA0 && c != 0x2011 && c != 0x202F && c != 0x2060;
            if (breaks)
            {
                // Saved after the pen has moved past this character, so a later wrap keeps it on
                // the finished line.
                TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, i, self->m_characterCount);
                pass.firstWord = false;
            }
            else if (pass.firstWord || self->m_isCharacterWrappingEnabled || pass.lastBreakingCharacter)
                TYP_Text_SaveWordWrappingState(self, &self->m_SavedWordWrapState, i, self->m_characterCount);
        }
        self->m_characterCount += 1;
    }

    if (!self->m_isCharacterWrappingEnabled && !ignoreTextAutoSizing &&
        self->m_maxFontSizeBound - self->m_minFontSizeBound > 0.051f && fontSize < self->m_fontSizeMax)
    {
        // This size fits, so it becomes the lower bound, and the next try lies halfway up: 18 with
        // an upper bound of 36 leads to 27. The search ends once the bounds are within 0.051,
        // about one step of the twentieths grid.
        self->m_minFontSizeBound = fontSize;
        float s = fontSize + std::max((self->m_maxFontSizeBound - fontSize) / 2.0f, 0.05f);
        s = std::min(s, self->m_fontSizeMax);
        if (self->m_recursiveCount > kMaxRecursion)
            return VuruzEngine_Vector2{pass.runningWidth, pass.measuredHeight};
        s = static_cast<float>(static_cast<int32_t>(s * 20.0f + 0.5f)) / 20.0f;
        return Rerun(pass, s, false);
    }
    // The flag lives in the object, so it has to be cleared or the next measurement would start by
    // breaking words between characters.
    self->m_isCharacterWrappingEnabled = false;
    self->m_isCalculatingPreferredValues = false;
    const VuruzEngine_Vector4 m = self->m_margin;
    // Negative margins count as zero, so they do not shrink the size: a width of 100 with margins
    // 5 and -3 gives 105, which Round turns into 105.01.
    const float width = pass.runningWidth + std::max(m.x, 0.0f) + std::max(m.z, 0.0f);
    const float height = pass.measuredHeight + std::max(m.y, 0.0f) + std::max(m.w, 0.0f);
    return VuruzEngine_Vector2{Round(width), Round(height)};
}

// Rendered values.

namespace
{
// The extents of the records below the character count; with the visibility limits, the walk stops
// at them and measures from each origin. Nothing counted: empty, not the inverted extents.
VuruzEngine_Bounds RecordBounds(Text* self, bool limited, bool fromOrigin, bool visibleOnly)
{
    Typeset_TYP_TextInfo* info = self->m_textInfo;
    // A count larger than the array would read past its end, so it is treated as if there were no
    // text.
    if (info == nullptr || info->characterInfo == nullptr || info->characterCount > Len(info->characterInfo))
        return Empty();
    const Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(info);
    float minX = 2147483648.0f, minY = 2147483648.0f, maxX = -2147483648.0f, maxY = -2147483648.0f;
    bool any = false;
    for (int32_t i = 0; i < info->characterCount; ++i)
    {
        const Typeset_TYP_CharacterInfo& c = records[i];
        if (limited && (i > self->m_maxVisibleCharacters || c.lineNumber > self->m_maxVisibleLines))
            break;
        if (visibleOnly && !c.isVisible)
            continue;
        any = true;
        // The left edge is either the pen origin or the glyph's own corner, while the right edge
        // is the advance position, so it includes the space after the last character.
        minX = std::min(minX, fromOrigin ? c.origin : c.bottomLeft.x);
        minY = std::min(minY, c.descender);
        maxX = std::max(maxX, c.xAdvance);
        maxY = std::max(maxY, c.ascender);
    }
    if (!any)
        return Empty();
    VuruzEngine_Bounds bounds{};
    // Bounds hold half sizes: edges at 10 and 50 give centre 30 and extent 20.
    bounds.m_Center = VuruzEngine_Vector3{(minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f};
    bounds.m_Extent = VuruzEngine_Vector3{(maxX - minX) / 2.0f, (maxY - minY) / 2.0f, 0.0f};
    return bounds;
}
} // namespace

// Covers visible characters from their glyph corners and ignores the visibility limits.
VuruzEngine_Bounds TYP_Text_GetTextBounds(Text* self)
{
    return RecordBounds(self, false, false, true);
}

// The flag switches on both the limits and the visibility filter. When false, invisible records
// such as spaces widen the result too.
VuruzEngine_Bounds TYP_Text_GetTextBounds(Text* self, bool onlyVisibleCharacters)
{
    return RecordBounds(self, onlyVisibleCharacters, true, onlyVisibleCharacters);
}

VuruzEngine_Vector2 TYP_Text_GetRenderedValues(Text* self)
{
    const VuruzEngine_Bounds b = TYP_Text_GetTextBounds(self);
    // Extents are half sizes, so they are doubled to give the full width and height.
    return VuruzEngine_Vector2{b.m_Extent.x * 2.0f, b.m_Extent.y * 2.0f};
}

VuruzEngine_Vector2 TYP_Text_GetRenderedValues(Text* self, bool onlyVisibleCharacters)
{
    const VuruzEngine_Bounds b = TYP_Text_GetTextBounds(self, onlyVisibleCharacters);
    return VuruzEngine_Vector2{b.m_Extent.x * 2.0f, b.m_Extent.y * 2.0f};
}

VuruzEngine_Bounds TYP_Text_get_textBounds(Text* self)
{
    return self->m_textInfo != nullptr ? TYP_Text_GetTextBounds(self) : Empty();
}

VuruzEngine_Bounds TYP_Text_get_bounds(Text* self)
{
    // With no mesh the result is empty; otherwise the object's class supplies the bounds through
    // its GetCompoundBounds.
    if (self->m_mesh == nullptr)
        return Empty();
    return UI_VIRTUAL(VuruzEngine_Bounds (*)(Text*), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetCompoundBounds", 0)(self);
}

namespace
{
// These small functions give each overload a name of its own, so the registration below can refer
// to it without ambiguity.
VuruzEngine_Vector2 PreferredNoArgs(Text* self)
{
    return TYP_Text_GetPreferredValues(self);
}

VuruzEngine_Vector2 PreferredInBox(Text* self, float width, float height)
{
    return TYP_Text_GetPreferredValues(self, width, height);
}

VuruzEngine_Vector2 PreferredOfString(Text* self, ScriptingString* text)
{
    return TYP_Text_GetPreferredValues(self, text);
}

VuruzEngine_Vector2 PreferredOfStringInBox(Text* self, ScriptingString* text, float width, float height)
{
    return TYP_Text_GetPreferredValues(self, text, width, height);
}

VuruzEngine_Bounds BoundsAll(Text* self)
{
    return TYP_Text_GetTextBounds(self);
}

VuruzEngine_Bounds BoundsVisible(Text* self, bool only)
{
    return TYP_Text_GetTextBounds(self, only);
}

VuruzEngine_Vector2 RenderedAll(Text* self)
{
    return TYP_Text_GetRenderedValues(self);
}

VuruzEngine_Vector2 RenderedVisible(Text* self, bool only)
{
    return TYP_Text_GetRenderedValues(self, only);
}

// Width and height each walk the records again; a caller that needs both gets them from one
// GetRenderedValues call.
float RenderedWidth(Text* self)
{
    return TYP_Text_GetRenderedValues(self).x;
}

float RenderedHeight(Text* self)
{
    return TYP_Text_GetRenderedValues(self).y;
}

float RenderedWidthFlag(Text* self, bool only)
{
    return TYP_Text_GetRenderedValues(self, only).x;
}

float RenderedHeightFlag(Text* self, bool only)
{
    return TYP_Text_GetRenderedValues(self, only).y;
}
} // namespace

// Adds the members to a builder owned by the caller. Overloads share a managed name and differ in
// their parameter strings, which must list the native parameters in order, without self.
void DescribeTextMeasurementMembers(ClassBuilder& builder)
{
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virtProp = pub | kMethodAttrVirtual | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_preferredWidth", TYP_Text_get_preferredWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredHeight", TYP_Text_get_preferredHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("GetPreferredWidth", TYP_Text_GetPreferredWidth, "System.Single", "", kMethodAttrFamily);
    VO2ROD_METHOD("GetPreferredHeight", TYP_Text_GetPreferredHeight, "System.Single", "", kMethodAttrFamily);
    VO2ROD_METHOD("GetPreferredValues", PreferredNoArgs, "VuruzEngine.Vector2", "", pub);
    VO2ROD_METHOD("GetPreferredValues", PreferredInBox, "VuruzEngine.Vector2", "System.Single,System.Single", pub);
    VO2ROD_METHOD("GetPreferredValues", PreferredOfString, "VuruzEngine.Vector2", "System.String", pub);
    VO2ROD_METHOD("GetPreferredValues", PreferredOfStringInBox, "VuruzEngine.Vector2",
                  "System.String,System.Single,System.Single", pub);
    VO2ROD_METHOD("CalculatePreferredValues", TYP_Text_CalculatePreferredValues, "VuruzEngine.Vector2",
                  "System.Single,VuruzEngine.Vector2,System.Boolean", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("GetTextBounds", BoundsAll, "VuruzEngine.Bounds", "", kMethodAttrFamily);
    VO2ROD_METHOD("GetTextBounds", BoundsVisible, "VuruzEngine.Bounds", "System.Boolean", kMethodAttrFamily);
    VO2ROD_METHOD("GetRenderedValues", RenderedAll, "VuruzEngine.Vector2", "", pub);
    VO2ROD_METHOD("GetRenderedValues", RenderedVisible, "VuruzEngine.Vector2", "System.Boolean", pub);
    VO2ROD_METHOD("get_renderedWidth", RenderedWidth, "System.Single", "", prop);
    VO2ROD_METHOD("get_renderedHeight", RenderedHeight, "System.Single", "", prop);
    VO2ROD_METHOD("GetRenderedWidth", RenderedWidthFlag, "System.Single", "System.Boolean", kMethodAttrFamily);
    VO2ROD_METHOD("GetRenderedHeight", RenderedHeightFlag, "System.Single", "System.Boolean", kMethodAttrFamily);
    VO2ROD_METHOD("get_textBounds", TYP_Text_get_textBounds, "VuruzEngine.Bounds", "", prop);
    VO2ROD_METHOD("get_bounds", TYP_Text_get_bounds, "VuruzEngine.Bounds", "", prop);
}
