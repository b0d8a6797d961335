/*
 * Turns a PipeKey into a Metal render pipeline state. CreateRenderPipelineState looks up the key's
 * attachment formats in the device's table, fills a descriptor with formats, blend state,
 * functions and vertex layout, and hands it to gMetalDevice. Ordinary draws take their layout from
 * the key's vertex declaration, while tessellated draws take it from the attributes of the vertex
 * function itself, so that function has to be fetched before the layout is built. The tessellated
 * path also stores the strides it works out back in the vertex program.
 */
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalStateRecords.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"
#include "Runtime/Logging/LogAssert.h"

#include <algorithm>

namespace
{
// Engine blend operation and factor numbers to Metal's.
uint32_t MetalBlendOperation(uint8_t operation)
{
    // Both numberings agree, so the table mainly bounds the input: a number above 4 becomes 0,
    // Metal's add.
    static const uint8_t kOperations[5] = {0, 1, 2, 3, 4};
    return operation < 5 ? kOperations[operation] : 0;
}

// The two orders differ, so each factor goes through the table: engine 5 (SourceAlpha) becomes
// Metal 4 and engine 10 (OneMinusSourceAlpha) becomes Metal 5. A number above 10 becomes 0, the
// zero factor.
uint32_t MetalBlendFactor(uint8_t factor)
{
    // Zero, One, DestinationColor, SourceColor, OneMinusDestinationColor, SourceAlpha,
    // OneMinusSourceColor, DestinationAlpha, OneMinusDestinationAlpha, SourceAlphaSaturated,
    // OneMinusSourceAlpha.
    static const uint8_t kFactors[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    return factor < 11 ? kFactors[factor] : 0;
}

// True when the target plainly replaces the stored colour in all channels. The write mask is part
// of the test, so One/Zero factors with a partial mask do not count as opaque.
bool IsOpaque(const GfxBlendTargetState& target)
{
    return target.srcBlend == kBlendOne && target.srcBlendAlpha == kBlendOne && target.dstBlend == kBlendZero &&
           target.dstBlendAlpha == kBlendZero && target.blendOp == kBlendOpAdd && target.blendOpAlpha == kBlendOpAdd &&
           target.writeMask == kColorWriteAll;
}

void SetUpColorAttachments(MTLRenderPipelineDescriptor& descriptor, const MetalRenderTargetFormatSet& set,
                           const DeviceBlendState* blend)
{
    // The limit of 8 is the length of the set's colorFormats array.
    for (uint32_t i = 0; i < set.colorCount && i < 8; ++i)
    {
        std::shared_ptr<MTLRenderPipelineColorAttachmentDescriptor> color =
            NewMetalDescriptor<MTLRenderPipelineColorAttachmentDescriptor>(kMetalClassMTLRenderPipelineColorAttachmentDescriptor);
        if (!color)
            color = std::make_shared<MTLRenderPipelineColorAttachmentDescriptor>();
        const MTLPixelFormat format = set.colorFormats[i];
        color->pixelFormat = format;
        // A slot with format 0 has no attachment; it still gets a descriptor, but no blend state.
        if (format != 0 && blend != nullptr)
        {
            const GfxBlendState& state = blend->sourceState;
            // Without separate blending per target, the state of target 0 applies to every
            // attachment.
            const GfxBlendTargetState& target = state.targets[state.separateMRTBlend != 0 ? i : 0];
            // An opaque target needs nothing more: a Metal colour attachment starts with blending
            // off and all channels written.
            if (!IsOpaque(target))
            {
                if (IsMetalBlendablePixelFormat(format))
                {
                    color->blendingEnabled = true;
                    color->rgbBlendOperation = MetalBlendOperation(target.blendOp);
                    color->alphaBlendOperation = MetalBlendOperation(target.blendOpAlpha);
                    color->sourceRGBBlendFactor = MetalBlendFactor(target.srcBlend);
                    color->destinationRGBBlendFactor = MetalBlendFactor(target.dstBlend);
                    color->sourceAlphaBlendFactor = MetalBlendFactor(target.srcBlendAlpha);
                    color->destinationAlphaBlendFactor = MetalBlendFactor(target.dstBlendAlpha);
                    // Copied without translation, so the engine's mask bits have to be in Metal's
                    // order.
                    color->writeMask = target.writeMask;
                }
                else
                    PrintfConsole("Metal: Blending not supported for format %d\n", int(format));
            }
        }
        descriptor.colorAttachments[i] = color;
    }
}

// Attributes from the declaration's channels that the vertex program reads, streams after the
// program's own buffer slots.
void SetUpVertexDescriptor(MTLVertexDescriptor& vertex, const metal::PipeKey& key)
{
    // Streams are numbered from here: with a base of 2, stream 1 is read from buffer index 3.
    const uint32_t base = key.firstVertexBufferIndex;
    if (key.declaration == nullptr)
        return; // the stand-in's functions declare no vertex attributes of their own
    const VertexChannelsInfo& layout = key.declaration->GetLayout();
    const int32_t mask = key.vertexProgram->GetVertexChannelMask();
    const int32_t* inputs = key.vertexProgram->GetInputBindings();
    bool used[4] = {false, false, false, false};
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        // A mask of -1 lets every channel through; otherwise bit c must be set for channel c.
        if (mask != -1 && (mask & (1 << c)) == 0)
            continue;
        const ChannelInfo& channel = layout.channels[c];
        if (channel.dimension == 0)
            continue;
        const int32_t attribute = inputs[c];
        // Both checks guard array accesses: the attribute indexes the descriptor, and the stream
        // indexes used[4] here and streamStrides[4] below.
        if (attribute < 0 || size_t(attribute) >= vertex.attributes.size() || channel.stream >= 4)
            continue;
        if (base + channel.stream >= vertex.layouts.size())
            continue;
        MTLVertexAttributeDescriptor& out = *vertex.attributes[attribute];
        out.format = GetMetalVertexFormat(channel.format, channel.dimension & 0xF);
        out.offset = channel.offset;
        out.bufferIndex = base + channel.stream;
        used[channel.stream] = true;
    }
    for (uint32_t s = 0; s < 4; ++s)
    {
        // Only streams that feed at least one attribute get a layout. 0xFF is the unused mark, so
        // it can't serve as a real stride.
        if (!used[s] || key.streamStrides[s] == 0xFF)
            continue;
        MTLVertexBufferLayoutDescriptor& out = *vertex.layouts[base + s];
        const uint32_t stride = key.streamStrides[s];
        // A stride of 0 means one value shared by all vertices. Metal expresses that with the
        // constant step function, which requires a step rate of 0, and the layout still gets a
        // non-zero stride of 16. A stride of 24 stays 24, stepped per vertex at rate 1.
        out.stride = stride != 0 ? stride : 16;
        out.stepFunction = stride != 0 ? MTLVertexStepFunctionPerVertex : MTLVertexStepFunctionConstant;
        out.stepRate = stride != 0 ? 1 : 0;
    }
}
// Stage-input attributes of a post-tessellation vertex function: control-point data in buffer B,
// patch data in B + 1, each packed in walk order at offsets aligned to their size. The strides are
// what the compute pre-pass writes, so the program keeps them.
void SetUpPatchVertexDescriptor(MTLVertexDescriptor& vertex, const metal::PipeKey& key, const MTLFunction& function)
{
    const uint32_t base = key.firstVertexBufferIndex;
    // The largest sizes start at 1 so that the stride rounding below never divides by zero for a
    // group without attributes.
    uint32_t offsets[2] = {0, 0}, largest[2] = {1, 1};
    for (const MTLAttribute& attribute : function.stageInputAttributes())
    {
        // Group 0 is control-point data and group 1 is patch data; an attribute that is neither is
        // skipped and takes no space.
        const int group = attribute.patchControlPointData ? 0 : attribute.patchData ? 1 : -1;
        if (group < 0 || attribute.attributeIndex >= vertex.attributes.size() || base + 1 >= vertex.layouts.size())
            continue;
        uint32_t format = 0;
        const uint32_t size = GetMetalDataTypeSizeAndFormat(attribute.attributeType, &format);
        if (size == 0)
            continue;
        MTLVertexAttributeDescriptor& out = *vertex.attributes[attribute.attributeIndex];
        // Rounds the offset up to a multiple of the size. A 4-byte value followed by a 16-byte one
        // gives offsets 0 and (4 + 15) / 16 * 16 = 16, and the group then ends at 32. Changing the
        // order of the walk changes these offsets.
        offsets[group] = (offsets[group] + size - 1) / size * size;
        out.format = format;
        out.offset = offsets[group];
        out.bufferIndex = base + uint32_t(group);
        offsets[group] += size;
        largest[group] = std::max(largest[group], size);
    }
    uint32_t strides[2];
    for (int group = 0; group < 2; ++group)
    {
        // The stride is the group's end rounded up to its largest member, so the next element is
        // aligned too: a 16-byte value and then a 4-byte one end at 20 and give 32. An empty group
        // gives 0 and gets no layout.
        strides[group] = (offsets[group] + largest[group] - 1) / largest[group] * largest[group];
        if (strides[group] == 0 || base + group >= vertex.layouts.size())
            continue;
        MTLVertexBufferLayoutDescriptor& layout = *vertex.layouts[base + group];
        layout.stride = strides[group];
        layout.stepFunction = group == 0 ? MTLVertexStepFunctionPerPatchControlPoint : MTLVertexStepFunctionPerPatch;
        layout.stepRate = 1;
    }
    // Zero is passed on for an empty group.
    key.vertexProgram->SetPatchStrides(strides[0], strides[1]);
}
} // namespace

