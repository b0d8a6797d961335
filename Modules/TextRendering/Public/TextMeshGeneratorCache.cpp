/*
 * Hands out laid-out texts for repeated GUI requests and converts between character indices and
 * points in a rectangle. GetGenerator normalises the request into a key, searches the shared list
 * and builds a new generator only on a miss. The list owns its generators: they are deleted once
 * unused for longer than their keep time, or all together by ClearTextMeshGenerators. Start
 * installs the callbacks that trigger this cleanup, and Stop removes them.
 */
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include <algorithm>
#include <cmath>
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace TextRendering
{
namespace
{
// Owns its entries. A pointer returned by GetGenerator is valid only until the next purge or clear
// that deletes it.
std::vector<TextMeshGenerator*> s_Generators;
TextMeshGeneratorCache* s_Module = nullptr;
Font* s_DefaultFont = nullptr;
// Remembers that the lookup was made, so a missing default font is not searched for again until
// Stop resets this.
bool s_DefaultFontLooked = false;

// Quads of more than 65535 vertices cannot be indexed with 16 bits: the last quad that can.
const int32_t kLastIndexableCharacter = 16382;

void ClearCache()
{
    TextMeshGeneratorCache::ClearTextMeshGenerators();
}
} // namespace

// Anchors 0 to 8 number a 3 by 3 grid row by row from the top left. Anchor 5 gives column 2 and
// row 1, so the text sits at the right edge, vertically centred. With a rectangle 100 wide and
// bounds 40 wide, column 1 shifts by 30 and column 2 by 60.
Vector2f GetContentAnchorPosition(const TextMeshGenerator& generator, const Rectf& rect)
{
    const Rectf& bounds = generator.GetBounds();
    const int32_t anchor = generator.GetKey().anchor;
    const int32_t column = anchor % 3, row = anchor / 3;
    Vector2f position(rect.x, rect.y);
    if (column == 1)
        position.x += (rect.width - bounds.width) * 0.5f;
    else if (column == 2)
        position.x += rect.width - bounds.width;
    if (row == 1)
        position.y += (rect.height - bounds.height) * 0.5f;
    else if (row == 2)
        position.y += rect.height - bounds.height;
    return position;
}

TextMeshGenerator* TextMeshGeneratorCache::GetGenerator(const uint16_t* text, int32_t length, Font* font,
                                                        int32_t anchor, int32_t alignment, bool richText,
                                                        bool roundToPixels, ColorRGBA32 color, int32_t fontSize,
                                                        float wrapWidth, float tabSize, float lineSpacing,
                                                        float pixelScale, uint32_t fontStyle, int32_t framesToKeep)
{
    if (font == nullptr)
    {
        if (!s_DefaultFontLooked)
            s_DefaultFont = GetDefaultFont(), s_DefaultFontLooked = true;
        font = s_DefaultFont;
        if (font == nullptr)
            return nullptr;
    }
    // Recorded before the next step zeroes both values, because the warning further down still
    // needs to know that they were requested.
    const bool overrides = fontSize != 0 || fontStyle != 0;
    // Clearing the overrides lets all requests for a non-dynamic font that differ only in size or
    // style share one generator.
    if (!font->IsDynamic())
        fontSize = 0, fontStyle = 0;
    fontSize = std::min(fontSize, int32_t(Font::kMaxFontSize));
    // Alignment 3 takes the column of the anchor, so anchor 5 gives alignment 2. Resolving it
    // before the key is filled makes it match a request that passes 2 directly.
    if (alignment == 3 && anchor >= 0 && anchor <= 8)
        alignment = anchor % 3;

    TextMeshGenerator::Key key;
    key.font = font->GetInstanceID();
    key.anchor = anchor;
    key.alignment = alignment;
    key.wrapWidth = wrapWidth;
    key.tabSize = tabSize;
    key.lineSpacing = lineSpacing;
    key.richText = richText;
    key.roundToPixels = roundToPixels;
    key.fontSize = fontSize;
    key.pixelScale = pixelScale;
    key.fontStyle = fontStyle;
    key.color = color;
    const int32_t frame = GetGlyphFrameCount();
    for (TextMeshGenerator* generator : s_Generators)
        if (generator->Matches(key, text, length))
        {
            // A hit renews only the frame of last use; framesToKeep stays as it was when the
            // generator was built.
            generator->m_LastUsedFrame = frame;
            return generator;
        }

    // Reached only on a miss, so a cached text does not repeat the warning on every request.
    if (!font->IsDynamic() && overrides)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // Anchor 9 is a wildcard for the search only; the new generator is stored with a real anchor,
    // the top left.
    if (key.anchor == 9)
        key.anchor = 0;
    TextMeshGenerator* generator = new TextMeshGenerator(key, text, length);
    generator->Build(*font);
    generator->m_LastUsedFrame = frame;
    generator->m_FramesToKeep = framesToKeep;
    s_Generators.push_back(generator);
    return generator;
}

Vector2f TextMeshGeneratorCache::GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect,
                                                   int32_t index)
{
    index = std::max(0, std::min(index, generator.GetTextLength()));
    // Index 16383 would need 4 * 16383 + 4 = 65536 vertices, one too many, so it falls back to
    // 16382.
    if (4 * index + 4 > 65535)
        index = kLastIndexableCharacter;
    const Vector2f cursor = generator.GetCursorPositions()[index];
    Vector2f content = GetContentAnchorPosition(generator, rect);
    if (generator.GetKey().roundToPixels)
        content = Vector2f(std::floor(content.x + 0.5f), std::floor(content.y + 0.5f));
    return Vector2f(cursor.x + content.x, cursor.y + content.y);
}

