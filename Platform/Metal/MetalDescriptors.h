/*
 * Plain data that callers fill in to describe states, resources, pipelines and passes before
 * asking for the real object. Assigning a field checks nothing, so fields can be set in whatever
 * order; MTLDevice checks texture, heap and pipeline descriptors when it makes the object from
 * them. Functions, textures and nested descriptors are held by shared_ptr, so a descriptor keeps
 * them alive. The descriptors with slot arrays have constructors that fill every slot, while
 * nested descriptors elsewhere start as null.
 */
#pragma once
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalTypes.h"

#include <memory>
#include <string>
#include <vector>

class MTLFunction;
class MTLTexture;

// The descriptor classes. Each is registered in the framework bundle under its Metal name; the
// engine makes them only through the looked-up classes.

class MTLStencilDescriptor : public MTLObject
{
public:
    // With these defaults the test passes for every pixel and the stencil value stays as it was.
    MTLCompareFunction stencilCompareFunction = MTLCompareFunctionAlways;
    MTLStencilOperation stencilFailureOperation = MTLStencilOperationKeep;
    MTLStencilOperation depthFailureOperation = MTLStencilOperationKeep;
    MTLStencilOperation depthStencilPassOperation = MTLStencilOperationKeep;
    uint32_t readMask = 0xffffffffu;
    uint32_t writeMask = 0xffffffffu;
};

class MTLDepthStencilDescriptor : public MTLObject
{
public:
    // A default descriptor lets every fragment through and leaves the depth buffer unchanged;
    // testing and writing are switched on separately.
    MTLCompareFunction depthCompareFunction = MTLCompareFunctionAlways;
    bool depthWriteEnabled = false;
    std::shared_ptr<MTLStencilDescriptor> frontFaceStencil; // null: stencil test off for the face
    std::shared_ptr<MTLStencilDescriptor> backFaceStencil;
};

class MTLRenderPipelineColorAttachmentDescriptor : public MTLObject
{
public:
    MTLPixelFormat pixelFormat = MTLPixelFormatInvalid;
    bool blendingEnabled = false;
    // Factors and operations are plain numbers here, not enum types, so the compiler does not
    // catch a factor stored in an operation field.
    uint32_t sourceRGBBlendFactor = 1, destinationRGBBlendFactor = 0, rgbBlendOperation = 0;
    uint32_t sourceAlphaBlendFactor = 1, destinationAlphaBlendFactor = 0, alphaBlendOperation = 0;
    // Four bits, one for each colour channel, all set: every channel is written.
    uint32_t writeMask = 0xf;
};

class MTLVertexAttributeDescriptor : public MTLObject
{
public:
    uint32_t format = 0; // 0: attribute unused
    uint32_t offset = 0;
    // Selects the entry of MTLVertexDescriptor::layouts, and the bound vertex buffer, that the
    // attribute is read from; offset counts within one stride of it.
    uint32_t bufferIndex = 0;
};

class MTLVertexBufferLayoutDescriptor : public MTLObject
{
public:
    uint32_t stride = 0;
    MTLVertexStepFunction stepFunction = MTLVertexStepFunctionPerVertex;
    // Matters for per-instance stepping: a rate of 2 moves on to the next element after every
    // second instance.
    uint32_t stepRate = 1;
};

class MTLVertexDescriptor : public MTLObject
{
public:
    // Size of the slot arrays, so valid indices are 0 to 30.
    enum { kMaxAttributes = 31, kMaxLayouts = 31 };
    MTLVertexDescriptor();
    std::vector<std::shared_ptr<MTLVertexAttributeDescriptor>> attributes;
    std::vector<std::shared_ptr<MTLVertexBufferLayoutDescriptor>> layouts;
    // Returns every attribute and layout to its defaults; the constructor uses it for the first
    // fill too.
    virtual void reset();
};

class MTLRenderPipelineDescriptor : public MTLObject
{
public:
    enum { kMaxColorAttachments = 8 };
    MTLRenderPipelineDescriptor();
    std::shared_ptr<MTLFunction> vertexFunction;
    // May stay null: the device checks the function's type only if one is set, whereas a missing
    // vertexFunction makes pipeline creation fail.
    std::shared_ptr<MTLFunction> fragmentFunction;
    std::shared_ptr<MTLVertexDescriptor> vertexDescriptor;
    std::vector<std::shared_ptr<MTLRenderPipelineColorAttachmentDescriptor>> colorAttachments;
    MTLPixelFormat depthAttachmentPixelFormat = MTLPixelFormatInvalid;
    MTLPixelFormat stencilAttachmentPixelFormat = MTLPixelFormatInvalid;
    // Must be a count the device supports; 0 passes that check as 1.
    uint32_t sampleCount = 1;
    bool alphaToCoverageEnabled = false;
    bool rasterizationEnabled = true;
    // Checked only if the vertex function has a patch type, and then it must lie in 1 to 16. The
    // default is the upper end of that range.
    uint32_t maxTessellationFactor = 16;
    MTLTessellationPartitionMode tessellationPartitionMode = MTLTessellationPartitionModePow2;
    bool tessellationFactorScaleEnabled = false;
    MTLTessellationFactorFormat tessellationFactorFormat = MTLTessellationFactorFormatHalf;
    MTLTessellationControlPointIndexType tessellationControlPointIndexType = MTLTessellationControlPointIndexTypeNone;
    MTLTessellationFactorStepFunction tessellationFactorStepFunction = MTLTessellationFactorStepFunctionConstant;
    MTLWinding tessellationOutputWindingOrder = MTLWindingClockwise;
};

