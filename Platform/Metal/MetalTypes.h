/*
 * Gives the rest of the Metal layer its shared vocabulary of numbered constants and plain value
 * structs. The enumerations have a 32-bit unsigned underlying type, so they have a fixed size and
 * can be written into pipeline keys as numbers. Zero often doubles as the default or the "none"
 * value, which is why the state classes test formats and patch types against it. The structs use
 * default member initializers, so a declared but unfilled one has known contents.
 */
#pragma once
#include <cstddef>
#include <cstdint>

// Enumerations and small structs of the Metal interface, with Metal's published numbers, as far as the
// engine uses them.

typedef uint32_t MTLPixelFormat;
// An unnamed enum over a plain integer typedef: a format variable can hold any 32-bit number,
// named here or not, and converts without a cast.
enum : MTLPixelFormat
{
    MTLPixelFormatInvalid = 0,
    MTLPixelFormatA8Unorm = 1,
    MTLPixelFormatR8Unorm = 10,
    MTLPixelFormatR8Unorm_sRGB = 11,
    MTLPixelFormatR16Unorm = 20,
    MTLPixelFormatR16Float = 25,
    MTLPixelFormatRG8Unorm = 30,
    MTLPixelFormatRG8Unorm_sRGB = 31,
    MTLPixelFormatB5G6R5Unorm = 40,
    MTLPixelFormatA1BGR5Unorm = 41,
    MTLPixelFormatABGR4Unorm = 42,
    MTLPixelFormatR32Uint = 53,
    MTLPixelFormatR32Float = 55,
    MTLPixelFormatRG16Unorm = 60,
    MTLPixelFormatRG16Float = 65,
    MTLPixelFormatRGBA8Unorm = 70,
    MTLPixelFormatRGBA8Unorm_sRGB = 71,
    MTLPixelFormatBGRA8Unorm = 80,
    MTLPixelFormatBGRA8Unorm_sRGB = 81,
    MTLPixelFormatRGB10A2Unorm = 90,
    MTLPixelFormatRG11B10Float = 92,
    MTLPixelFormatRGB9E5Float = 93,
    MTLPixelFormatRG32Uint = 103,
    MTLPixelFormatRG32Float = 105,
    MTLPixelFormatRGBA16Unorm = 110,
    MTLPixelFormatRGBA16Uint = 113,
    MTLPixelFormatRGBA16Float = 115,
    MTLPixelFormatRGBA32Uint = 123,
    MTLPixelFormatRGBA32Float = 125,
    MTLPixelFormatGBGR422 = 240,
    MTLPixelFormatDepth32Float = 252,
    MTLPixelFormatStencil8 = 253,
    // This combined format carries both depth and stencil, so a pass using it can name the same
    // number for both attachments.
    MTLPixelFormatDepth32Float_Stencil8 = 260,
    MTLPixelFormatBGRA10_XR = 552,
    MTLPixelFormatBGRA10_XR_sRGB = 553,
    MTLPixelFormatBGR10_XR = 554,
    MTLPixelFormatBGR10_XR_sRGB = 555,
};

enum MTLTextureType : uint32_t
{
    MTLTextureType1D = 0,
    MTLTextureType1DArray = 1,
    MTLTextureType2D = 2,
    MTLTextureType2DArray = 3,
    MTLTextureType2DMultisample = 4,
    MTLTextureTypeCube = 5,
    MTLTextureTypeCubeArray = 6,
    MTLTextureType3D = 7,
};

// Bit flags, meant to be combined: ShaderRead | RenderTarget is 1 | 4 = 5. Unknown has no bit of
// its own, so it can only be found by comparing with 0, not by masking.
enum MTLTextureUsage : uint32_t
{
    MTLTextureUsageUnknown = 0,
    MTLTextureUsageShaderRead = 1,
    MTLTextureUsageShaderWrite = 2,
    MTLTextureUsageRenderTarget = 4,
    MTLTextureUsagePixelFormatView = 0x10,
};

enum MTLStorageMode : uint32_t
{
    MTLStorageModeShared = 0,
    MTLStorageModeManaged = 1,
    MTLStorageModePrivate = 2,
    MTLStorageModeMemoryless = 3,
};

