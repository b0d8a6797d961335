#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The vertex of the canvas renderer's streams and of generated text; managed code reads this layout.
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    Vector4f tangent;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector2f uv2;
    Vector2f uv3;
};
static_assert(sizeof(UIVertex) == 76, "UIVertex is read by managed code");

UIVertex DefaultUIVertex();

// Extra channels a canvas asks its batch vertices to carry (Canvas::additionalShaderChannels).
enum AdditionalCanvasShaderChannels : int32_t
{
    kCanvasChannelTexCoord1 = 1,
    kCanvasChannelTexCoord2 = 2,
    kCanvasChannelTexCoord3 = 4,
    kCanvasChannelNormal = 8,
    kCanvasChannelTangent = 16,
};

// Bytes per batch vertex: position, colour and one texture coordinate always, then the extra channels.
uint32_t GetCanvasVertexStride(int32_t additionalShaderChannels);

// A vertex colour byte as the batch vertices store it: unchanged in gamma space, converted from
// sRGB in linear space so that the shader's linear blend sees what the artist picked.
float CanvasVertexColorComponent(uint8_t value, bool linearColorSpace);