class MTLAttributeDescriptor : public MTLObject
{
public:
    uint32_t format = 0;
    uint32_t offset = 0;
    uint32_t bufferIndex = 0;
};

class MTLBufferLayoutDescriptor : public MTLObject
{
public:
    uint32_t stride = 0;
    uint32_t stepFunction = 0;
    uint32_t stepRate = 1;
};

// The compute counterpart of MTLVertexDescriptor: it lays out the per-thread input of a kernel,
// with the index fields for input fetched through an index buffer.
class MTLStageInputOutputDescriptor : public MTLObject
{
public:
    enum { kMaxAttributes = 31, kMaxLayouts = 31 };
    MTLStageInputOutputDescriptor();
    std::vector<std::shared_ptr<MTLAttributeDescriptor>> attributes;
    std::vector<std::shared_ptr<MTLBufferLayoutDescriptor>> layouts;
    MTLIndexType indexType = MTLIndexTypeUInt16;
    uint32_t indexBufferIndex = 0;
};

class MTLComputePipelineDescriptor : public MTLObject
{
public:
    std::shared_ptr<MTLFunction> computeFunction;
    // Null for a kernel without stage input; the device passes the pointer on as it is.
    std::shared_ptr<MTLStageInputOutputDescriptor> stageInputDescriptor;
    bool threadGroupSizeIsMultipleOfThreadExecutionWidth = false;
};

// Shared part of the colour, depth and stencil attachments: the texture drawn to, the texture that
// multisampled results are resolved into, and what happens to the contents at the start and end of
// the pass.
class MTLRenderPassAttachmentDescriptor : public MTLObject
{
public:
    std::shared_ptr<MTLTexture> texture;
    uint32_t level = 0, slice = 0, depthPlane = 0;
    std::shared_ptr<MTLTexture> resolveTexture;
    uint32_t resolveLevel = 0, resolveSlice = 0, resolveDepthPlane = 0;
    // DontCare leaves the contents undefined, so a pass that needs the earlier image, a cleared
    // one or a stored result has to set these actions itself.
    MTLLoadAction loadAction = MTLLoadActionDontCare;
    MTLStoreAction storeAction = MTLStoreActionDontCare;
};

class MTLRenderPassColorAttachmentDescriptor : public MTLRenderPassAttachmentDescriptor
{
public:
    // Like clearDepth and clearStencil below, this takes effect only with a load action of clear.
    MTLClearColor clearColor;
};

class MTLRenderPassDepthAttachmentDescriptor : public MTLRenderPassAttachmentDescriptor
{
public:
    // 1.0 is the far end of the depth range, which suits a less-than depth test; a reversed depth
    // range needs 0.0.
    double clearDepth = 1.0;
};

class MTLRenderPassStencilAttachmentDescriptor : public MTLRenderPassAttachmentDescriptor
{
public:
    uint32_t clearStencil = 0;
};

class MTLRenderPassDescriptor : public MTLObject
{
public:
    enum { kMaxColorAttachments = 8 };
    MTLRenderPassDescriptor();
    // All 8 slots exist from construction on, so a slot is in use when its texture is set, not
    // when its pointer is non-null.
    std::vector<std::shared_ptr<MTLRenderPassColorAttachmentDescriptor>> colorAttachments;
    std::shared_ptr<MTLRenderPassDepthAttachmentDescriptor> depthAttachment;
    std::shared_ptr<MTLRenderPassStencilAttachmentDescriptor> stencilAttachment;
    uint32_t renderTargetArrayLength = 0;
};

class MTLSamplerDescriptor : public MTLObject
{
public:
    uint32_t minFilter = 0, magFilter = 0, mipFilter = 0;
    uint32_t sAddressMode = 0, tAddressMode = 0, rAddressMode = 0;
    uint32_t maxAnisotropy = 1;
    // The upper clamp is the largest finite float, so by default no mip level is cut off.
    float lodMinClamp = 0.0f, lodMaxClamp = 3.402823466e38f;
    MTLCompareFunction compareFunction = MTLCompareFunctionNever;
};

class MTLTextureDescriptor : public MTLObject
{
public:
    MTLTextureType textureType = MTLTextureType2D;
    MTLPixelFormat pixelFormat = MTLPixelFormatRGBA8Unorm;
    // A zero in one of these makes texture creation fail, and depth counts towards the longest mip
    // chain only for 3D textures.
    uint32_t width = 1, height = 1, depth = 1;
    uint32_t mipmapLevelCount = 1;
    // Has to agree with textureType: above 1 for the 2D multisample type and at most 1 for the
    // others.
    uint32_t sampleCount = 1;
    uint32_t arrayLength = 1;
    MTLResourceOptions resourceOptions = 0;
    MTLStorageMode storageMode = MTLStorageModeShared;
    // A bit mask; a memoryless texture needs the render target bit in it.
    uint32_t usage = MTLTextureUsageShaderRead;
};

class MTLHeapDescriptor : public MTLObject
{
public:
    // Has to be set, because the device refuses to make a heap of size 0.
    size_t size = 0;
    MTLStorageMode storageMode = MTLStorageModePrivate;
    uint32_t cpuCacheMode = 0;
};

class MTLCompileOptions : public MTLObject
{
public:
    // Passing no options at all to newLibraryWithSource also means fast math is on.
    bool fastMathEnabled = true;
    uint32_t languageVersion = 0;
    std::vector<std::pair<std::string, std::string>> preprocessorMacros;
};
