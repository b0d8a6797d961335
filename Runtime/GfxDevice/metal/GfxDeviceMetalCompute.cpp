/*
 * Turns compute blobs into programs and dispatches them. CreateComputeProgram splits a blob into
 * source and threadgroup size, compiles the source and gets its pipeline from
 * GetComputePipelineState, which caches by function and stage input. SetActiveComputeProgram opens
 * the encoder for a dispatch to record into, and both dispatch methods end it once they have a
 * program, so activation belongs before each dispatch. DestroyComputeProgram also drops the cached
 * pipeline.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/ComputeProgramMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstring>

namespace
{
const uint32_t kComputeFeature = 0x4000;
// Three 32-bit values: the size of the blob's trailer and also of the group counts in an indirect
// arguments buffer.
const uint32_t kThreadGroupBytes = 12;

// Assembles a little-endian value byte by byte, so the address needs no alignment: 08 00 00 00
// reads as 8.
uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
} // namespace

// The threadgroup size sits in the last 12 bytes, after the source. In a 1000-byte blob the source
// takes 988 bytes and the three sizes are read at 988, 992 and 996. On failure the outputs are
// left unwritten, so callers must check the result.
bool ParseComputeProgramBlob(const uint8_t* code, size_t size, size_t& sourceLength, uint32_t threadGroupSize[3])
{
    if (code == nullptr || size < kThreadGroupBytes)
        return false;
    sourceLength = size - kThreadGroupBytes;
    for (int i = 0; i < 3; ++i)
        threadGroupSize[i] = ReadU32(code + sourceLength + 4 * i);
    return true;
}

void GfxDeviceMetalBase::SetActiveComputeProgram(void* program)
{
    if (program == nullptr)
        return;
    // The order matters: a command buffer can have only one encoder open, so the render pass and
    // any earlier compute encoder end first, and a command buffer must exist before the new
    // encoder begins.
    EndCurrentRenderPass(1);
    m_Context.EndComputeEncoder();
    m_Context.EnsureCommandBuffer();
    m_Context.BeginComputeEncoder();
    // A new Metal encoder inherits no bindings, so the cached state, including the last pipeline
    // below, no longer describes what is set.
    InvalidateState();
    m_CurrentComputeProgram = program;
    m_LastComputePipeline = nullptr;
}

namespace
{
// The stage input of a patch kernel: the vertex channels it reads at their kernel attribute indices,
// the streams' layouts stepping with the thread position (through the index buffer when there is one).
std::shared_ptr<MTLStageInputOutputDescriptor> MakeStageInput(const ComputePipelineKey& key)
{
    std::shared_ptr<MTLStageInputOutputDescriptor> stageIn =
        NewMetalDescriptor<MTLStageInputOutputDescriptor>(kMetalClassMTLStageInputOutputDescriptor);
    if (!stageIn)
        return nullptr;
    bool used[5] = {false, false, false, false, false};
    const uint32_t mask = uint32_t(key.stageInput->GetVertexChannelMask());
    const int32_t* attributes = key.stageInput->GetInputBindings();
    // The loop ends once the channel's bit exceeds the mask. Mask 0x5 visits channels 0, 1 and 2
    // and stops at 3, since 8 is greater than 5.
    for (int32_t c = 0; c < kShaderChannelCount && (1u << c) <= mask; ++c)
    {
        if ((mask & (1u << c)) == 0 || key.vertexChannels == nullptr)
            continue;
        const ChannelInfo& channel = key.vertexChannels->GetLayout().channels[c];
        const int32_t index = attributes[c];
        // A channel without a valid attribute index, on a stream above 3 or beyond the layout
        // table is left out, and it does not mark its stream as used.
        if (index < 0 || size_t(index) >= stageIn->attributes.size() || channel.stream >= 4 ||
            key.bufferBaseSlot + channel.stream >= stageIn->layouts.size())
            continue;
        MTLAttributeDescriptor& attribute = *stageIn->attributes[index];
        attribute.format = GetMetalVertexFormat(channel.format, channel.dimension & 0xF);
        attribute.offset = channel.offset;
        // Streams take consecutive buffer slots from the base: with base 5, stream 2 is read from
        // slot 7. The layouts below use the same sum.
        attribute.bufferIndex = key.bufferBaseSlot + channel.stream;
        used[channel.stream] = true;
    }
    for (uint32_t stream = 0; stream < 4; ++stream)
    {
        const uint32_t stride = key.streamStrides[stream];
        // A stride of 255 or a stream that no accepted channel reads gets no layout.
        if (stride == 255 || !used[stream])
            continue;
        MTLBufferLayoutDescriptor& layout = *stageIn->layouts[key.bufferBaseSlot + stream];
        // A stride of 0 means one value for all threads. Metal wants a step rate of 0 with the
        // constant step function, and the layout gets a stride of 16 in place of zero.
        layout.stride = stride != 0 ? stride : 16;
        layout.stepFunction = stride == 0 ? MTLStepFunctionConstant
                              : key.indexType != 0 ? MTLStepFunctionThreadPositionInGridXIndexed
                                                   : MTLStepFunctionThreadPositionInGridX;
        layout.stepRate = stride != 0 ? 1 : 0;
    }
    if (key.indexType != 0)
    {
        // indexType holds the index size in bytes: 4 selects 32-bit indices and any other non-zero
        // value 16-bit ones.
        stageIn->indexType = key.indexType == 4 ? MTLIndexTypeUInt32 : MTLIndexTypeUInt16;
        // The index buffer takes the slot just before the vertex streams, so an indexed kernel
        // needs a base slot of at least 1.
        stageIn->indexBufferIndex = key.bufferBaseSlot - 1u;
    }
    return stageIn;
}
} // namespace

// Returns the cached pipeline for the key, or builds and stores it. The key holds only a raw
// function pointer, so it must match the function passed along.
std::shared_ptr<MTLComputePipelineState> GfxDeviceMetal::GetComputePipelineState(const ComputePipelineKey& key,
                                                                                  const std::shared_ptr<MTLFunction>& function)
{
    if (!function || key.function != function.get())
        return nullptr;
    auto found = m_ComputePipelines.find(key);
    if (found != m_ComputePipelines.end())
        return found->second.second;
    std::string error;
    std::shared_ptr<MTLComputePipelineState> pipeline;
    MTLDevice* device = GetMetalDevice();
    std::shared_ptr<MTLComputePipelineDescriptor> descriptor =
        NewMetalDescriptor<MTLComputePipelineDescriptor>(kMetalClassMTLComputePipelineDescriptor);
    // Only the descriptor route can carry a stage input. The fallback builds the pipeline from the
    // function alone.
    if (device != nullptr && descriptor && GetGraphicsCapsMetal().metalComputePipelineDescriptor)
    {
        descriptor->computeFunction = function;
        if (GetGraphicsCapsMetal().metalFunctionLabels && !function->label().empty())
            descriptor->setLabel(function->label());
        if (key.stageInput != nullptr)
            descriptor->stageInputDescriptor = MakeStageInput(key);
        pipeline = device->newComputePipelineStateWithDescriptor(*descriptor, &error);
    }
    else if (device != nullptr)
        pipeline = device->newComputePipelineStateWithFunction(function, &error);
    if (!error.empty())
        PrintfConsole("%s", ("Metal: Error creating compute pipeline state: " + error + "\n\n").c_str());
    // The function is stored beside its pipeline to keep it alive; otherwise its address could be
    // reused and a new function would match an old key. A null pipeline is stored too, so a failed
    // key is not built again.
    m_ComputePipelines[key] = std::make_pair(function, pipeline);
    return pipeline;
}

void GfxDeviceMetal::CreateComputeProgram(ComputeProgramHandle& outProgram, const char* name, const uint8_t* code,
                                          uint32_t codeSize)
{
    // The handle stays null until the very end, so each early return leaves the caller with no
    // program.
    outProgram.object = nullptr;
    if ((GetGraphicsCapsMetal().featureFlags & kComputeFeature) == 0)
        return;
    size_t sourceLength = 0;
    uint32_t threadGroupSize[3];
    if (!ParseComputeProgramBlob(code, codeSize, sourceLength, threadGroupSize))
        return;
    std::shared_ptr<MTLLibrary> library =
        CompileMetalLibrary(reinterpret_cast<const char*>(code), sourceLength, kMetalIdentityRemap);
    if (!library)
    {
        PrintfConsole("Metal: Failed to create compute library\n");
        return;
    }
    // The entry point is looked up by this fixed name, which the kernel source must use.
    std::shared_ptr<MTLFunction> function = library->newFunctionWithName("computeMain");
    if (!function)
    {
        PrintfConsole("Metal: Failed to get shader entry point\n");
        return;
    }
    if (name != nullptr && GetGraphicsCapsMetal().metalFunctionLabels)
        function->setLabel(name);
    ComputePipelineKey key;
    key.function = function.get();
    std::shared_ptr<MTLComputePipelineState> pipeline = GetComputePipelineState(key, function);
    if (!pipeline)
        return;
    ComputeProgramMetal* program = new ComputeProgramMetal;
    program->pipeline = pipeline;
    for (int i = 0; i < 3; ++i)
        program->threadGroupSize[i] = threadGroupSize[i];
    // Multiplied in 64 bits: 1024 x 1024 x 4096 is 2^32, which would wrap to 0 in 32 bits and pass
    // the check below.
    const uint64_t threads =
        uint64_t(program->threadGroupSize[0]) * program->threadGroupSize[1] * program->threadGroupSize[2];
    const uint32_t max = pipeline->maxTotalThreadsPerThreadgroup();
    // Exceeding the limit is only reported; the program is still handed out.
    if (max < threads)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "Metal: Compute shader (%s) has %d threads in a threadgroup which is more than the supported max of "
                      "%d in this device\n",
                      name != nullptr ? name : "", int(threads), int(max));
        PrintfConsole("%s", text);
    }
    outProgram.object = program;
}

void GfxDeviceMetal::DestroyComputeProgram(ComputeProgramHandle& handle)
{
    ComputeProgramMetal* program = static_cast<ComputeProgramMetal*>(handle.object);
    if (program == nullptr)
        return;
    for (auto it = m_ComputePipelines.begin(); it != m_ComputePipelines.end();)
        it = it->second.second == program->pipeline ? m_ComputePipelines.erase(it) : std::next(it);
    // Cleared before the delete so that the device does not hold a dangling pointer.
    if (m_CurrentComputeProgram == program)
        m_CurrentComputeProgram = nullptr;
    delete program;
    handle.object = nullptr;
}

void GfxDeviceMetal::DispatchComputeProgram(ComputeProgramHandle handle, int32_t x, int32_t y, int32_t z)
{
    ComputeProgramMetal* program = static_cast<ComputeProgramMetal*>(handle.object);
    if (program == nullptr)
        return;
    if (MTLComputeCommandEncoder* encoder = m_Context.GetComputeEncoder())
    {
        encoder->setComputePipelineState(program->pipeline);
        // The arguments count threadgroups, not threads: 8 x 8 x 1 groups of 8 x 8 x 1 threads run
        // 64 x 64 threads.
        encoder->dispatchThreadgroups(MTLSize{uint32_t(x), uint32_t(y), uint32_t(z)},
                                      MTLSize{program->threadGroupSize[0], program->threadGroupSize[1],
                                              program->threadGroupSize[2]});
    }
    m_Context.EndComputeEncoder();
}

void GfxDeviceMetal::DispatchComputeProgramIndirect(ComputeProgramHandle handle, GfxBuffer* argumentsBuffer,
                                                    uint32_t argumentsOffset)
{
    ComputeProgramMetal* program = static_cast<ComputeProgramMetal*>(handle.object);
    if (program == nullptr)
        return;
    BufferMetal* buffer = static_cast<BufferMetal*>(argumentsBuffer);
    const MTLSize threads{program->threadGroupSize[0], program->threadGroupSize[1], program->threadGroupSize[2]};
    // Three group counts must lie inside the buffer's data (after any counter header), whichever side reads them.
    const uint64_t held = buffer != nullptr && buffer->memory.size > buffer->counterHeaderSize
                              ? uint64_t(buffer->memory.size) - buffer->counterHeaderSize
                              : 0;
    // With a 28-byte region and a 4-byte header 24 bytes are held, so offset 12 is the last one
    // accepted. A range that does not fit dispatches nothing, but the encoder is still ended.
    if (buffer != nullptr && buffer->memory.buffer && uint64_t(argumentsOffset) + kThreadGroupBytes <= held)
    {
        // Counted from the start of the Metal buffer, not of the region, which suits both the GPU
        // call and the contents pointer.
        const uint64_t start = uint64_t(buffer->memory.offset) + buffer->counterHeaderSize + argumentsOffset;
        buffer->memory.frame = gMetalFrameCounter.load(std::memory_order_relaxed);
        // With indirect support the GPU fetches the counts when the dispatch runs; otherwise the
        // CPU reads them now and records an ordinary dispatch.
        if (GetGraphicsCapsMetal().metalIndirectDraw)
        {
            if (MTLComputeCommandEncoder* encoder = m_Context.GetComputeEncoder())
            {
                encoder->setComputePipelineState(program->pipeline);
                encoder->dispatchThreadgroupsWithIndirectBuffer(buffer->memory.buffer, start,
                                                                threads);
            }
        }
        else if (buffer->memory.contents != nullptr)
        {
            const uint8_t* arguments = buffer->memory.contents + start;
            const uint32_t x = ReadU32(arguments), y = ReadU32(arguments + 4), z = ReadU32(arguments + 8);
            // Three zero counts mean no work, so nothing is recorded.
            if ((x | y | z) != 0)
                if (MTLComputeCommandEncoder* encoder = m_Context.GetComputeEncoder())
                {
                    encoder->setComputePipelineState(program->pipeline);
                    encoder->dispatchThreadgroups(MTLSize{x, y, z}, threads);
                }
        }
    }
    m_Context.EndComputeEncoder();
}
