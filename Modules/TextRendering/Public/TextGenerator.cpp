/*
 * Lays out a text for the managed text generator and converts the result into the vertex,
 * character and line arrays it reads. Populate scales the settings, converts the text to UTF-16
 * and runs a fresh TextLayout for each size tried; with best fit on, a binary search picks the
 * size. The accepted layout is moved by the anchor offset and its y axis is turned over, because
 * the layout counts y downward.
 */
#include "Modules/TextRendering/Public/TextGenerator.h"
#include <algorithm>
#include <cfloat>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/Utilities/UTF8.h"

namespace TextRendering
{
namespace
{
// Truncates, then caps at the largest font size: 13 at scale 1.5 is 19.5 and gives 19.
int32_t ScaledSize(int32_t size, float scale)
{
    return std::min(int32_t(float(size) * scale), Font::kMaxFontSize);
}
} // namespace

bool TextGenerator::Populate(const char* utf8, size_t length, const TextGenerationSettings& settings, uint32_t& error)
{
    error = 0;
    // Stays false on an early return, while the arrays keep the previous text's contents.
    m_Populated = false;
    Font* font = settings.font;
    if (font == nullptr)
    {
        error = kNoFont;
        return false;
    }
    int32_t fontSize = settings.fontSize;
    if (fontSize == 0 && font->IsDynamic())
        fontSize = font->m_FontSize;
    const float scale = settings.scaleFactor;
    const int32_t size = ScaledSize(fontSize, scale);
    int32_t minSize = ScaledSize(settings.bestFitMinSize, scale);
    // A maximum below the minimum is raised to it, so the search range is not inverted.
    int32_t maxSize = ScaledSize(std::max(settings.bestFitMinSize, settings.bestFitMaxSize), scale);

    // The small margin keeps text that exactly fills the box from wrapping or overflowing through
    // float error.
    const float rectWidth = settings.generationExtents.x * scale + 0.0001f;
    const float rectHeight = settings.generationExtents.y * scale + 0.0001f;
    // With both directions free to overflow there is no limit to fit against.
    const bool bestFit = settings.bestFit && !(settings.horizontalOverflow == 1 && settings.verticalOverflow == 1);
    const int32_t firstSize = bestFit ? std::min(std::max(size, minSize), maxSize) : size;

    dynamic_array<uint16_t> units;
    // UTF-8 needs at least one byte for each UTF-16 unit it yields, so the byte length is enough
    // room.
    units.resize_uninitialized(length);
    size_t unitCount = 0;
    ConvertUTF8toUTF16(utf8, length, units.data(), unitCount);

    TextLayoutSettings layoutSettings;
    layoutSettings.font = font;
    layoutSettings.scaleFactor = scale;
    layoutSettings.color = ColorRGBA32(settings.color);
    layoutSettings.style = settings.fontStyle;
    // Anchors number a three by three grid row by row, so the remainder is the column: 5 gives 2,
    // right.
    layoutSettings.alignment = settings.anchor >= 0 && settings.anchor <= 8 ? settings.anchor % 3 : 0;
    layoutSettings.wrapWidth = settings.horizontalOverflow == 1 ? FLT_MAX : rectWidth;
    layoutSettings.maxHeight = settings.verticalOverflow == 1 ? FLT_MAX : rectHeight;
    layoutSettings.richText = settings.richText;
    layoutSettings.lineSpacing = settings.lineSpacing;
    layoutSettings.keepOverflow = settings.generateOutOfBounds;
    layoutSettings.alignByGeometry = settings.alignByGeometry;

    int32_t current = firstSize;
    for (;;)
    {
        // Size tags are scaled by this ratio too, so they shrink and grow along with the base
        // size.
        layoutSettings.ratio = firstSize != 0 ? float(current) / float(firstSize) : 1.0f;
        layoutSettings.pixelSize = int32_t(float(firstSize) * layoutSettings.ratio + 0.5f);
        TextLayout layout(units.data(), int32_t(unitCount), layoutSettings);
        layout.Prepare();
        const bool fits = layout.Run();
        if (bestFit && minSize < maxSize)
        {
            if (fits)
                minSize = current;
            else
                maxSize = current - 1;
            // Rounding up makes the search progress. From 10 to 40, a fit at 20 tries 30; a
            // failure there lowers the maximum to 29 and tries 25. With 10 and 11 left it tries
            // 11, where rounding down would repeat 10 for ever. Once the bounds meet, one last
            // layout at that size is used, even if it does not fit.
            current = (minSize + maxSize + 1) / 2;
            continue;
        }
        error = uint32_t(layout.GetErrorFlags());
        const Rectf bounds = layout.GetBounds();
        m_RectWidth = settings.horizontalOverflow == 1 && settings.updateBounds ? bounds.width : rectWidth;
        m_RectHeight = settings.verticalOverflow == 1 && settings.updateBounds ? bounds.height : rectHeight;
        const Vector2f offset =
            TextLayout::AnchorOffset(m_RectWidth, m_RectHeight, bounds, settings.anchor, settings.pivot);

        const dynamic_array<TextVertex>& vertices = layout.GetVertices();
        m_Vertices.resize_uninitialized(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            const TextVertex& in = vertices[i];
            UIVertex& out = m_Vertices[i];
            out.position = Vector3f(in.position.x + offset.x, -(in.position.y + offset.y), in.position.z);
            out.normal = Vector3f(0, 0, -1);
            out.tangent[0] = 1, out.tangent[1] = 0, out.tangent[2] = 0, out.tangent[3] = -1;
            out.color = in.color;
            out.uv0 = in.uv;
            out.uv1 = out.uv2 = out.uv3 = Vector2f(0, 0);
        }
        const dynamic_array<Vector2f>& positions = layout.GetCursorPositions();
        m_Characters.resize_uninitialized(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            m_Characters[i] = UICharInfo{Vector2f(positions[i].x + offset.x, -(positions[i].y + offset.y)),
                                         layout.GetWidths()[i]};
        const dynamic_array<TextLineRecord>& lines = layout.GetLines();
        m_Lines.resize_uninitialized(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            m_Lines[i] = UILineInfo{lines[i].startCharIdx, lines[i].height, -(lines[i].topY + offset.y), lines[i].leading};
        m_Populated = true;
        return true;
    }
}
} // namespace TextRendering