// Resource options carry the storage mode in bits 4..7 and the CPU cache mode in bits 0..3.
typedef uint32_t MTLResourceOptions;
enum : MTLResourceOptions
{
    // The storage mode is (options & 0xf0) >> 4; the other way, Private is 2 << 4 = 0x20.
    MTLResourceStorageModeShift = 4,
    MTLResourceStorageModeMask = 0xf0,
};

enum MTLLoadAction : uint32_t
{
    MTLLoadActionDontCare = 0,
    MTLLoadActionLoad = 1,
    MTLLoadActionClear = 2,
};

// These are alternatives, not flags. StoreAndMultisampleResolve equals 1 | 2, but Unknown is a
// separate value, so compare whole values.
enum MTLStoreAction : uint32_t
{
    MTLStoreActionDontCare = 0,
    MTLStoreActionStore = 1,
    MTLStoreActionMultisampleResolve = 2,
    MTLStoreActionStoreAndMultisampleResolve = 3,
    MTLStoreActionUnknown = 4,
};

// The numbers grow along a buffer's life, and both final states, Completed and Error, lie above
// Scheduled. A test for "finished" has to accept both.
enum MTLCommandBufferStatus : uint32_t
{
    MTLCommandBufferStatusNotEnqueued = 0,
    MTLCommandBufferStatusEnqueued = 1,
    MTLCommandBufferStatusCommitted = 2,
    MTLCommandBufferStatusScheduled = 3,
    MTLCommandBufferStatusCompleted = 4,
    MTLCommandBufferStatusError = 5,
};

enum MTLPrimitiveType : uint32_t
{
    MTLPrimitiveTypePoint = 0,
    MTLPrimitiveTypeLine = 1,
    MTLPrimitiveTypeLineStrip = 2,
    MTLPrimitiveTypeTriangle = 3,
    MTLPrimitiveTypeTriangleStrip = 4,
};

// The byte size of an index is 2 << type: 2 for UInt16 and 4 for UInt32.
enum MTLIndexType : uint32_t
{
    MTLIndexTypeUInt16 = 0,
    MTLIndexTypeUInt32 = 1,
};

enum MTLVertexStepFunction : uint32_t
{
    MTLVertexStepFunctionConstant = 0,
    // Also the step MTLRenderPipelineState assumes for an attribute whose buffer has no layout.
    MTLVertexStepFunctionPerVertex = 1,
    MTLVertexStepFunctionPerInstance = 2,
    MTLVertexStepFunctionPerPatch = 3,
    MTLVertexStepFunctionPerPatchControlPoint = 4,
};

// Step functions of compute stage input (MTLStepFunction); the low values match the vertex ones.
enum : uint32_t
{
    MTLStepFunctionConstant = 0,
    MTLStepFunctionThreadPositionInGridX = 5,
    MTLStepFunctionThreadPositionInGridXIndexed = 7,
};

enum MTLPatchType : uint32_t
{
    // Tells an ordinary vertex function from a post-tessellation one; MTLRenderPipelineState reads
    // tessellation settings only for the other values.
    MTLPatchTypeNone = 0,
    MTLPatchTypeTriangle = 1,
    MTLPatchTypeQuad = 2,
};

enum MTLTessellationPartitionMode : uint32_t
{
    MTLTessellationPartitionModePow2 = 0,
    MTLTessellationPartitionModeInteger = 1,
    MTLTessellationPartitionModeFractionalOdd = 2,
    MTLTessellationPartitionModeFractionalEven = 3,
};

enum MTLTessellationFactorFormat : uint32_t
{
    MTLTessellationFactorFormatHalf = 0,
};

// Shifted by one against MTLIndexType, because 0 means no index buffer here. Casting between the
// two would turn UInt16 into None and UInt32 into UInt16, so convert by case.
enum MTLTessellationControlPointIndexType : uint32_t
{
    MTLTessellationControlPointIndexTypeNone = 0,
    MTLTessellationControlPointIndexTypeUInt16 = 1,
    MTLTessellationControlPointIndexTypeUInt32 = 2,
};

