#include "Runtime/UI/UIStructs.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

UIVertex DefaultUIVertex()
{
    UIVertex vertex;
    vertex.position = Vector3f(0.0f, 0.0f, 0.0f);
    vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
    vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    vertex.color = ColorRGBA32(255, 255, 255, 255);
    vertex.uv0 = vertex.uv1 = vertex.uv2 = vertex.uv3 = Vector2f(0.0f, 0.0f);
    return vertex;
}

uint32_t GetCanvasVertexStride(int32_t channels)
{
    uint32_t stride = 24;
    if (channels & kCanvasChannelNormal)
        stride += 12;
    if (channels & kCanvasChannelTangent)
        stride += 16;
    for (int32_t bit : {kCanvasChannelTexCoord1, kCanvasChannelTexCoord2, kCanvasChannelTexCoord3})
        if (channels & bit)
            stride += 8;
    return stride;
}

float CanvasVertexColorComponent(uint8_t value, bool linearColorSpace)
{
    const float v = static_cast<float>(value) / 255.0f;
    return linearColorSpace ? ShaderGammaToLinear(v) : v;
}
