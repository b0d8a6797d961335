/*
 * Streams geometry, one vertex at a time, into chunks of 768 vertices and draws a chunk when it
 * fills or when the primitive ends. The attribute setters change only the current vertex, and
 * Vertex copies that vertex whole, so attributes carry over to later vertices. Begin must come
 * first: m_Write is non-null only while a chunk is held and serves as the open flag, without which
 * Vertex and End do nothing.
 */
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include <cstring>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
enum
{
    kStrideBytes = sizeof(ImmediateVertex),
    kChannelPosition = 0,
    kChannelNormal = 1,
    kChannelColor = 3,
    kChannelTexCoord0 = 4,
};

VertexChannelsInfo BuildLayout()
{
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    const auto set = [&layout](int channel, uint8_t offset, uint8_t dimension) {
        layout.channels[channel] = ChannelInfo{0, offset, kVertexFormatFloat, dimension};
    };
    set(kChannelPosition, 0, 3);
    set(kChannelNormal, 12, 3);
    set(kChannelColor, 24, 4);
    // Position, normal and colour take 12 + 12 + 16 = 40 bytes, so the units start at 40, 52, 64
    // and 76. These offsets must match ImmediateVertex.
    for (int unit = 0; unit < ImmediateModeData::kTexCoordUnitCount; ++unit)
        set(kChannelTexCoord0 + unit, static_cast<uint8_t>(40 + 12 * unit), 3);
    return layout;
}

void ResetVertex(ImmediateVertex& v)
{
    v.position = Vector3f(0, 0, 0);
    v.normal = Vector3f(0, 0, 0);
    v.color = ColorRGBAf(1, 1, 1, 1);
    for (Vector3f& uv : v.texCoords)
        uv = Vector3f(0, 0, 0);
}
} // namespace

const VertexChannelsInfo& ImmediateModeData::GetVertexLayout()
{
    static const VertexChannelsInfo layout = BuildLayout();
    return layout;
}

uint32_t ImmediateModeData::GetPrimitiveCount(int32_t mode, uint32_t n)
{
    switch (mode)
    {
    case kPrimitiveTriangles:
        return n / 3;
    case kPrimitiveTriangleStrip:
        // The test keeps the unsigned subtraction from wrapping: one vertex gives 0, not
        // 4294967295.
        return n < 2 ? 0 : n - 2;
    case kPrimitiveQuads:
        return n / 4;
    case kPrimitiveLines:
        return n / 2;
    case kPrimitiveLineStrip:
        return n == 0 ? 0 : n - 1;
    case kPrimitivePoints:
        return n;
    default:
        return 0;
    }
}

ImmediateModeData::ImmediateModeData(GfxDevice& device)
    : m_Device(device), m_ChannelMask(0), m_Mode(kPrimitiveTriangles), m_Write(nullptr), m_VertexCount(0),
      m_PassSet(false)
{
    ResetVertex(m_Current);
    ResetVertex(m_Saved);
}

void ImmediateModeData::ResetCurrentVertex()
{
    ResetVertex(m_Current);
}

bool ImmediateModeData::TakeChunk()
{
    // Cleared before the request, so that a failed one leaves the primitive closed instead of
    // keeping the old pointer.
    m_Write = nullptr;
    m_VertexCount = 0;
    void* vertices = nullptr;
    void* indices = nullptr;
    DynamicVBO* vbo = m_Device.GetDynamicVBO();
    if (vbo == nullptr || !vbo->GetChunk(kStrideBytes, kChunkVertexCount, 2, 0, m_Mode, &vertices, &indices))
        return false;
    m_Write = static_cast<uint8_t*>(vertices);
    return m_Write != nullptr;
}

void ImmediateModeData::Begin(GfxPrimitiveType mode, uint32_t channelMask)
{
    if (IsOpen())
        return;
    m_Mode = mode;
    m_ChannelMask = channelMask;
    // A refused chunk leaves the primitive closed: its vertices are dropped until the next Begin.
    TakeChunk();
    // Attributes set before Begin do not reach the primitive.
    ResetVertex(m_Current);
}

void ImmediateModeData::Append(const ImmediateVertex& vertex)
{
    std::memcpy(m_Write, &vertex, kStrideBytes);
    m_Write += kStrideBytes;
    ++m_VertexCount;
}

void ImmediateModeData::Vertex(float x, float y, float z)
{
    if (!IsOpen())
        return;
    m_Current.position = Vector3f(x, y, z);
    Append(m_Current);
    // With 767 vertices in, the next one fills the chunk, so this is the second-to-last and a
    // strip needs it again.
    if (m_VertexCount == kChunkVertexCount - 1 && m_Mode == kPrimitiveTriangleStrip)
        m_Saved = m_Current;
    if (m_VertexCount < kChunkVertexCount)
        return;
    // 768 divides evenly by 2, 3 and 4, so no separate line, triangle or quad is split here. A
    // full strip chunk holds 766 triangles, an even number, so the next chunk starts on the same
    // winding.
    DrawAndReleaseChunk();
    if (!TakeChunk())
        return;
    // The last two vertices start the next chunk, so the strip goes on without a gap.
    if (m_Mode == kPrimitiveTriangleStrip)
    {
        Append(m_Saved);
        Append(m_Current);
    }
}

void ImmediateModeData::Normal(float x, float y, float z)
{
    m_Current.normal = Vector3f(x, y, z);
}

void ImmediateModeData::Color(float r, float g, float b, float a)
{
    m_Current.color = ColorRGBAf(r, g, b, a);
}

void ImmediateModeData::TexCoordAll(float x, float y, float z)
{
    for (Vector3f& uv : m_Current.texCoords)
        uv = Vector3f(x, y, z);
}

void ImmediateModeData::TexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kTexCoordUnitCount)
        return;
    m_Current.texCoords[unit] = Vector3f(x, y, z);
}

void ImmediateModeData::End()
{
    if (!IsOpen())
        return;
    DrawAndReleaseChunk();
}

void ImmediateModeData::DrawAndReleaseChunk()
{
    const uint32_t primitives = GetPrimitiveCount(m_Mode, m_VertexCount);
    bool failed = false;
    if (!m_PassSet && !m_Device.IsShaderActive(kShaderFragment))
    {
        ErrorString("GL.End requires material.SetPass before!");
        failed = true;
    }

    VertexChannelsInfo layout = GetVertexLayout();
    // Channels outside the mask are blanked in a copy of the layout; the vertices keep their 88
    // bytes and the other channels their offsets.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_ChannelMask & (1u << c)) == 0)
            std::memset(&layout.channels[c], 0, sizeof(ChannelInfo));
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(layout, 0);

    DynamicVBO* vbo = m_Device.GetDynamicVBO();
    // The chunk is given back even when nothing is drawn, as after a missing pass or when a strip
    // ended on a full chunk and only its two carried vertices are left.
    vbo->ReleaseChunk(m_VertexCount, 0);
    if (primitives > 0 && !failed)
        vbo->DrawChunk(declaration);
    m_VertexCount = 0;
    m_Write = nullptr;
}
