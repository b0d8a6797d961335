#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/BlendStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/GfxDevice/opengles/StencilStateGLES.h"

// The device's state objects: the descriptor they were made from and its GL values. They are handed out
// as the opaque Device*State pointers and compared by address.
struct DepthStateGLES
{
    GfxDepthState source;
    GLenum function;
};

struct BlendStateObjectGLES
{
    GfxBlendState source;
    BlendStateGLES gl;
};

struct RasterStateGLES
{
    GfxRasterState source;
};

// A descriptor as a map key: its bytes, so that equal descriptors find the same object.
template <typename T> struct StateKeyGLES
{
    uint8_t bytes[sizeof(T)];

    explicit StateKeyGLES(const T& value) { std::memcpy(bytes, &value, sizeof(T)); }
    bool operator<(const StateKeyGLES& other) const { return std::memcmp(bytes, other.bytes, sizeof(T)) < 0; }
};

// The four interning caches. Objects live in the map nodes, so their addresses never change.
struct StateObjectCachesGLES
{
    std::map<StateKeyGLES<GfxDepthState>, DepthStateGLES> depth;
    std::map<StateKeyGLES<GfxStencilState>, StencilStateGLES> stencil;
    std::map<StateKeyGLES<GfxBlendState>, BlendStateObjectGLES> blend;
    std::map<StateKeyGLES<GfxRasterState>, RasterStateGLES> raster;

    const DepthStateGLES* GetDepth(const GfxDepthState& state);
    const StencilStateGLES* GetStencil(const GfxStencilState& state);
    const BlendStateObjectGLES* GetBlend(const GfxBlendState& state);
    const RasterStateGLES* GetRaster(const GfxRasterState& state);
};

// Engine write mask (R 8, G 4, B 2, A 1) to the wrapper's (bit 0 red .. bit 3 alpha).
uint32_t ColorMaskToGLES(uint8_t writeMask);
