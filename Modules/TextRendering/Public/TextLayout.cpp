/*
 * Turns UTF-16 text into four vertices, a cursor position and a width per character, plus a record
 * per line. Prepare must run once before Run: it scans the rich-text tags, has the font cache the
 * glyphs and sizes the arrays. Run then walks the text with a pen, and a stack of styles follows
 * the tags. Characters are first placed on the previous line's baseline; when a line wraps or
 * ends, AlignLine shifts it sideways and FinishLine moves it down. In the result y grows downward
 * and x is measured from the alignment edge.
 */
#include "Modules/TextRendering/Public/TextLayout.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/Format.h"

namespace TextRendering
{
namespace
{
// The first six names stand in the order of the RichTextTag flag bits, so the index gives the
// flag: "size" is 3, and 1 << 3 is kSize. Keep both in step.
const char* const kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int32_t kQuadTag = 5;
// The order matches the case numbers in the switch of ScanTags.
const char* const kQuadAttributes[] = {"color", "size", "material", "x", "y", "width", "height"};

// Handles ASCII letters, which is enough for tag names. The names compared against must be lower
// case.
uint16_t ToLower(uint16_t c)
{
    return c >= 'A' && c <= 'Z' ? uint16_t(c + ('a' - 'A')) : c;
}

// True when the text continues at position with the name.
bool MatchesAt(const uint16_t* text, int32_t length, int32_t position, const char* name)
{
    for (; *name != 0; ++name, ++position)
        if (position >= length || ToLower(text[position]) != uint16_t(*name))
            return false;
    return true;
}

// Keeps the low byte of each unit, which preserves the ASCII characters that numbers and color
// values are written in.
std::string Narrow(const uint16_t* text, int32_t begin, int32_t end)
{
    std::string out;
    for (int32_t i = begin; i < end; ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

// Removes one pair of matching quotes around a non-empty value. A bare pair of quotes has length 2
// and is returned unchanged.
std::string Unquote(const std::string& value)
{
    if (value.size() > 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        return value.substr(1, value.size() - 2);
    return value;
}

uint32_t ParseColorValue(const std::string& value)
{
    ColorRGBA32 color;
    ParseHtmlColor(core::string_ref(value.c_str(), value.size()), color);
    return color.GetUInt32();
}

// The first component is in the lowest byte: 0x80FF0000 gives 0, 0, 255, 128.
ColorRGBA32 FromUInt32(uint32_t c)
{
    return ColorRGBA32(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24));
}

// Reads leading digits and ignores the rest: "12px" gives 12, and text without a number gives 0.
int32_t ParseIntValue(const std::string& value)
{
    return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

float ParseFloatValue(const std::string& value)
{
    float result = 0;
    std::sscanf(value.c_str(), "%f", &result);
    return result;
}
} // namespace

// Keeps the text pointer, so the text must outlive the layout. The minimum starts at the largest
// float so that the first line replaces it.
TextLayout::TextLayout(const uint16_t* text, int32_t length, const TextLayoutSettings& settings)
    : m_Settings(settings), m_Text(text), m_Length(length), m_MinY(FLT_MAX)
{
}

// Rounds to whole device pixels rather than whole units. At pixel scale 2, 1.3 becomes 2.6, then
// 3, and returns as 1.5.
float TextLayout::Round(float v) const
{
    if (!m_Settings.roundToPixels)
        return v;
    const float scale = m_Settings.pixelScale;
    return std::floor(v * scale + 0.5f) / scale;
}

// Font metrics are stored for the font's own size; this factor converts them. Size 32 with a font
// of size 16 gives 2. A zero on either side gives 1, which avoids dividing by zero.
float TextLayout::MetricScale(int32_t size) const
{
    const int32_t clamped = std::min(size, Font::kMaxFontSize);
    const int32_t fontSize = m_Settings.font->m_FontSize;
    return clamped != 0 && fontSize != 0 ? float(clamped) / float(fontSize) : 1.0f;
}

// Collects recognized tags into m_Tags in text order, or leaves it empty if they do not nest
// properly. Text that only resembles a tag is passed over one character at a time.
void TextLayout::ScanTags()
{
    const uint16_t* text = m_Text;
    int32_t i = 0;
    while (i < m_Length)
    {
        if (text[i] != '<' || i + 1 >= m_Length)
        {
            ++i;
            continue;
        }
        const bool closing = text[i + 1] == '/';
        const int32_t nameStart = i + 1 + (closing ? 1 : 0);
        int32_t name = -1;
        for (int32_t n = 0; n < int32_t(sizeof(kTagNames) / sizeof(kTagNames[0])) && name < 0; ++n)
        {
            if (!MatchesAt(text, m_Length, nameStart, kTagNames[n]))
                continue;
            const int32_t after = nameStart + int32_t(std::strlen(kTagNames[n]));
            const uint16_t next = after < m_Length ? text[after] : 0;
            // The character after the name decides. "<b>" is a tag, "<bold>" is not; a value is
            // accepted on opening tags, and a space after "quad" alone.
            if (next == '>' || (next == '=' && !closing) || (next == ' ' && n == kQuadTag))
                name = n;
        }
        if (name < 0)
        {
            ++i;
            continue;
        }
        RichTextTag tag;
        tag.start = i;
        // "<size" gets 8 and "</size" gets 0x8008. A quad attribute name used as a tag gets the
        // closing flag without a type, which matches no open tag and so fails the balance check
        // below.
        tag.flags = name <= kQuadTag ? (1 << name) | (closing ? RichTextTag::kClosing : 0) : RichTextTag::kClosing;
        int32_t position = nameStart + int32_t(std::strlen(kTagNames[name]));
        if (name == kQuadTag && !closing)
        {
            while (position < m_Length && text[position] != '>')
            {
                int32_t attribute = -1;
                for (int32_t a = 0; a < 7 && attribute < 0; ++a)
                {
                    const int32_t equals = position + int32_t(std::strlen(kQuadAttributes[a]));
                    if (MatchesAt(text, m_Length, position, kQuadAttributes[a]) && equals < m_Length &&
                        text[equals] == '=')
                        attribute = a;
                }
                if (attribute < 0)
                {
                    // Spaces and unknown attributes are stepped over one character at a time until
                    // a known name followed by "=" turns up.
                    ++position;
                    continue;
                }
                const int32_t valueStart = position + int32_t(std::strlen(kQuadAttributes[attribute])) + 1;
                int32_t valueEnd = valueStart;
                // A value ends at the first space or ">", even between quotes.
                while (valueEnd < m_Length && text[valueEnd] != ' ' && text[valueEnd] != '>')
                    ++valueEnd;
                const std::string value = Unquote(Narrow(text, valueStart, valueEnd));
                switch (attribute)
                {
                    case 0: tag.color = ParseColorValue(value), tag.flags |= RichTextTag::kColor; break;
                    case 1: tag.size = ParseIntValue(value), tag.flags |= RichTextTag::kSize; break;
                    case 2: tag.material = ParseIntValue(value), tag.flags |= RichTextTag::kMaterial; break;
                    case 3: tag.quadX = ParseFloatValue(value); break;
                    case 4: tag.quadY = ParseFloatValue(value); break;
                    case 5: tag.quadWidth = ParseFloatValue(value); break;
                    default: tag.quadHeight = ParseFloatValue(value); break;
                }
                position = valueEnd;
            }
        }
        else
        {
            int32_t end = position;
            while (end < m_Length && text[end] != '>')
                ++end;
            if (!closing && position < m_Length && text[position] == '=')
            {
                const std::string value = Unquote(Narrow(text, position + 1, end));
                if (tag.flags == RichTextTag::kColor)
                    tag.color = ParseColorValue(value);
                else if (tag.flags == RichTextTag::kSize)
                    tag.size = ParseIntValue(value);
                else if (tag.flags == RichTextTag::kMaterial)
                    tag.material = ParseIntValue(value);
            }
            position = end;
        }
        // A tag without ">" runs to the end of the text; the minimum keeps its length within it.
        tag.length = std::min(position + 1, m_Length) - i;
        m_Tags.push_back(tag);
        if (name == kQuadTag && !closing)
        {
            // A quad has no closing tag in the text. This empty record with the same flags
            // balances it and takes its style off the stack.
            RichTextTag close = tag;
            close.length = 0;
            close.flags |= RichTextTag::kClosing;
            m_Tags.push_back(close);
        }
        i = tag.start + tag.length;
    }

    // Unbalanced tags are shown as text.
    dynamic_array<int32_t> open;
    // Tags must close in reverse order of opening. One mistake, as in "<b><i></b></i>", discards
    // all of them, not just the wrong pair.
    bool valid = true;
    for (const RichTextTag& tag : m_Tags)
    {
        if ((tag.flags & RichTextTag::kClosing) == 0)
            open.push_back(tag.flags);
        else if (!open.empty() && open.back() == (tag.flags & ~RichTextTag::kClosing))
            open.pop_back();
        else
            valid = false;
    }
    if (!valid || !open.empty())
        m_Tags.clear();
}

// Must run once per layout, because it rescales the tag sizes in place and a second pass would
// scale them again.
void TextLayout::Prepare()
{
    Font& font = *m_Settings.font;
    if (m_Settings.richText)
        ScanTags();
    for (RichTextTag& tag : m_Tags)
    {
        // Size tags follow the scale and the best-fit ratio: 20 at scale 2 and ratio 0.5 stays 20.
        if ((tag.flags & RichTextTag::kSize) != 0 && (tag.flags & RichTextTag::kClosing) == 0)
            tag.size = tag.size != 0 ? int32_t(float(tag.size) * m_Settings.scaleFactor * m_Settings.ratio)
                                     : int32_t(float(m_Settings.pixelSize) * m_Settings.scaleFactor);
        if (tag.material >= kMaxMaterials)
        {
            WarningString(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
            tag.material = 0;
        }
        // One more than the highest material used, so BuildMaterialOrderedVertices visits each
        // list up to it.
        if ((tag.flags & (RichTextTag::kMaterial | RichTextTag::kQuad)) != 0)
            m_MaterialCount = std::max(m_MaterialCount, tag.material + 1);
    }

    {
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kDisallowImmediateDestruction));
        const uint16_t space = ' ';
        // The space is requested on its own because the tab width needs its advance even when the
        // text contains none. Both requests come before any metric is read.
        font.CacheFontForText(&space, 1, m_Settings.pixelSize, m_Settings.style, nullptr, m_Settings.pixelScale);
        font.CacheFontForText(m_Text, m_Length, m_Settings.pixelSize, m_Settings.style, &m_Tags, m_Settings.pixelScale);
    }
    int32_t errors = 0;
    const float spaceAdvance =
        font.GetCharacterAdvance(' ', m_Settings.pixelSize, m_Settings.style, errors, m_Settings.pixelScale);
    // Truncated to a whole number: 4 times 4.3 gives 17. The fallback of 4 keeps PlaceTab from
    // dividing by zero when the space has no advance.
    m_TabWidth = spaceAdvance != 0 ? float(int32_t(float(m_Settings.tabMultiplier) * spaceAdvance)) : 4.0f;

    // The extra slot is for the line feed that Run adds after the text.
    const size_t count = size_t(m_Length) + 1;
    m_Vertices.resize_initialized(count * 4, true);
    m_Positions.resize_initialized(count, true);
    m_Widths.resize_initialized(count, true);
    m_Sizes.resize_initialized(count, true);
    m_Stack.clear();
    // This base entry stays on the stack, since ApplyTags pops only above it; Top therefore has
    // something to return throughout.
    m_Stack.push_back(StyleEntry{m_Settings.style, m_Settings.color, m_Settings.pixelSize, 0, Rectf{0, 0, 1, 1}});
}

// Puts all four corners on one point. The character draws nothing but keeps its slot, so vertex
// index divided by 4 is still the character index.
void TextLayout::PlaceDegenerate(int32_t index, float x, float y)
{
    for (int32_t v = 0; v < 4; ++v)
        m_Vertices[size_t(index) * 4 + v] = TextVertex{Vector3f(x, y, 0), Top().color, Vector2f(0, 0)};
}

// Applies the tags that start at or before index and moves index past their characters. It is the
// loop variable of Run, so it can come back as far as the end of the text.
void TextLayout::ApplyTags(int32_t& index)
{
    while (m_NextTag < m_Tags.size() && m_Tags[m_NextTag].start <= index)
    {
        const RichTextTag& tag = m_Tags[m_NextTag++];
        if ((tag.flags & RichTextTag::kClosing) != 0)
        {
            if (m_Stack.size() > 1)
                m_Stack.pop_back();
        }
        else
        {
            // Starting from a copy lets nested tags add up: italic inside bold has both styles,
            // and closing it returns to bold.
            StyleEntry entry = Top();
            entry.style |= uint32_t(tag.flags & (RichTextTag::kBold | RichTextTag::kItalic));
            if ((tag.flags & RichTextTag::kColor) != 0)
                entry.color = FromUInt32(tag.color);
            if ((tag.flags & RichTextTag::kSize) != 0)
                entry.size = tag.size;
            if ((tag.flags & RichTextTag::kMaterial) != 0)
                entry.material = tag.material;
            if ((tag.flags & RichTextTag::kQuad) != 0)
                entry.quad = Rectf{tag.quadX, tag.quadY, tag.quadWidth, tag.quadHeight};
            m_Stack.push_back(entry);
            if ((tag.flags & RichTextTag::kQuad) != 0)
            {
                // PlaceQuad can wrap the line, and WrapLine moves characters up to m_Index. The
                // quad uses the slot of "<"; the rest of the tag is then filled with empty slots.
                m_Index = index;
                PlaceQuad(index);
                ++index;
            }
        }
        for (; index < tag.start + tag.length; ++index)
        {
            PlaceDegenerate(index, m_PenX, m_PenY);
            m_Positions[index] = Vector2f(m_PenX, m_PenY);
            m_Widths[index] = 0;
            // Size 0 keeps tag characters from affecting the line height.
            m_Sizes[index] = 0;
        }
    }
}

// Takes one turn beyond the text and treats it as a line feed, which finishes the last line. False
// means that the text broke a limit: a word was split or a line passed the maximum height.
bool TextLayout::Run()
{
    for (int32_t i = 0; i <= m_Length && !m_Failed; ++i)
    {
        ApplyTags(i);
        if (m_Failed || i > m_Length)
            break;
        m_Index = i;
        const int32_t size = Top().size;
        m_Sizes[i] = size;
        const uint16_t code = i < m_Length ? m_Text[i] : uint16_t(10);
        const float ascent = Round(m_Settings.font->GetImpl().m_Ascent * MetricScale(size));
        // The cursor position is the top of the character, one ascent above the baseline.
        m_Positions[i] = Vector2f(m_PenX, m_PenY - ascent);
        bool ok = true;
        switch (code)
        {
            case 9: ok = PlaceTab(i); break;
            case 32: PlaceSpace(i); break;
            case 10: ok = PlaceLineFeed(i); break;
            default: ok = PlaceGlyph(i, code); break;
        }
        if (!ok)
            return false;
    }
    return m_Fits && !m_Failed;
}

// Adds a placed glyph or quad to the line and wraps first if it passes the edge. With wrap width
// 100, pen 90, advance 15 and a word starting at 60, the word moves to the next line, the pen goes
// to 30 and then to 45. A wrap width of 0 or less turns wrapping off.
bool TextLayout::AfterAdvance(int32_t index, float advance)
{
    // This is the first character after white space, so the line may be broken before it.
    if (m_PendingBreak)
    {
        m_BreakIndex = index;
        m_BreakX = m_PenX;
        m_PendingBreak = false;
    }
    if (m_Settings.wrapWidth > 0 && m_PenX + advance > m_Settings.wrapWidth && !WrapLine())
        return false;
    m_WordWidth += advance;
    m_PenX += advance;
    m_LineWidth += advance;
    return true;
}

void TextLayout::PlaceQuad(int32_t index)
{
    const StyleEntry& top = Top();
    const FontImpl& impl = m_Settings.font->GetImpl();
    // A size of 0 falls back to the font's size, and then to its ascent.
    float size = Round(float(top.size));
    if (size == 0)
        size = float(m_Settings.font->m_FontSize);
    if (size == 0)
        size = impl.m_Ascent;
    const Rectf& q = top.quad;
    // The size is the height, and the width follows the proportions of the quad: 2 by 1 at size 20
    // is 40 wide.
    const float width = Round(size * (q.width / q.height));
    TextVertex* v = &m_Vertices[size_t(index) * 4];
    v[0] = TextVertex{Vector3f(m_PenX, m_PenY - size, 0), top.color, Vector2f(q.x, q.y + q.height)};
    v[1] = TextVertex{Vector3f(m_PenX + width, m_PenY - size, 0), top.color, Vector2f(q.x + q.width, q.y + q.height)};
    v[2] = TextVertex{Vector3f(m_PenX + width, m_PenY, 0), top.color, Vector2f(q.x + q.width, q.y)};
    v[3] = TextVertex{Vector3f(m_PenX, m_PenY, 0), top.color, Vector2f(q.x, q.y)};
    m_MaterialChars[top.material].push_back(index);
    m_Positions[index] = Vector2f(m_PenX, m_PenY);
    m_Widths[index] = width;
    m_Sizes[index] = int32_t(size);
    if (!AfterAdvance(index, width))
        m_Failed = true;
    // The next glyph is kerned against code 0 instead of the character before the quad.
    m_Previous = 0;
}

// Places one glyph at the pen. Its vertices and material entry must be stored before AfterAdvance,
// because a wrap there moves the vertices and an overflow removes the entry.
bool TextLayout::PlaceGlyph(int32_t index, uint16_t code)
{
    Font& font = *m_Settings.font;
    const FontImpl& impl = font.GetImpl();
    const StyleEntry& top = Top();
    Rectf vert, uv;
    bool flipped = false;
    int32_t errors = 0;
    font.GetCharacterRenderInfo(code, top.size, top.style, vert, uv, flipped, errors, m_Settings.pixelScale);
    const float advance = Round(font.GetCharacterAdvance(code, top.size, top.style, errors, m_Settings.pixelScale));
    m_ErrorFlags |= errors;
    m_Widths[index] = advance;
    // A glyph without a shape gets a flat box as wide as its advance.
    if (vert.width == 0)
        vert = Rectf{0, 0, advance, 0};
    float left = Round(vert.x), right = Round(vert.x + vert.width);
    // Glyph boxes count y upward and the layout counts it downward, hence the sign change.
    float top_ = Round(-vert.y), bottom = Round(-(vert.y + vert.height));

    // Kerning moves the pen before the glyph is placed, but the cursor position set in Run stays
    // where it was. A previous code of -1 means there is no character to pair with.
    if (!impl.m_KerningValues.empty() && m_Previous != -1)
    {
        const float kerning = Round(font.GetKerning(uint16_t(m_Previous), code) * MetricScale(top.size));
        m_PenX += kerning;
        m_LineWidth += kerning;
        m_WordWidth += kerning;
    }

    if (impl.m_CharacterPadding == 0)
    {
        Object* object = InstanceIDToObject(font.GetTextureInstanceID());
        if (object != nullptr && object->IsDerivedFrom(Texture::GetStaticType()))
        {
            const Texture& texture = *static_cast<Texture*>(object);
            // The texel takes the sign of the uv extent, so the rectangle also grows outward when
            // it runs backward.
            const float texelX = std::copysign(1.0f / float(std::max(texture.GetDataWidth(), 1)), uv.width);
            const float texelY = std::copysign(1.0f / float(std::max(texture.GetDataHeight(), 1)), uv.height);
            // Without padding in the texture, the quad gains half a unit on each side and its uv
            // rectangle half a texel: a glyph 10 wide is drawn 11 wide.
            left -= 0.5f, right += 0.5f, top_ -= 0.5f, bottom += 0.5f;
            uv.x -= texelX * 0.5f, uv.width += texelX, uv.y -= texelY * 0.5f, uv.height += texelY;
        }
    }

    TextVertex* v = &m_Vertices[size_t(index) * 4];
    const float x = m_PenX, y = m_PenY;
    v[0] = TextVertex{Vector3f(x + left, y + top_, 0), top.color, Vector2f(uv.x, uv.y + uv.height)};
    v[1] = TextVertex{Vector3f(x + right, y + top_, 0), top.color, Vector2f(uv.x + uv.width, uv.y + uv.height)};
    v[2] = TextVertex{Vector3f(x + right, y + bottom, 0), top.color, Vector2f(uv.x + uv.width, uv.y)};
    v[3] = TextVertex{Vector3f(x + left, y + bottom, 0), top.color, Vector2f(uv.x, uv.y)};
    // Corners 0 and 2 trade texture coordinates while 1 and 3 keep theirs, which transposes the
    // image.
    if (flipped)
    {
        v[0].uv = Vector2f(uv.x + uv.width, uv.y);
        v[2].uv = Vector2f(uv.x, uv.y + uv.height);
    }
    m_MaterialChars[top.material].push_back(index);
    if (!AfterAdvance(index, advance))
        return false;
    m_Previous = code;
    return true;
}

// Advances without testing the wrap width, so spaces may hang over the edge and the next glyph
// causes the wrap.
void TextLayout::PlaceSpace(int32_t index)
{
    int32_t errors = 0;
    const float advance = Round(
        m_Settings.font->GetCharacterAdvance(' ', Top().size, Top().style, errors, m_Settings.pixelScale));
    m_ErrorFlags |= errors;
    TextVertex* v = &m_Vertices[size_t(index) * 4];
    PlaceDegenerate(index, m_PenX, m_PenY);
    // The flat box spans the advance, so geometric alignment can read a right edge from vertex 1.
    v[1].position.x = v[2].position.x = m_PenX + advance;
    m_Widths[index] = advance;
    // The first space of a run marks the end of the word; later ones leave it, so trailing spaces
    // do not count in alignment.
    if (!m_PendingBreak)
        m_WordEnd = index - 1;
    m_PendingBreak = true;
    m_LineWidth += advance;
    m_WordWidth = 0;
    m_PenX += advance;
}

bool TextLayout::PlaceTab(int32_t index)
{
    if (!m_PendingBreak)
        m_WordEnd = index;
    m_PendingBreak = true;
    // Goes to the next multiple of the tab width. With width 20, a pen at 25 moves to 40, and one
    // exactly at 40 moves to 60.
    const float nextStop = m_TabWidth * (std::floor(m_PenX / m_TabWidth) + 1.0f);
    const float rounded = Round(nextStop);
    m_Widths[index] = rounded - m_PenX;
    m_PenX = m_LineWidth = rounded;
    PlaceDegenerate(index, m_PenX, m_PenY);
    m_WordWidth = 0;
    if (m_Settings.wrapWidth > 0 && m_Settings.wrapWidth < nextStop)
        return WrapLine();
    return true;
}

// Aligns and finishes the line, with the line feed belonging to it. Only x returns to 0 here;
// FinishLine has already moved the baseline.
bool TextLayout::PlaceLineFeed(int32_t index)
{
    PlaceDegenerate(index, m_PenX, m_PenY);
    m_Widths[index] = 0;
    AlignLine(m_LineStart, index - 1, index);
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    if (!FinishLine(m_LineStart, index + 1))
        return false;
    m_PenX = 0;
    m_LineWidth = 0;
    m_PendingBreak = false;
    m_LineStart = m_WordEnd = m_BreakIndex = index + 1;
    return true;
}

// Ends the line at the last break and carries everything from there to the current character,
// which is already placed, onto the next line.
bool TextLayout::WrapLine()
{
    // The line has no break, so the word is split before the current character. This counts as not
    // fitting, which makes best fit try a smaller size.
    if (m_BreakIndex == m_LineStart)
    {
        m_BreakX = m_PenX;
        m_BreakIndex = m_Index;
        m_WordWidth = 0;
        m_WordEnd = m_Index - 1;
        m_Fits = false;
    }
    AlignLine(m_LineStart, m_WordEnd, m_BreakIndex - 1);
    m_WidestLine = std::max(m_WidestLine, m_BreakX);
    const float penYBefore = m_PenY;
    if (!FinishLine(m_LineStart, m_BreakIndex))
        return false;
    // The carried characters take the same step down as the baseline; their own line's step is
    // added when that line finishes.
    MoveCharacters(m_BreakIndex, m_Index + 1, -m_BreakX, m_PenY - penYBefore);
    m_PenX -= m_BreakX;
    m_LineWidth = m_WordWidth;
    m_BreakX = 0;
    m_LineStart = m_WordEnd = m_BreakIndex;
    return true;
}

// Shifts positions and vertices together; the end is exclusive.
void TextLayout::MoveCharacters(int32_t first, int32_t end, float dx, float dy)
{
    for (int32_t i = first; i < end; ++i)
    {
        m_Positions[i].x += dx;
        m_Positions[i].y += dy;
        for (int32_t v = 0; v < 4; ++v)
        {
            m_Vertices[size_t(i) * 4 + v].position.x += dx;
            m_Vertices[size_t(i) * 4 + v].position.y += dy;
        }
    }
}

// Shifts a line so that its left edge, middle or right edge lies at x 0. A line from 0 to 50 moves
// by 0, -25 or -50. The edges come from first and last, but characters up to moveEnd, such as
// trailing spaces, move along. An empty line is left alone.
void TextLayout::AlignLine(int32_t first, int32_t last, int32_t moveEnd)
{
    if (last < first)
        return;
    float left, right;
    if (m_Settings.alignByGeometry)
    {
        left = m_Vertices[size_t(first) * 4].position.x;
        right = m_Vertices[size_t(last) * 4 + 1].position.x;
    }
    else
    {
        left = m_Positions[first].x;
        right = m_Positions[last].x + m_Widths[last];
    }
    float move;
    switch (m_Settings.alignment)
    {
        case 1: move = -Round((left + right) * 0.5f); break;
        case 2: move = -Round(right); break;
        default: move = -Round(left); break;
    }
    MoveCharacters(first, moveEnd + 1, move, 0);
}

// Sets the height of a line from its largest character and moves it to its baseline. With ascent
// 12, descent -4 and spacing 18, leading is 2; the first line steps down by 12, and the next by 2
// + 12 + 4 = 18 times the line spacing. Returns false when the line is cut off.
bool TextLayout::FinishLine(int32_t first, int32_t end)
{
    const Font& font = *m_Settings.font;
    const FontImpl& impl = font.GetImpl();
    int32_t size = 0;
    for (int32_t i = first; i < end; ++i)
        size = std::max(size, m_Sizes[i]);
    const float scale = MetricScale(size);
    const float a = Round(impl.m_Ascent * scale);
    const float d = Round(impl.m_Descent * scale);
    const float spacing = Round(font.m_LineSpacing * scale);
    const float leading = spacing - (a - d);
    const float step = m_Lines.empty() ? a : Round(m_Settings.lineSpacing * (leading + a - m_PreviousDescent));
    MoveCharacters(first, end, 0, step);
    m_PenY += step;

    if (m_Settings.maxHeight < m_PenY - d)
    {
        m_Fits = false;
        if (!m_Settings.keepOverflow)
        {
            // The whole line and everything after it are dropped, and the arrays are cut to the
            // same character count so that they stay parallel.
            m_Vertices.resize_uninitialized(size_t(first) * 4);
            m_Positions.resize_uninitialized(size_t(first));
            m_Widths.resize_uninitialized(size_t(first));
            m_Sizes.resize_uninitialized(size_t(first));
            // These lists index the vertices, so entries beyond the cut must go as well.
            for (dynamic_array<int32_t>& list : m_MaterialChars)
                list.erase(std::remove_if(list.begin(), list.end(), [first](int32_t c) { return c >= first; }),
                           list.end());
            m_Failed = true;
            return false;
        }
    }
    // The height comes from the font metrics, or from the vertices themselves when aligning by
    // geometry.
    if (!m_Settings.alignByGeometry)
    {
        m_MinY = std::min(m_MinY, m_PenY - a - (impl.m_UseLegacyBoundsCalculation ? leading : 0.0f));
        m_MaxY = std::max(m_MaxY, m_PenY - d);
    }
    else
    {
        for (size_t v = size_t(first) * 4; v < size_t(end) * 4; ++v)
        {
            m_MinY = std::min(m_MinY, m_Vertices[v].position.y);
            m_MaxY = std::max(m_MaxY, m_Vertices[v].position.y);
        }
    }
    m_PreviousDescent = d;
    const float lineHeight = font.m_LineSpacing * scale;
    m_Lines.push_back(TextLineRecord{first, int32_t(lineHeight), m_PenY - a, leading});
    return true;
}

// The x origin mirrors AlignLine: centered text 50 wide starts at -25. If no line was finished,
// the minimum is still above the maximum and the height is 0.
Rectf TextLayout::GetBounds() const
{
    const float top = m_MinY <= m_MaxY ? Round(m_MinY) : 0.0f;
    const float bottom = m_MinY <= m_MaxY ? Round(m_MaxY) : 0.0f;
    const float width = Round(m_WidestLine);
    float x = 0;
    if (m_Settings.alignment == 1)
        x = -Round(width * 0.5f);
    else if (m_Settings.alignment == 2)
        x = -width;
    return Rectf{x, top, width, bottom - top};
}

// Gives the shift from layout space to the box around its pivot, whose y counts from the bottom.
// For a 100 by 40 box, text 20 high from y 0, anchor 4 and pivot 0.5, 0.5, the column is 50 and
// the row 10, so the offset is 0, -10. An anchor outside 0 to 8 leaves column and row at 0.
Vector2f TextLayout::AnchorOffset(float rectWidth, float rectHeight, const Rectf& bounds, int32_t anchor,
                                  const Vector2f& pivot)
{
    float column = 0, row = 0;
    if (anchor >= 0 && anchor <= 8)
    {
        const int32_t c = anchor % 3, r = anchor / 3;
        column = c == 0 ? 0.0f : (c == 1 ? rectWidth * 0.5f : rectWidth);
        row = r == 0 ? -bounds.y
                     : (r == 1 ? (rectHeight - bounds.height) * 0.5f - bounds.y : rectHeight - (bounds.y + bounds.height));
    }
    const float x = column - pivot.x * rectWidth;
    const float y = row - (1.0f - pivot.y) * rectHeight;
    return Vector2f(std::floor(x + 0.5f), std::floor(y + 0.5f));
}

// Groups the quads by material, in text order within each. Spaces, tabs, line feeds and tag
// characters are in no list, so they are left out.
void TextLayout::BuildMaterialOrderedVertices(dynamic_array<TextVertex>& out) const
{
    size_t total = 0;
    for (int32_t m = 0; m < m_MaterialCount; ++m)
        total += m_MaterialChars[m].size() * 4;
    out.resize_uninitialized(total);
    size_t at = 0;
    for (int32_t m = 0; m < m_MaterialCount; ++m)
        for (int32_t c : m_MaterialChars[m])
            for (int32_t v = 0; v < 4; ++v)
                out[at++] = m_Vertices[size_t(c) * 4 + v];
}
} // namespace TextRendering
