#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Rendering.VertexAttribute: a mesh's vertex channel, numbered as the engine numbers them.
struct VuruzEngine_Rendering_VertexAttribute
{
    int32_t value__;
};
struct VuruzEngine_Rendering_VertexAttribute_StaticFields
{
    int32_t Position;
    int32_t Normal;
    int32_t Tangent;
    int32_t Color;
    int32_t TexCoord0;
    int32_t TexCoord1;
    int32_t TexCoord2;
    int32_t TexCoord3;
    int32_t TexCoord4;
    int32_t TexCoord5;
    int32_t TexCoord6;
    int32_t TexCoord7;
    int32_t BlendWeight;
    int32_t BlendIndices;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rendering_VertexAttribute);

enum ManagedVertexAttribute : int32_t
{
    kVertexAttributePosition = 0,
    kVertexAttributeNormal = 1,
    kVertexAttributeTangent = 2,
    kVertexAttributeColor = 3,
    kVertexAttributeTexCoord0 = 4,
    kVertexAttributeTexCoord7 = 11,
    kVertexAttributeBlendWeight = 12,
    kVertexAttributeBlendIndices = 13,
};
