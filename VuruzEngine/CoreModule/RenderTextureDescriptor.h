#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RenderTextureDescriptor: everything a render texture is made from, copied whole to and
// from the engine, so its layout is the engine's description (44 bytes). Scripts read the first four
// fields and the depth-buffer bits; the rest belong to the engine.
struct VuruzEngine_RenderTextureDescriptor
{
    int32_t width;
    int32_t height;
    int32_t msaaSamples;
    int32_t volumeDepth;
    int32_t _colorFormat;
    // Index into the depth-format bits {0, 16, 24}.
    int32_t _depthBufferBits;
    int32_t dimension;
    int32_t shadowSamplingMode;
    int32_t vrUsage;
    uint32_t _flags;
    uint32_t memoryless;
};
struct VuruzEngine_RenderTextureDescriptor_StaticFields
{
    ScriptingArray* depthFormatBits; // int[]
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RenderTextureDescriptor);

// One sample, one slice, a 2D texture with the engine's default flags.
void RenderTextureDescriptor_ctor(VuruzEngine_RenderTextureDescriptor* self, int32_t width, int32_t height,
                                  int32_t colorFormat, int32_t depthBufferBits);
// An index outside the table throws IndexOutOfRangeException.
int32_t RenderTextureDescriptor_get_depthBufferBits(VuruzEngine_RenderTextureDescriptor* self);
// 0 or less: none; up to 16: 16 bits; more: 24 bits with stencil.
void RenderTextureDescriptor_set_depthBufferBits(VuruzEngine_RenderTextureDescriptor* self, int32_t bits);
