#pragma once
#include <cstdint>

// The render-state descriptors the state-object slots take (CreateBlendState and its siblings). Their
// sizes are fixed: the threaded client copies them whole (68, 2, 12 and 16 bytes).

// Colour write mask bits of a blend target.
enum GfxColorWriteMask : uint8_t
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};

// Blend factors, in declared order.
enum GfxBlendFactor : uint8_t
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
};

// The first blend equations; the logic and advanced ones follow them.
enum GfxBlendOp : uint8_t
{
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
};

// Comparison functions; 0 means the test is off.
enum GfxCompareFunction : uint8_t
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
};

enum GfxStencilOp : uint8_t
{
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
};

enum GfxCullMode : uint32_t
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
};

struct GfxBlendTargetState
{
    uint8_t writeMask = kColorWriteAll;
    uint8_t srcBlend = kBlendOne;
    uint8_t dstBlend = kBlendZero;
    uint8_t srcBlendAlpha = kBlendOne;
    uint8_t dstBlendAlpha = kBlendZero;
    uint8_t blendOp = kBlendOpAdd;
    uint8_t blendOpAlpha = kBlendOpAdd;
    uint8_t padding = 0;
};

struct GfxBlendState
{
    GfxBlendTargetState targets[8];
    uint8_t separateMRTBlend = 0;
    uint8_t alphaToMask = 0;
    uint8_t padding[2] = {0, 0};
};
static_assert(sizeof(GfxBlendState) == 68, "blend descriptor is 68 bytes");

struct GfxDepthState
{
    uint8_t depthWrite = 1;
    uint8_t depthFunc = kFuncLEqual;
};
static_assert(sizeof(GfxDepthState) == 2, "depth descriptor is 2 bytes");

struct GfxStencilFaceState
{
    uint8_t comparison = kFuncAlways;
    uint8_t passOperation = kStencilOpKeep;
    uint8_t failOperation = kStencilOpKeep;
    uint8_t depthFailOperation = kStencilOpKeep;
};

struct GfxStencilState
{
    uint8_t enabled = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    GfxStencilFaceState front;
    GfxStencilFaceState back;
    uint8_t padding = 0;
};
static_assert(sizeof(GfxStencilState) == 12, "stencil descriptor is 12 bytes");

struct GfxRasterState
{
    uint32_t cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    uint8_t depthClip = 1;
    uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(GfxRasterState) == 16, "raster descriptor is 16 bytes");
