/*
 * Keeps a copy of one text with its settings, lays it out once through TextLayout, and draws the
 * resulting quads one material at a time. Build has to run before RenderPart, which depends on the
 * vertices and the per-material counts left by Build. Matches compares a request with the stored
 * key and text, so that a finished layout can be reused.
 */
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include <cfloat>
#include <cstring>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

namespace TextRendering
{
namespace
{
// Position, colour and first texture coordinate of a TextVertex.
VertexChannelsInfo TextVertexLayout()
{
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    // The offsets follow TextVertex: 12 bytes of position, 4 of colour at 12, 8 of texture
    // coordinate at 16, which gives the 24-byte stride.
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kVertexFormatUNorm8, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kVertexFormatFloat, 2};
    return layout;
}
} // namespace

TextMeshGenerator::TextMeshGenerator(const Key& key, const uint16_t* text, int32_t length) : m_Key(key)
{
    m_Text.assign(text, text + length);
}

TextMeshGenerator::~TextMeshGenerator()
{
}

// Floats are compared exactly, so any change of width, spacing or scale counts as a different
// text.
bool TextMeshGenerator::Matches(const Key& key, const uint16_t* text, int32_t length) const
{
    if (m_Key.font != key.font)
        return false;
    if (key.anchor != 9 && (m_Key.anchor != key.anchor || m_Key.alignment != key.alignment))
        return false;
    // The length is tested before memcmp, which keeps the comparison inside both buffers.
    return m_Key.wrapWidth == key.wrapWidth && m_Key.tabSize == key.tabSize && m_Key.lineSpacing == key.lineSpacing &&
           int32_t(m_Text.size()) == length && std::memcmp(m_Text.data(), text, size_t(length) * 2) == 0 &&
           m_Key.fontSize == key.fontSize && m_Key.pixelScale == key.pixelScale && m_Key.fontStyle == key.fontStyle &&
           m_Key.richText == key.richText && m_Key.roundToPixels == key.roundToPixels && m_Key.color == key.color;
}

void TextMeshGenerator::Build(Font& font)
{
    TextLayoutSettings settings;
    settings.font = &font;
    settings.pixelSize = m_Key.fontSize;
    settings.color = m_Key.color;
    settings.style = m_Key.fontStyle;
    settings.alignment = m_Key.alignment;
    settings.wrapWidth = m_Key.wrapWidth;
    // Height never limits this layout; only the wrap width does.
    settings.maxHeight = FLT_MAX;
    settings.richText = m_Key.richText;
    settings.roundToPixels = m_Key.roundToPixels;
    settings.pixelScale = m_Key.pixelScale;
    settings.tabMultiplier = int32_t(m_Key.tabSize);
    settings.lineSpacing = m_Key.lineSpacing;
    TextLayout layout(m_Text.data(), int32_t(m_Text.size()), settings);
    layout.Prepare();
    layout.Run();
    layout.BuildMaterialOrderedVertices(m_Vertices);
    m_Bounds = layout.GetBounds();
    m_CursorPositions = layout.GetCursorPositions();
    m_MaterialCounts.resize_uninitialized(size_t(layout.GetMaterialCount()));
    // Vertices are stored grouped by material, so these counts are enough to find where each group
    // starts.
    for (int32_t m = 0; m < layout.GetMaterialCount(); ++m)
        m_MaterialCounts[m] = int32_t(layout.GetMaterialCharacters(m).size());
}

void TextMeshGenerator::RenderPart(GfxDevice& device, int32_t material) const
{
    if (material < 0 || material >= GetMaterialCount() || m_MaterialCounts[material] == 0)
        return;
    // With counts 5, 3 and 2, material 2 starts at character 8, so its 8 vertices are copied from
    // vertex 32 onwards.
    uint32_t first = 0;
    for (int32_t m = 0; m < material; ++m)
        first += uint32_t(m_MaterialCounts[m]);
    const uint32_t vertexCount = uint32_t(m_MaterialCounts[material]) * 4;
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // No indices are requested because the chunk is drawn as quads; if no memory is available,
    // nothing is drawn.
    if (vbo == nullptr ||
        !vbo->GetChunk(sizeof(TextVertex), vertexCount, 0, 0, kPrimitiveQuads, &vertices, &indices) ||
        vertices == nullptr)
        return;
    std::memcpy(vertices, m_Vertices.data() + size_t(first) * 4, size_t(vertexCount) * sizeof(TextVertex));
    vbo->ReleaseChunk(vertexCount, 0);
    vbo->DrawChunk(device.GetVertexDeclaration(TextVertexLayout(), 0));
}
} // namespace TextRendering
