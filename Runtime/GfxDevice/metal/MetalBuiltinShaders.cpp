/*
 * Copies one texture into another by drawing a textured quad with a small shader compiled from
 * source at run time. Create has to run first: it makes the functions, buffers and vertex layout,
 * then a pipeline for the destination's pixel format, and keeps the destination. Blit draws a
 * source into that kept texture in a render pass of its own, ending any render encoder that is
 * open. BlitTextureID turns an ID into a texture and hands it to Blit. The quad's vertices and
 * indices come from the same buffer helper that is offered to other code.
 */
#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstring>

namespace
{
// The vertex function passes clip-space corners straight through, with xy as position and zw as
// texture coordinate, so no matrices or constant buffers are needed. The sampler is a constexpr in
// the source, which is why Blit binds a texture but no sampler state.
const char kBlitSource[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VertexIn { float4 position [[attribute(0)]]; };\n"
    "struct VertexOut { float4 position [[position]]; float2 uv; };\n"
    "vertex VertexOut vprog(VertexIn in [[stage_in]])\n"
    "{\n"
    "    VertexOut out;\n"
    "    out.position = float4(in.position.xy, 0.0, 1.0);\n"
    "    out.uv = in.position.zw;\n"
    "    return out;\n"
    "}\n"
    "constexpr sampler blitSampler(filter::linear, address::clamp_to_edge);\n"
    "fragment half4 fshader(VertexOut in [[stage_in]], texture2d<half> source [[texture(0)]])\n"
    "{\n"
    "    return source.sample(blitSampler, in.uv);\n"
    "}\n";

// Four corners as x, y, u, v. Clip space has y pointing up while texture rows run downwards, so
// the top left corner (-1, 1) pairs with (0, 0) and the bottom left (-1, -1) with (0, 1). Without
// that flip the copy would be upside down.
const float kQuad[16] = {-1, 1, 0, 0, -1, -1, 0, 1, 1, -1, 1, 1, 1, 1, 1, 0};
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
} // namespace

// Returns null when there is no device. Given bytes are copied into the new buffer, except for
// kind 1, which ignores them.
std::shared_ptr<MTLBuffer> CreateMetalBuffer(const void* bytes, size_t length, int kind)
{
    MTLDevice* device = GetMetalDevice();
    if (device == nullptr)
        return nullptr;
    const MTLResourceOptions options = kind == 2 ? MTLResourceOptions(1) : MTLResourceOptions(0);
    if (bytes != nullptr && kind != 1)
        return device->newBufferWithBytes(bytes, length, options);
    return device->newBufferWithLength(length, options);
}

MetalBuiltinShaders& GetBuiltinBlitShaders()
{
    static MetalBuiltinShaders gBuiltinBlitShaders;
    return gBuiltinBlitShaders;
}

bool MetalBuiltinShaders::Create(const std::shared_ptr<MTLTexture>& destination)
{
    // The vertex function doubles as the mark that setup is done. If compilation fails it stays
    // null, and the next call runs this block again.
    if (!m_VertexFunction)
    {
        std::shared_ptr<MTLLibrary> library = CompileMetalLibrary(kBlitSource, sizeof(kBlitSource) - 1, kMetalIdentityRemap);
        if (library)
        {
            m_VertexFunction = GetMetalFunction(*library, "vprog");
            m_FragmentFunction = GetMetalFunction(*library, "fshader");
        }
        m_VertexBuffer = CreateMetalBuffer(kQuad, sizeof(kQuad), 0);
        m_IndexBuffer = CreateMetalBuffer(kQuadIndices, sizeof(kQuadIndices), 0);
        m_VertexDescriptor = NewMetalDescriptor<MTLVertexDescriptor>(kMetalClassMTLVertexDescriptor);
        if (m_VertexDescriptor)
        {
            // One attribute of four floats takes 16 bytes, which is both the stride below and the
            // size of one kQuad vertex; the three have to change together.
            m_VertexDescriptor->attributes[0]->format = 31; // float4
            m_VertexDescriptor->attributes[0]->offset = 0;
            m_VertexDescriptor->attributes[0]->bufferIndex = 0;
            m_VertexDescriptor->layouts[0]->stride = 16;
            m_VertexDescriptor->layouts[0]->stepFunction = MTLVertexStepFunctionPerVertex;
            m_VertexDescriptor->layouts[0]->stepRate = 1;
        }
    }
    // With no destination the call only tells whether the shader is available; the kept
    // destination and pipeline are untouched.
    if (!m_VertexFunction || !destination)
        return bool(m_VertexFunction);
    // A Metal pipeline is tied to the pixel format of its attachment, not to one texture, so
    // another destination of the same format only replaces the kept pointer.
    if (m_Destination && m_Destination->pixelFormat() == destination->pixelFormat())
    {
        m_Destination = destination;
        return true;
    }
    std::shared_ptr<MTLRenderPipelineDescriptor> desc =
        NewMetalDescriptor<MTLRenderPipelineDescriptor>(kMetalClassMTLRenderPipelineDescriptor);
    if (desc)
    {
        desc->sampleCount = 1;
        desc->colorAttachments[0]->pixelFormat = destination->pixelFormat();
        desc->colorAttachments[0]->blendingEnabled = false;
        desc->vertexFunction = m_VertexFunction;
        desc->fragmentFunction = m_FragmentFunction;
        desc->vertexDescriptor = m_VertexDescriptor;
        desc->setLabel("Final Blit");
        std::string error;
        m_Pipeline = GetMetalDevice()->newRenderPipelineStateWithDescriptor(*desc, &error);
        if (!error.empty())
            PrintfConsole("Metal: Error creating pipeline state: %s\n%s\n", error.c_str(), "");
    }
    m_Destination = destination;
    return true;
}

void MetalBuiltinShaders::Blit(GfxDeviceMetalBase& device, const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice,
                               uint32_t sourceLevel, uint32_t destinationSlice, uint32_t destinationLevel, bool fitAspect)
{
    if (!source || !m_Destination || !m_Pipeline)
        return;
    std::shared_ptr<MTLTexture> input = source;
    // The shader takes a texture2d and samples it without a level, so anything else is read
    // through a 2D view of one level and one slice. For slice 3, level 2 the view covers levels
    // {2, 1} and slices {3, 1}. The copy is dropped when the device lacks texture views or the
    // type is not 2D, 2D array or cube.
    if (sourceSlice != 0 || sourceLevel != 0 || source->textureType() != MTLTextureType2D)
    {
        const MTLTextureType type = source->textureType();
        if (!GetGraphicsCapsMetal().metalTextureViews ||
            (type != MTLTextureType2D && type != MTLTextureType2DArray && type != MTLTextureTypeCube))
            return;
        input = source->newTextureViewWithPixelFormat(source->pixelFormat(), MTLTextureType2D, MTLRange{sourceLevel, 1},
                                                      MTLRange{sourceSlice, 1});
        if (!input)
            return;
    }
    // Metal allows one open encoder per command buffer, so the current pass must end before this
    // one begins. It is not reopened afterwards.
    MetalContext& context = device.GetContext();
    if (context.IsRenderEncoderOpen())
        context.EndRenderEncoder();
    GfxRectInt rect;
    bool letterbox = false;
    if (fitAspect)
    {
        const int32_t width = int32_t(m_Destination->width()), height = int32_t(m_Destination->height());
        rect = FitRectPreservingAspect(int32_t(source->width()), int32_t(source->height()), width, height);
        // A 200x100 source in a 100x100 target gets a 100x50 rect; the height differs, so there
        // are bars to clear.
        letterbox = rect.width != width || rect.height != height;
    }
    std::shared_ptr<MTLRenderPassDescriptor> pass = NewMetalDescriptor<MTLRenderPassDescriptor>(kMetalClassMTLRenderPassDescriptor);
    std::shared_ptr<MTLRenderPassColorAttachmentDescriptor> color =
        NewMetalDescriptor<MTLRenderPassColorAttachmentDescriptor>(kMetalClassMTLRenderPassColorAttachmentDescriptor);
    if (!pass || !color)
        return;
    color->texture = m_Destination;
    color->slice = destinationSlice;
    color->level = destinationLevel;
    // Without bars the quad covers the whole target, so loading the old contents would be wasted
    // work.
    color->loadAction = letterbox ? MTLLoadActionClear : MTLLoadActionDontCare;
    color->clearColor = MTLClearColor{0, 0, 0, 1};
    color->storeAction = MTLStoreActionStore;
    pass->colorAttachments[0] = color;
    // The blit pass has colour alone.
    pass->depthAttachment.reset();
    pass->stencilAttachment.reset();
    // Only attachment 0 counts for this pass.
    RenderTargetsDesc& targets = context.activeTargets;
    const uint32_t savedCount = targets.colorCount;
    targets.colorCount = 1;
    context.BeginRenderEncoder(pass);
    targets.colorCount = savedCount;
    // A new encoder starts with no bindings, so whatever the device remembers as bound no longer
    // holds.
    device.InvalidateState();
    if (MTLRenderCommandEncoder* encoder = context.GetRenderEncoder())
    {
        // The default viewport of a new encoder already spans the attachment; only a letterboxed
        // copy has to narrow it.
        if (letterbox)
            encoder->setViewport(MakeMetalViewport(rect));
        encoder->setRenderPipelineState(m_Pipeline);
        encoder->setCullMode(MTLCullModeNone);
        encoder->setVertexBuffer(m_VertexBuffer, 0, 0);
        encoder->setFragmentTexture(input, 0);
        encoder->drawIndexedPrimitives(MTLPrimitiveTypeTriangle, 6, MTLIndexTypeUInt16, m_IndexBuffer, 0);
    }
    context.EndRenderEncoder();
}

void MetalBuiltinShaders::BlitTextureID(GfxDeviceMetalBase& device, uint32_t textureID, bool fitAspect)
{
    const MetalTextureEntry* entry = MetalTextureMap::Lookup(textureID, "GetResource");
    if (entry == nullptr)
        return;
    Blit(device, entry->secondTexture ? entry->secondTexture : entry->texture, 0, 0, 0, 0, fitAspect);
}

// Assigning a fresh object drops the shared references, the destination's included. The next
// Create compiles and builds everything again.
void MetalBuiltinShaders::Release()
{
    *this = MetalBuiltinShaders();
}

const char* GetVuruzVersionUnderscoreRevision()
{
    return "10.42.113f1_4c7a02e9b6d3";
}