// Binary search over the cursor positions, which relies on them being ordered by line downwards
// and by x within a line. A character is hit when the point lies between the midpoints to its
// neighbours: with cursors at x 0, 10 and 20 on one line, x 12 lies between 5 and 15 and gives
// index 1.
int32_t TextMeshGeneratorCache::GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect,
                                               const Vector2f& point)
{
    const Vector2f content = GetContentAnchorPosition(generator, rect);
    const Vector2f p(point.x - content.x, point.y - content.y);
    // The key holds only an instance ID, so the font is looked up again and its type checked
    // before the cast.
    Object* object = InstanceIDToObject(generator.GetKey().font);
    Font* font = object != nullptr && object->IsDerivedFrom(Font::GetStaticType()) ? static_cast<Font*>(object) : nullptr;
    float h = 0;
    if (font != nullptr)
    {
        const int32_t size = std::min(generator.GetKey().fontSize, int32_t(Font::kMaxFontSize));
        h = font->m_LineSpacing;
        // Scales the line height from the font's own size to the requested one: 18 at size 16
        // becomes 36 at size 32. Size 0 leaves it unscaled.
        if (size != 0 && font->m_FontSize != 0)
            h *= float(size) / float(font->m_FontSize);
        if (generator.GetKey().roundToPixels)
            h = std::floor(h + 0.5f);
    }
    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    const int32_t count = int32_t(cursors.size());
    int32_t lo = 0, hi = count - 1;
    int32_t result = hi;
    while (count > 0)
    {
        const int32_t mid = (lo + hi) / 2;
        const Vector2f c = cursors[mid];
        bool right = false;
        // The whole line of this character lies above the point, so the search moves on to later
        // characters.
        if (c.y <= p.y - h)
            right = true;
        else if (c.y <= p.y)
        {
            const int32_t next = mid + 1 < count ? mid + 1 : mid;
            // A neighbour on another line is replaced by a far-away x, so the first and last
            // characters of a line also catch points beyond its ends.
            const float r = cursors[next].y == c.y ? cursors[next].x : 10000.0f;
            if ((c.x + r) * 0.5f < p.x)
                right = true;
            else
            {
                const int32_t previous = mid > 0 ? mid - 1 : 0;
                const float l = cursors[previous].y == c.y ? cursors[previous].x : -10000.0f;
                if ((c.x + l) * 0.5f <= p.x)
                {
                    result = mid;
                    break;
                }
            }
        }
        if (right)
        {
            lo = mid + 1;
            if (hi <= mid)
            {
                result = hi;
                break;
            }
            continue;
        }
        hi = mid - 1;
        if (lo >= mid)
        {
            result = hi;
            break;
        }
    }
    // A point before the first character, or an empty list, leaves -1 here, which becomes index 0.
    return std::max(result, 0);
}