// Returns null when a program, the device or the format set is lacking, or when Metal refuses the
// descriptor; callers must handle null.
std::shared_ptr<MTLRenderPipelineState> CreateRenderPipelineState(const metal::PipeKey& key)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    if (key.vertexProgram == nullptr || key.fragmentProgram == nullptr || device == nullptr || !gMetalDevice)
        return nullptr;
    const std::vector<const MetalRenderTargetFormatSet*>& sets = device->GetRenderTargetFormatSets();
    if (key.formatSetIndex >= sets.size())
        return nullptr;
    const MetalRenderTargetFormatSet& set = *sets[key.formatSetIndex];

    std::shared_ptr<MTLRenderPipelineDescriptor> descriptor =
        NewMetalDescriptor<MTLRenderPipelineDescriptor>(kMetalClassMTLRenderPipelineDescriptor);
    if (!descriptor)
        return nullptr;
    descriptor->depthAttachmentPixelFormat = set.depthFormat;
    descriptor->stencilAttachmentPixelFormat = set.stencilFormat;
    // A set that was only zeroed has a sample count of 0, which is treated as 1. Alpha to coverage
    // below reads the corrected count and is on only from 2 samples up.
    descriptor->sampleCount = set.sampleCount != 0 ? set.sampleCount : 1;
    descriptor->alphaToCoverageEnabled =
        descriptor->sampleCount >= 2 && key.blendState != nullptr && key.blendState->sourceState.alphaToMask != 0;
    SetUpColorAttachments(*descriptor, set, key.blendState);

    // The remap in the key selects a variant of the fragment function only; the vertex function is
    // fetched with the identity remap.
    descriptor->vertexFunction = key.vertexProgram->GetFunction(kMetalIdentityRemap);
    descriptor->fragmentFunction = key.fragmentProgram->GetFunction(key.remap);
    if (!key.fragmentProgram->GetName().empty())
        descriptor->setLabel(key.fragmentProgram->GetName());

    std::shared_ptr<MTLVertexDescriptor> vertex = NewMetalDescriptor<MTLVertexDescriptor>(kMetalClassMTLVertexDescriptor);
    if (vertex)
    {
        // The patch layout reads the function's attributes, so without a vertex function the code
        // falls back to the declaration's layout.
        if (key.tessellation != 0 && descriptor->vertexFunction)
            SetUpPatchVertexDescriptor(*vertex, key, *descriptor->vertexFunction);
        else
            SetUpVertexDescriptor(*vertex, key);
        descriptor->vertexDescriptor = vertex;
    }
    if (key.tessellation != 0)
    {
        const GpuProgramMetal::Header& header = key.vertexProgram->GetHeader();
        // The mask keeps the value within 0 to 3, the range of Metal's four partition modes.
        descriptor->tessellationPartitionMode = MTLTessellationPartitionMode(header.partitionMode & 3);
        // Caps the factor at 16: a header value of 64 becomes 16, and 8 stays 8.
        descriptor->maxTessellationFactor = std::min(header.maxTessellationFactor, 16u);
        descriptor->tessellationFactorScaleEnabled = false;
        descriptor->tessellationFactorFormat = MTLTessellationFactorFormatHalf;
        descriptor->tessellationControlPointIndexType = MTLTessellationControlPointIndexTypeNone;
        descriptor->tessellationFactorStepFunction =
            MTLTessellationFactorStepFunction(key.vertexProgram->GetFactorStepFunction());
        descriptor->tessellationOutputWindingOrder = header.outputWinding != 0 ? MTLWindingCounterClockwise : MTLWindingClockwise;
    }

    std::string error;
    // On failure the error text is logged with the vertex program's name, and the null state is
    // returned.
    std::shared_ptr<MTLRenderPipelineState> state = gMetalDevice->newRenderPipelineStateWithDescriptor(*descriptor, &error);
    if (!state)
        PrintfConsole("Metal: Error creating pipeline state (%s): %s\n%s", key.vertexProgram->GetName().c_str(),
                      error.c_str(), "");
    return state;
}