enum MTLTessellationFactorStepFunction : uint32_t
{
    MTLTessellationFactorStepFunctionConstant = 0,
    MTLTessellationFactorStepFunctionPerPatch = 1,
    MTLTessellationFactorStepFunctionPerInstance = 2,
    MTLTessellationFactorStepFunctionPerPatchAndPerInstance = 3,
};

// Half-precision factors per patch: three edges and one inside for triangles, four and two for quads.
enum : uint32_t
{
    // Three edges and one inside are 4 halves of 2 bytes, 8 in all; a quad's four and two are 6
    // halves, or 12 bytes.
    kMTLTriangleTessellationFactorsSize = 8,
    kMTLQuadTessellationFactorsSize = 12,
};

// The values work as a mask of Less 1, Equal 2 and Greater 4: LessEqual is 1 | 2 = 3, NotEqual is
// 1 | 4 = 5 and Always is all three, 7.
enum MTLCompareFunction : uint32_t
{
    MTLCompareFunctionNever = 0,
    MTLCompareFunctionLess = 1,
    MTLCompareFunctionEqual = 2,
    MTLCompareFunctionLessEqual = 3,
    MTLCompareFunctionGreater = 4,
    MTLCompareFunctionNotEqual = 5,
    MTLCompareFunctionGreaterEqual = 6,
    MTLCompareFunctionAlways = 7,
};

enum MTLStencilOperation : uint32_t
{
    MTLStencilOperationKeep = 0,
    MTLStencilOperationZero = 1,
    MTLStencilOperationReplace = 2,
    MTLStencilOperationIncrementClamp = 3,
    MTLStencilOperationDecrementClamp = 4,
    MTLStencilOperationInvert = 5,
    MTLStencilOperationIncrementWrap = 6,
    MTLStencilOperationDecrementWrap = 7,
};

// Numbering starts at 1, so a zeroed value is none of the three kinds.
enum MTLFunctionType : uint32_t
{
    MTLFunctionTypeVertex = 1,
    MTLFunctionTypeFragment = 2,
    MTLFunctionTypeKernel = 3,
};

enum MTLCullMode : uint32_t
{
    MTLCullModeNone = 0,
    MTLCullModeFront = 1,
    MTLCullModeBack = 2,
};

enum MTLWinding : uint32_t
{
    MTLWindingClockwise = 0,
    MTLWindingCounterClockwise = 1,
};

enum MTLTriangleFillMode : uint32_t
{
    MTLTriangleFillModeFill = 0,
    MTLTriangleFillModeLines = 1,
};

// Feature sets the engine asks about (supportsFeatureSet:).
enum MTLFeatureSet : uint32_t
{
    MTLFeatureSet_iOS_GPUFamily1_v1 = 0,
    MTLFeatureSet_iOS_GPUFamily2_v1 = 1,
    MTLFeatureSet_iOS_GPUFamily1_v2 = 2,
    MTLFeatureSet_iOS_GPUFamily2_v2 = 3,
    MTLFeatureSet_iOS_GPUFamily3_v1 = 4,
    MTLFeatureSet_iOS_GPUFamily1_v3 = 5,
    MTLFeatureSet_iOS_GPUFamily2_v3 = 6,
    MTLFeatureSet_iOS_GPUFamily3_v2 = 7,
};

struct MTLOrigin
{
    uint32_t x = 0, y = 0, z = 0;
};

// The default is empty in all dimensions; a flat area needs depth 1, as MTLRegionMake2D sets it.
struct MTLSize
{
    uint32_t width = 0, height = 0, depth = 0;
};

struct MTLRegion
{
    MTLOrigin origin;
    MTLSize size;
};

inline MTLRegion MTLRegionMake2D(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // Depth 1 selects the single slice at z 0. MTLRegionMake2D(4, 8, 16, 16) covers x 4 to 19 and
    // y 8 to 23.
    return MTLRegion{MTLOrigin{x, y, 0}, MTLSize{width, height, 1}};
}

struct MTLClearColor
{
    // Opaque black by default, since alpha starts at 1.
    double red = 0, green = 0, blue = 0, alpha = 1;
};

struct MTLViewport
{
    // The depth range defaults to the full 0 to 1, but the area is empty until width and height
    // are set.
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};

struct MTLScissorRect
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Covers location up to, but not including, location + length.
struct MTLRange
{
    size_t location = 0, length = 0;
};