// Returns how many leading characters fit in the width, or -1 as soon as one has a zero advance.
// With advances of 10 and a width of 25, the sum passes the width at 30, so the result is 2; a sum
// equal to the width still fits.
int32_t TextMeshGeneratorCache::CountFittingCharacters(Font* font, const uint16_t* text, int32_t length,
                                                       int32_t fontSize, uint32_t fontStyle, float width)
{
    if (font == nullptr)
        return 0;
    font->CacheFontForText(text, length, font->m_FontSize, 0, nullptr, 1.0f);
    float sum = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        int32_t errors = 0;
        const float advance = font->GetCharacterAdvance(text[i], fontSize, fontStyle, errors, 1.0f);
        if (advance == 0)
            return -1;
        sum += advance;
        if (width < sum)
            return i;
    }
    return length;
}

size_t TextMeshGeneratorCache::GetGeneratorCount()
{
    return s_Generators.size();
}

void TextMeshGeneratorCache::PurgeUnusedTextMeshGenerators(int32_t)
{
    const int32_t frame = GetGlyphFrameCount();
    // Walking backwards keeps the remaining indices valid when an entry is erased.
    for (size_t i = s_Generators.size(); i-- > 0;)
    {
        TextMeshGenerator* generator = s_Generators[i];
        // With a keep time of 0, a generator used in frame 10 survives a purge in frame 10 and is
        // deleted in frame 11.
        if (generator->m_FramesToKeep < frame - generator->m_LastUsedFrame)
        {
            delete generator;
            s_Generators.erase(s_Generators.begin() + std::ptrdiff_t(i));
        }
    }
}

void TextMeshGeneratorCache::ClearTextMeshGenerators()
{
    for (size_t i = s_Generators.size(); i-- > 0;)
        delete s_Generators[i];
    s_Generators.clear();
}

// Does nothing when already started, so the callbacks are registered only once.
void TextMeshGeneratorCache::Start()
{
    if (s_Module != nullptr)
        return;
    s_Module = new TextMeshGeneratorCache();
    SetTextRenderingModule(s_Module);
    GetPlayerFrameHooks().cleanupCachedData = &PurgeUnusedTextMeshGenerators;
    SetRefreshTextMeshesFunction(&ClearCache);
    GetGlobalCallbacks().afterSceneLoadCompleted.Register(&ClearCache);
}

void TextMeshGeneratorCache::Stop()
{
    if (s_Module == nullptr)
        return;
    GetGlobalCallbacks().afterSceneLoadCompleted.Unregister(&ClearCache);
    SetRefreshTextMeshesFunction(nullptr);
    // The hook is cleared only if it still points to this cache's function, which leaves a
    // replacement set by other code in place.
    if (GetPlayerFrameHooks().cleanupCachedData == &PurgeUnusedTextMeshGenerators)
        GetPlayerFrameHooks().cleanupCachedData = nullptr;
    SetTextRenderingModule(nullptr);
    delete s_Module;
    s_Module = nullptr;
    // Forgetting the default font makes the first request after a new Start look it up again.
    s_DefaultFont = nullptr;
    s_DefaultFontLooked = false;
    ClearTextMeshGenerators();
}
} // namespace TextRendering
