#pragma once
#include <cstdint>
#include "Modules/TextRendering/Public/RichTextTag.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace TextRendering
{
class Font;

// One corner of a character quad as the layout writes it (24 bytes, the mesh vertex layout).
struct TextVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(TextVertex) == 24, "text vertices are drawn with a 24-byte stride");

struct TextLineRecord
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
    float leading;
};

// The settings of one layout pass.
struct TextLayoutSettings
{
    Font* font = nullptr;
    int32_t pixelSize = 0;
    float scaleFactor = 1.0f;
    // This pass's size over the first pass's size (best fit).
    float ratio = 1.0f;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    uint32_t style = 0;
    int32_t alignment = 0;
    float wrapWidth = 0;
    float maxHeight = 0;
    bool richText = false;
    bool roundToPixels = true;
    float pixelScale = 1.0f;
    int32_t tabMultiplier = 4;
    float lineSpacing = 1.0f;
    bool keepOverflow = false;
    bool alignByGeometry = false;
};

// Lays out a UTF-16 text in pixels with y growing downwards: rich-text tags, line breaking and
// alignment, one quad per character (the end of the text included).
class TextLayout
{
public:
    static constexpr int32_t kMaxMaterials = 8;

    TextLayout(const uint16_t* text, int32_t length, const TextLayoutSettings& settings);

    void Prepare();
    // False when a word had to be broken or a line did not fit.
    bool Run();
    Rectf GetBounds() const;
    // The offset that puts the bounds at the anchor of a rectangle, with the pivot at the origin.
    static Vector2f AnchorOffset(float rectWidth, float rectHeight, const Rectf& bounds, int32_t anchor,
                                 const Vector2f& pivot);
    void BuildMaterialOrderedVertices(dynamic_array<TextVertex>& out) const;

    int32_t GetErrorFlags() const { return m_ErrorFlags; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const dynamic_array<int32_t>& GetMaterialCharacters(int32_t material) const { return m_MaterialChars[material]; }
    const dynamic_array<TextVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_Positions; }
    const dynamic_array<float>& GetWidths() const { return m_Widths; }
    const dynamic_array<TextLineRecord>& GetLines() const { return m_Lines; }

private:
    struct StyleEntry
    {
        uint32_t style;
        ColorRGBA32 color;
        int32_t size;
        int32_t material;
        Rectf quad;
    };

    void ScanTags();
    void ApplyTags(int32_t& index);
    void PlaceDegenerate(int32_t index, float x, float y);
    void PlaceQuad(int32_t index);
    bool PlaceGlyph(int32_t index, uint16_t code);
    void PlaceSpace(int32_t index);
    bool PlaceTab(int32_t index);
    bool PlaceLineFeed(int32_t index);
    bool AfterAdvance(int32_t index, float advance);
    bool WrapLine();
    void AlignLine(int32_t first, int32_t last, int32_t moveEnd);
    bool FinishLine(int32_t first, int32_t end);
    void MoveCharacters(int32_t first, int32_t end, float dx, float dy);
    float Round(float v) const;
    float MetricScale(int32_t size) const;
    const StyleEntry& Top() const { return m_Stack[m_Stack.size() - 1]; }

    TextLayoutSettings m_Settings;
    const uint16_t* m_Text;
    int32_t m_Length;
    dynamic_array<RichTextTag> m_Tags;
    size_t m_NextTag = 0;
    dynamic_array<StyleEntry> m_Stack;
    dynamic_array<int32_t> m_MaterialChars[kMaxMaterials];
    int32_t m_MaterialCount = 1;
    dynamic_array<TextVertex> m_Vertices;
    dynamic_array<Vector2f> m_Positions;
    dynamic_array<float> m_Widths;
    dynamic_array<int32_t> m_Sizes;
    dynamic_array<TextLineRecord> m_Lines;
    int32_t m_ErrorFlags = 0;
    float m_TabWidth = 4;
    int32_t m_Index = 0;
    int32_t m_Previous = -1;
    int32_t m_LineStart = 0, m_WordEnd = 0, m_BreakIndex = 0;
    float m_PenX = 0, m_PenY = 0;
    float m_LineWidth = 0, m_WordWidth = 0, m_BreakX = 0;
    bool m_PendingBreak = false;
    float m_WidestLine = 0;
    float m_MinY, m_MaxY = 0;
    float m_PreviousDescent = 0;
    bool m_Fits = true;
    bool m_Failed = false;
};
} // namespace TextRendering
