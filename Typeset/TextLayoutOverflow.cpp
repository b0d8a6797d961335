#include <algorithm>
#include <string>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/MaterialReference.h"
#include "Typeset/PageInfo.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextLayoutPass.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TextArrays.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
typedef Typeset_TYP_Text Text;
typedef VuruzEngine_Vector3 Vector3;

enum AlignmentBits : int32_t
{
    kLeft = 0x1,
    kCenter = 0x2,
    kRight = 0x4,
    kJustified = 0x8,
    kFlush = 0x10,
    kGeometryCenter = 0x20,
    kTop = 0x100,
    kMiddle = 0x200,
    kBottom = 0x400,
    kBaseline = 0x800,
    kMidline = 0x1000,
    kCapline = 0x2000,
};

void WarnWithoutEllipsis(Text* self)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(self->m_font));
    std::string text = "The font asset ";
    if (name != nullptr)
    {
        const uint16_t* units = scripting_string_chars(name);
        for (int32_t k = 0; k < scripting_string_length(name); ++k)
            text += units[k] < 0x80 ? static_cast<char>(units[k]) : '?';
    }
    text += " has no ellipsis character (U+2026): the text is cut without one.";
    Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str())));
}

void ClearMeshOwn(Text* self)
{
    UI_VIRTUAL(void (*)(Text*), self, VO2ROD_CLASS(Typeset_TYP_Text), "ClearMesh", 0)(self);
}

Typeset_TYP_PageInfo* Pages(TextLayoutRun& run)
{
    return vo2rod_collections::Elements<Typeset_TYP_PageInfo>(run.info->pageInfo);
}

void GrowPages(TextLayoutRun& run, int32_t count)
{
    if (count > vo2rod_collections::Capacity<Typeset_TYP_PageInfo>(run.info->pageInfo))
        ArrayResize(&run.info->pageInfo, VO2ROD_CLASS(Typeset_TYP_PageInfo), TextArrays_RoundedSize(count));
}

// Overflow, masking and scroll rect let the text run on, masked or not.
void MaskForOverflow(TextLayoutRun& run)
{
    const int32_t mode = run.self->m_overflowMode;
    TextLayout_SetMasking(run, mode == kOverflowMask || mode == kOverflowScrollMask);
}

// The text ends after code k: the cut stays until the input is parsed again.
LayoutFlow CutAfter(TextLayoutRun& run, int32_t k, bool ellipsis)
{
    Text* self = run.self;
    if (ellipsis)
    {
        run.codes[k] = 0x2026;
        TextLayout_PutEllipsis(run);
    }
    if (k + 1 < run.codeCount)
        run.codes[k + 1] = 0;
    self->m_totalCharacterCount = run.ellipsisIndex + 1;
    self->m_isTextTruncated = true;
    return LayoutFlow::Rerun;
}
} // namespace

void TextLayout_PutEllipsis(TextLayoutRun& run)
{
    Text* self = run.self;
    if (self->m_cached_Ellipsis_Glyph == nullptr)
    {
        WarnWithoutEllipsis(self);
        return;
    }
    const Typeset_MaterialReference& first = vo2rod_collections::Elements<Typeset_MaterialReference>(self->m_materialReferences)[0];
    Typeset_TYP_CharacterInfo& record = RecordAt(run, run.ellipsisIndex);
    record.character = 0x2026;
    record.textElement = self->m_cached_Ellipsis_Glyph;
    record.fontAsset = first.fontAsset;
    record.material = first.material;
    record.materialReferenceIndex = 0;
}

LayoutFlow TextLayout_OverflowModeHorizontally(TextLayoutRun& run)
{
    Text* self = run.self;
    switch (self->m_overflowMode)
    {
    case kOverflowEllipsis:
        TextLayout_SetMasking(run, false);
        self->m_isTextTruncated = true;
        if (self->m_characterCount < 1 || run.i < 1)
        {
            RecordAt(run, self->m_characterCount).isVisible = false;
            break;
        }
        run.codes[run.i - 1] = 0x2026;
        run.codes[run.i] = 0;
        TextLayout_PutEllipsis(run);
        self->m_totalCharacterCount = run.ellipsisIndex + 1;
        return LayoutFlow::Rerun;
    case kOverflowCut:
        TextLayout_SetMasking(run, false);
        RecordAt(run, self->m_characterCount).isVisible = false;
        break;
    case kOverflowPages:
    case kOverflowLinked:
        break;
    default:
        MaskForOverflow(run);
        break;
    }
    return LayoutFlow::Proceed;
}

