#pragma once
#include <cstdint>
#include "Modules/TextRendering/Public/TextLayout.h"

class GfxDevice;
struct VertexChannelsInfo;

namespace TextRendering
{
// One text laid out with one font and one set of settings, kept between frames for the GUI: its
// quads grouped by material, the cursor positions and the bounds.
class TextMeshGenerator
{
public:
    struct Key
    {
        int32_t font = 0;
        int32_t anchor = 0;
        int32_t alignment = 0;
        float wrapWidth = 0;
        float tabSize = 4;
        float lineSpacing = 1;
        bool richText = false;
        bool roundToPixels = true;
        int32_t fontSize = 0;
        float pixelScale = 1;
        uint32_t fontStyle = 0;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    };

    TextMeshGenerator(const Key& key, const uint16_t* text, int32_t length);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Anchor 9 matches any anchor and alignment.
    bool Matches(const Key& key, const uint16_t* text, int32_t length) const;
    void Build(Font& font);
    // Draws one sub-mesh (the quads of one material) through the device's dynamic vertex buffer.
    void RenderPart(GfxDevice& device, int32_t material) const;

    const Key& GetKey() const { return m_Key; }
    const Rectf& GetBounds() const { return m_Bounds; }
    const dynamic_array<TextVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int32_t GetTextLength() const { return int32_t(m_Text.size()); }
    int32_t GetMaterialCount() const { return int32_t(m_MaterialCounts.size()); }

    int32_t m_LastUsedFrame = 0;
    int32_t m_FramesToKeep = 0;

private:
    Key m_Key;
    dynamic_array<uint16_t> m_Text;
    dynamic_array<TextVertex> m_Vertices;
    dynamic_array<int32_t> m_MaterialCounts;
    dynamic_array<Vector2f> m_CursorPositions;
    Rectf m_Bounds = {0, 0, 0, 0};
};
} // namespace TextRendering
