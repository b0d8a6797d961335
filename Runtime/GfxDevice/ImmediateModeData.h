#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3.h"

class GfxDevice;

// The vertex that immediate mode writes for every ImmediateVertex call, whole.
struct ImmediateVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBAf color;
    Vector3f texCoords[4];
};
static_assert(sizeof(ImmediateVertex) == 88, "immediate-mode vertices are 88 bytes");

// Immediate-mode geometry of one device (each device owns one; the base immediate-mode operations
// forward to it): vertices stream into chunks of the device's dynamic vertex
// buffer, and a chunk is drawn whenever it fills up and when the primitive ends.
class ImmediateModeData
{
public:
    enum
    {
        kChunkVertexCount = 768,
        kTexCoordUnitCount = 4,
    };

    explicit ImmediateModeData(GfxDevice& device);

    void Begin(GfxPrimitiveType mode, uint32_t channelMask);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    void TexCoord(int32_t unit, float x, float y, float z);
    void End();

    // Back to the initial attribute values; an open primitive stays open.
    void ResetCurrentVertex();

    bool IsOpen() const { return m_Write != nullptr; }
    GfxPrimitiveType GetMode() const { return m_Mode; }
    const ImmediateVertex& GetCurrentVertex() const { return m_Current; }

    // The one layout of immediate-mode vertices (stream 0, stride 88).
    static const VertexChannelsInfo& GetVertexLayout();
    // Primitives drawn from n vertices of a mode; 0 for an unknown mode.
    static uint32_t GetPrimitiveCount(int32_t mode, uint32_t vertexCount);

private:
    bool TakeChunk();
    void DrawAndReleaseChunk();
    void Append(const ImmediateVertex& vertex);

    GfxDevice& m_Device;
    uint32_t m_ChannelMask;
    GfxPrimitiveType m_Mode;
    uint8_t* m_Write;
    uint32_t m_VertexCount;
    ImmediateVertex m_Current;
    ImmediateVertex m_Saved;
    bool m_PassSet;
};