LayoutFlow TextLayout_OverflowModeVertically(TextLayoutRun& run)
{
    Text* self = run.self;
    switch (self->m_overflowMode)
    {
    case kOverflowEllipsis:
    case kOverflowCut:
    {
        TextLayout_SetMasking(run, false);
        if (self->m_lineNumber == 0 || run.ellipsisIndex < 0)
        {
            TextLayout_ClearMesh(run, false);
            return LayoutFlow::Stop;
        }
        const int32_t k = RecordAt(run, run.ellipsisIndex).index;
        return CutAfter(run, k, self->m_overflowMode == kOverflowEllipsis);
    }
    case kOverflowPages:
    {
        TextLayout_SetMasking(run, false);
        if (run.code == 10 || run.code == 13)
            break;
        if (run.i == 0)
        {
            ClearMeshOwn(self);
            return LayoutFlow::Stop;
        }
        if (run.i == run.lastPageOverflow)
        {
            // The same element overflowed a fresh page: it cannot fit any page.
            run.codes[run.i] = 0;
            self->m_isTextTruncated = true;
        }
        run.lastPageOverflow = run.i;
        run.i = TYP_Text_RestoreWordWrappingState(self, &self->m_SavedLineState);
        self->m_isNewPage = true;
        self->m_penPosition = self->m_tagIndent;
        self->m_lineOffset = 0.0f;
        self->m_maxAscender = 0.0f;
        run.pageAscender = 0.0f;
        self->m_lineNumber += 1;
        self->m_pageNumber += 1;
        TextLayout_GrowLines(run);
        return LayoutFlow::NextCode;
    }
    case kOverflowLinked:
    {
        Typeset_TYP_Text* linked = self->m_linkedTextComponent;
        if (linked != nullptr && !EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(linked), nullptr) &&
            linked != self)
        {
            TYP_Text_set_text(linked, self->m_text);
            TYP_Text_set_firstVisibleCharacter(linked, self->m_characterCount);
            UI_VIRTUAL(void (*)(Text*), linked, VO2ROD_CLASS(Typeset_TYP_Text), "ForceMeshUpdate", 0)(linked);
        }
        if (self->m_lineNumber > 0)
        {
            run.codes[run.i] = 0;
            self->m_totalCharacterCount = self->m_characterCount;
            self->m_isTextTruncated = true;
            return LayoutFlow::Rerun;
        }
        TextLayout_ClearMesh(run, true);
        return LayoutFlow::Stop;
    }
    default:
        MaskForOverflow(run);
        break;
    }
    return LayoutFlow::Proceed;
}

void TextLayout_PageRecord(TextLayoutRun& run)
{
    Text* self = run.self;
    if (self->m_overflowMode != kOverflowPages || run.code == 13)
        return;
    const int32_t page = self->m_pageNumber;
    GrowPages(run, page + 1);
    Typeset_TYP_PageInfo* pages = Pages(run);
    pages[page].ascender = run.pageAscender;
    pages[page].descender = std::min(run.elementDescender, pages[page].descender);
    const int32_t count = self->m_characterCount;
    if (page == 0 && count == 0)
    {
        pages[page].firstCharacterIndex = 0;
    }
    else if (count > 0 && page != RecordAt(run, count - 1).pageNumber)
    {
        if (page > 0)
            pages[page - 1].lastCharacterIndex = count - 1;
        pages[page].firstCharacterIndex = count;
    }
    else if (count == self->m_totalCharacterCount - 1)
    {
        pages[page].lastCharacterIndex = count;
    }
}

Vector3 TextLayout_Anchor(TextLayoutRun& run)
{
    Text* self = run.self;
    ScriptingArray* cornerArray =
        UI_VIRTUAL(ScriptingArray* (*)(Text*), self, VO2ROD_CLASS(Typeset_TYP_Text), "GetTextContainerLocalCorners", 0)(self);
    Vector3 corners[4] = {};
    if (cornerArray != nullptr && cornerArray->length >= 4)
        std::copy_n(vo2rod_collections::Elements<Vector3>(cornerArray), 4, corners);
    const Vector3 bottomLeft = corners[0], topLeft = corners[1];
    const Vector3 middle{(bottomLeft.x + topLeft.x) / 2.0f, (bottomLeft.y + topLeft.y) / 2.0f, 0.0f};
    const VuruzEngine_Vector4 m = self->m_margin; // left, top, right, bottom
    const bool paged = self->m_overflowMode == kOverflowPages;
    const Typeset_TYP_PageInfo* shown = nullptr;
    if (paged && run.pageToDisplay < vo2rod_collections::Capacity<Typeset_TYP_PageInfo>(run.info->pageInfo))
        shown = &Pages(run)[run.pageToDisplay];
    const float ascender = shown != nullptr ? shown->ascender : self->m_maxAscender;
    const float descender = shown != nullptr ? shown->descender : run.maxVisibleDescender;
    const int32_t alignment = self->m_alignment;
    const int32_t row = alignment & 0xFF00;
    const int32_t column = alignment & 0xFF;
    const bool oneColumn = column == kLeft || column == kCenter || column == kRight || column == kJustified ||
                           column == kFlush || column == kGeometryCenter;
    if (!oneColumn)
        return Vector3{};
    switch (row)
    {
    case kTop:
        return Vector3{topLeft.x + m.x, topLeft.y - ascender - m.y, 0.0f};
    case kMiddle:
        return Vector3{middle.x + m.x, middle.y - (ascender + m.y + descender - m.w) / 2.0f, 0.0f};
    case kBottom:
        return Vector3{bottomLeft.x + m.x, bottomLeft.y - descender + m.w, 0.0f};
    case kBaseline:
        return Vector3{middle.x + m.x, middle.y, 0.0f};
    case kMidline:
        return Vector3{middle.x + m.x,
                       middle.y - (self->m_meshExtents.max.y + m.y + self->m_meshExtents.min.y - m.w) / 2.0f, 0.0f};
    case kCapline:
        return Vector3{middle.x + m.x, middle.y - (self->m_maxCapHeight - m.y - m.w) / 2.0f, 0.0f};
    default:
        return Vector3{};
    }
}

void TextLayout_JustificationOffset(TextLayoutRun& run, int32_t i, const Typeset_TYP_LineInfo& line, int32_t lastLine,
                                    float& offset, bool& firstSeparator)
{
    Text* self = run.self;
    const bool rtl = self->m_isRightToLeftText;
    const Typeset_TYP_CharacterInfo& record = RecordAt(run, i);
    switch (line.alignment & 0xFF)
    {
    case kLeft:
        offset = rtl ? -line.maxAdvance : line.marginLeft;
        return;
    case kCenter:
        offset = line.marginLeft + line.width / 2.0f - line.maxAdvance / 2.0f;
        return;
    case kGeometryCenter:
        offset = line.marginLeft + line.width / 2.0f - (line.lineExtents.min.x + line.lineExtents.max.x) / 2.0f;
        return;
    case kRight:
        offset = rtl ? line.marginLeft + line.width : line.marginLeft + line.width - line.maxAdvance;
        return;
    case kJustified:
    case kFlush:
        break;
    default:
        return;
    }
    const uint16_t c = record.character;
    if (c == 0xAD || c == 0x200B || c == 0x2060)
        return;
    const uint16_t lastCode = RecordAt(run, line.lastCharacterIndex).character;
    const bool flush = (line.alignment & kFlush) != 0;
    const bool lastLineOfText = record.lineNumber >= self->m_lineNumber;
    const bool stretched = (!Char_IsControl(lastCode) && !lastLineOfText) || flush || line.maxAdvance > line.width;
    if (!stretched)
    {
        offset = rtl ? line.marginLeft + line.width : line.marginLeft;
        return;
    }
    if (record.lineNumber != lastLine || i == 0 || i == self->m_firstVisibleCharacter)
    {
        offset = rtl ? line.marginLeft + line.width : line.marginLeft;
        firstSeparator = Char_IsSeparator(c);
        return;
    }
    const float gap = rtl ? line.width + line.maxAdvance : line.width - line.maxAdvance;
    int32_t spaces = line.spaceCount + (RecordAt(run, line.lastCharacterIndex).isVisible ? 1 : 0) - 1 -
                     line.controlCharacterCount - (firstSeparator ? 1 : 0);
    const float ratio = spaces >= 1 ? self->m_wordWrappingRatios : 1.0f;
    spaces = std::max(spaces, 1);
    // A line of one glyph and spaces has no gap between glyphs to spread over.
    const int32_t visible =
        std::max(line.visibleCharacterCount + line.controlCharacterCount - 1 + (firstSeparator ? 1 : 0), 1);
    float step;
    if (c == 9 || (c != 0xA0 && Char_IsSeparator(c)))
        step = gap * (1.0f - ratio) / static_cast<float>(spaces);
    else
        step = gap * ratio / static_cast<float>(visible);
    offset += rtl ? -step : step;
}
