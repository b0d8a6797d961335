/*
 * Turns draw requests into Metal encoder calls around two shared tables: the constant buffer store
 * and the per-stage buffer bindings. Setting shaders registers their constant buffers in the store
 * and unpacks parameter blocks into it, while binding a buffer records the wanted slot and widens
 * a dirty range that BindConstantBuffers later sends to the encoder. A draw passes PrepareDraw,
 * which picks the pipeline and has BeforeDrawCall write the matrices, then writes its draw info,
 * flushes the bindings and issues. For stereo, the stereo block calls back into StereoDrawBuffers,
 * and null and indirect draws hand a callback to DrawForEachEye.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bytes per element for the three groups GroupOf returns; three elements of group 1 take 48 bytes
// in a parameter block.
const uint32_t kElementSizes[3] = {4u, 16u, 64u};

// Topologies without a case of their own, kPrimitiveTriangles among them, become triangle lists.
MTLPrimitiveType MetalPrimitive(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip: return MTLPrimitiveTypeTriangleStrip;
    case kPrimitiveLines: return MTLPrimitiveTypeLine;
    case kPrimitiveLineStrip: return MTLPrimitiveTypeLineStrip;
    case kPrimitivePoints: return MTLPrimitiveTypePoint;
    default: return MTLPrimitiveTypeTriangle;
    }
}

// Feeds the statistics alone. The strip cases test for short input because the count is unsigned:
// a triangle strip of 5 gives 3 primitives, but one of 1 would wrap to a huge number without the
// test. A quad counts as two triangles, so 8 elements give 4.
uint32_t PrimitiveCount(GfxPrimitiveType topology, uint32_t n)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return n / 3;
    case kPrimitiveTriangleStrip: return n < 2 ? 0 : n - 2;
    case kPrimitiveQuads: return n / 4 * 2;
    case kPrimitiveLines: return n / 2;
    case kPrimitiveLineStrip: return n == 0 ? 0 : n - 1;
    case kPrimitivePoints: return n;
    default: return 0;
    }
}

// Relies on values being ordered by group, with counts holding the lengths of the first two. With
// counts of 3 and 2, indices 0 to 2 are group 0, 3 and 4 are group 1, and anything from 5 on is
// group 2.
int32_t GroupOf(size_t i, const uint32_t* counts)
{
    if (i < counts[0])
        return 0;
    // Widened before adding, so that two large counts cannot wrap in 32 bits.
    return i < size_t(counts[0]) + counts[1] ? 1 : 2;
}

// Copies the bytes instead of casting the pointer, so the word may lie at any alignment.
uint32_t ReadWord(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Steps over one value section; with a store entry, writes its values there.
const uint8_t* ApplyValueSection(const uint8_t* p, const dynamic_array<GpuProgramParameters::ValueParam>& values,
                                 const uint32_t* counts, MetalConstantBufferStore* store, int32_t entry)
{
    // A section is a run of entries, a header word followed by the packed data, closed by a lone
    // end word. There is no total length, so the walk itself is what finds the next section.
    for (;;)
    {
        const uint32_t header = ReadWord(p);
        p += 4;
        if (header == kShaderParamsEndOfValues)
            return p;
        // The low half is the index of the value, the high half its element count. A header of
        // 0x00020005 means two elements starting at index 5; if that index is in group 1, 32 bytes
        // of data follow.
        const uint32_t index = header & 0xFFFF, count = header >> 16;
        const uint32_t length = count * kElementSizes[GroupOf(index, counts)];
        // A value without a destination is not written, yet its bytes are still stepped over
        // below; otherwise the next header would be read from the middle of this value's data.
        if (store != nullptr && entry >= 0 && index < values.size() && values[index].index >= 0)
            store->Write(entry, uint32_t(values[index].index), p, length);
        p += length;
    }
}

// An unchecked downcast: the buffer must have been created by this device. Null stays null, and
// callers test for that.
BufferMetal* AsBufferMetal(GfxBuffer* buffer)
{
    return static_cast<BufferMetal*>(buffer);
}

// Where the data begins inside the Metal buffer: past the allocation's offset and the counter
// header in front of the data. An allocation at 256 with a 16-byte header gives 272.
uint64_t BufferBindOffset(const BufferMetal& buffer)
{
    return uint64_t(buffer.counterHeaderSize) + buffer.memory.offset;
}

// Context of a null draw, living on the stack of DrawNull. IssueNullDraw receives it through a
// const pointer, which is why the flag it updates is mutable.
struct NullDrawCall
{
    GfxPrimitiveType topology;
    BufferMetal* indices;
    uint32_t count, instances, firstIndex;
    mutable bool counted; // the batch counts once, whatever the eyes
};
} // namespace

// One draw without vertex input, as stereo repeats it: a draw call for each eye, one batch in all.
void GfxDeviceMetalBase::IssueNullDraw(GfxDeviceMetalBase& device, const void* context)
{
    const NullDrawCall& call = *static_cast<const NullDrawCall*>(context);
    MTLRenderCommandEncoder* encoder =
        device.m_Context.IsRenderEncoderOpen() ? device.m_Context.GetRenderEncoder() : nullptr;
    // Leaves the counted flag alone, so a skipped eye does not use up the batch.
    if (encoder == nullptr)
        return;
    if (call.indices != nullptr)
    {
        // A stride of 4 means 32-bit indices, anything else 16-bit. The first index is turned into
        // a byte offset with this size: index 6 of a 16-bit buffer starts 12 bytes in.
        const uint32_t indexSize = call.indices->GetDesc().stride == 4 ? 4 : 2;
        encoder->drawIndexedPrimitives(MetalPrimitive(call.topology), call.count,
                                       indexSize == 4 ? MTLIndexTypeUInt32 : MTLIndexTypeUInt16, call.indices->memory.buffer,
                                       size_t(BufferBindOffset(*call.indices) + uint64_t(indexSize) * call.firstIndex),
                                       call.instances);
    }
    else
        encoder->drawPrimitives(MetalPrimitive(call.topology), 0, call.count, call.instances);
    // Without a vertex range the element count also stands for the vertices. The first eye passes
    // true for the batch, the second false.
    device.CountDraw(call.topology, call.count, call.instances, call.count, !call.counted);
    call.counted = true;
}

// Adapts DrawIndirect to the callback form of DrawForEachEye. The context and the words it points
// to belong to the calling draw's stack frame, so it must run before that draw returns.
void GfxDeviceMetalBase::IssueIndirectDraw(GfxDeviceMetalBase& device, const void* context)
{
    const IndirectDrawCall& call = *static_cast<const IndirectDrawCall*>(context);
    device.DrawIndirect(call.indexBuffer, call.topology, *call.arguments, call.argumentsOffset, call.words);
}

// Programs and their values

void MetalContext::SetShaders(GfxDeviceMetalBase& device, GpuProgram* const* stagePrograms,
                              const GpuProgramParameters* const* stageParameters, const uint8_t* const* parameterData)
{
    // The passes below depend on their order: programs first, then the constant buffers of both
    // stages, then the matrix slots, which look those entries up, and last the parameter blocks,
    // which write into them.
    constantBuffers.BeginComputeSet();
    // The matrix pass only adds bits to the stage masks, so a bit left from the previous shaders
    // would make BeforeDrawCall write through an outdated entry and offset.
    for (BuiltinMatrixGroup& group : builtinMatrices)
        group = BuiltinMatrixGroup();
    for (int stage = 0; stage < 6; ++stage)
    {
        // A program of another class becomes null here, and its parameters with it. Non-null
        // parameters therefore imply a non-null program, which lets the later passes test the
        // parameters alone before using the program.
        programs[stage] = stagePrograms != nullptr ? dynamic_cast<GpuProgramMetal*>(stagePrograms[stage]) : nullptr;
        parameters[stage] = programs[stage] != nullptr && stageParameters != nullptr ? stageParameters[stage] : nullptr;
    }
    for (int stage = kShaderVertex; stage <= kShaderFragment; ++stage)
    {
        const GpuProgramParameters* params = parameters[stage];
        if (params == nullptr)
            continue;
        // Becomes one past the highest buffer slot the stage uses. Constant buffers at 0 and 2 and
        // a buffer parameter at 4 give 5, and PrepareDraw then places the first vertex stream at
        // slot 5, clear of the shader's own buffers.
        int32_t slots = 0;
        for (const GpuProgramParameters::ConstantBufferParam& buffer : params->GetConstantBuffers())
        {
            constantBuffers.AddEntry(MetalConstantBufferStore::MakeKey(buffer.name, uint32_t(buffer.size)),
                                     uint32_t(buffer.size), buffer.kind == GpuProgramParameters::kConstantBufferInstancing ? 1 : 0,
                                     stage, buffer.bindIndex);
            slots = std::max(slots, buffer.bindIndex + 1);
        }
        for (const GpuProgramParameters::BufferParam& buffer : params->GetBufferParams())
            slots = std::max(slots, buffer.index + 1);
        // Capped at the size of the binding table, beyond which SetConstantBufferForStage ignores
        // slots.
        programs[stage]->SetBufferSlotCount(uint16_t(std::min(slots, int32_t(GfxDeviceMetalBase::kBufferSlots))));
    }
    for (int stage = kShaderVertex; stage <= kShaderFragment; ++stage)
    {
        const GpuProgramParameters* params = parameters[stage];
        if (params == nullptr)
            continue;
        for (int kind = 0; kind < GpuProgramParameters::kBuiltinMatrixCount; ++kind)
        {
            const GpuProgramParameters::BuiltinMatrixSlot& slot = params->GetBuiltinMatrixSlot(kind);
            const int32_t entry = constantBuffers.FindEntry(slot.constantBufferKey);
            // Either the shader does not use this matrix or its constant buffer was not
            // registered; the stage's bit stays clear and BeforeDrawCall skips it.
            if (slot.index < 0 || entry < 0)
                continue;
            builtinMatrices[kind].stageMask |= uint8_t(1 << stage);
            // A byte offset inside the constant buffer, kept per stage because the two shaders may
            // place the same matrix differently.
            builtinMatrices[kind].offset[stage] = uint32_t(slot.index);
            builtinMatrices[kind].entry[stage] = entry;
        }
    }
    for (int stage = kShaderVertex; stage <= kShaderFragment; ++stage)
        if (parameters[stage] != nullptr && parameterData != nullptr && parameterData[stage] != nullptr)
            programs[stage]->ApplyParameterBlock(device, *parameters[stage], parameterData[stage]);
}

// Unpacks one block in a fixed order: loose values, one value section per constant buffer,
// textures, buffers, samplers. The sections carry no sizes, so each step must hand on the exact
// position where the next begins, and the order here must match the one the block was written in.
void GpuProgramMetal::ApplyParameterBlock(GfxDeviceMetalBase& device, const GpuProgramParameters& parameters,
                                          const uint8_t* block)
{
    if (block == nullptr)
        return;
    MetalConstantBufferStore& store = device.GetConstantBufferStore();
    const ShaderType stage = m_Stage == 1 ? kShaderVertex : kShaderFragment;
    // Loose values have no home on Metal: every value lives in a constant buffer.
    const uint8_t* p = ApplyValueSection(block, parameters.GetValueParams(), parameters.GetGroupCounts(), nullptr, -1);
    // Sections follow the order of the constant buffer list. A buffer the store does not know
    // yields a negative entry, and its section is read past without being written.
    for (const GpuProgramParameters::ConstantBufferParam& buffer : parameters.GetConstantBuffers())
        p = ApplyValueSection(p, buffer.values, buffer.groupCounts, &store,
                              store.FindEntry(MetalConstantBufferStore::MakeKey(buffer.name, uint32_t(buffer.size))));
    p = ApplyTextureBindings(p, device, stage);
    const dynamic_array<GpuProgramParameters::BufferParam>& buffers = parameters.GetBufferParams();
    for (;;)
    {
        // Pairs of parameter index and buffer handle, closed by a single end word that has no
        // handle after it.
        const uint32_t index = ReadWord(p);
        p += 4;
        if (index == kShaderParamsEndOfBuffers)
            break;
        // Read before the index is checked, so an unknown index still consumes its whole pair.
        const uint32_t handle = ReadWord(p);
        p += 4;
        // The index from the block selects the parameter; the Metal slot is that parameter's own
        // index, which can differ.
        if (index < buffers.size())
            device.BindBufferById(handle, buffers[index].index, stage, false);
    }
    ApplySamplerBindings(p, device, stage);
}

// The pass is opened first because applying a parameter block can reach the encoder at once:
// SetConstantBufferForStage flushes when nothing but an offset changed.
void GfxDeviceMetalBase::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                              const uint8_t* const* parameterData)
{
    EnsureRenderPass();
    m_Context.SetShaders(*this, programs, parameters, parameterData);
}

// Changes values without changing programs. The sheet is first written as a parameter block and
// then takes the same path as the blocks given to SetShaders, so both follow one set of binding
// rules.
void GfxDeviceMetalBase::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    EnsureRenderPass();
    for (int stage = kShaderVertex; stage <= kShaderFragment; ++stage)
    {
        GpuProgramMetal* program = m_Context.programs[stage];
        const GpuProgramParameters* params = m_Context.parameters[stage];
        if (program == nullptr || params == nullptr)
            continue;
        // Rebuilt for each stage, since the block's layout follows that stage's own parameter
        // list.
        m_ParamsScratch.clear();
        WriteShaderParamsBlock(*params, &properties, m_ParamsScratch);
        // An empty block has no end words, so reading it would run past its storage.
        if (!m_ParamsScratch.empty())
            program->ApplyParameterBlock(*this, *params, m_ParamsScratch.data());
    }
}

// Hull and domain are answered from the vertex program, which carries the tessellation on Metal;
// their own program slots are not consulted. Other values are range-checked before they index the
// array.
bool GfxDeviceMetalBase::IsShaderActive(ShaderType stage)
{
    if (stage == kShaderHull || stage == kShaderDomain)
        return m_Context.programs[kShaderVertex] != nullptr && m_Context.programs[kShaderVertex]->HasTessellation();
    return stage >= 0 && stage < kShaderTypeCount && m_Context.programs[stage] != nullptr;
}

// The current slots are cleared before the delete, since PrepareDraw and IsShaderActive would
// otherwise follow a dangling pointer. The parameters go too, keeping the rule that parameters
// imply a program. Null matches no slot, and deleting it does nothing.
void GfxDeviceMetalBase::DestroyGpuProgram(GpuProgram* program)
{
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        if (m_Context.programs[stage] != nullptr && static_cast<GpuProgram*>(m_Context.programs[stage]) == program)
        {
            m_Context.programs[stage] = nullptr;
            m_Context.parameters[stage] = nullptr;
        }
    delete program;
}

// The size is part of the lookup key, so an update must cover the whole buffer: 128 bytes sent to
// a buffer registered with 256 find no entry and are dropped.
void GfxDeviceMetalBase::UpdateConstantBuffer(int32_t bufferID, const void* data, uint32_t size)
{
    if (data == nullptr)
        return;
    MetalConstantBufferStore& store = m_Context.constantBuffers;
    const int32_t entry = store.FindEntry(MetalConstantBufferStore::MakeKey(bufferID, size));
    if (entry >= 0)
        store.Write(entry, 0, data, size);
}

// The upper 32 bits of a key hold the size, so a new key of 0x0000010000000007 resizes the entry
// found under the old key to 256 bytes.
void GfxDeviceMetalBase::ResizeConstantBuffers(const uint64_t* oldKeys, const uint64_t* newKeys, int32_t count,
                                               int32_t)
{
    MetalConstantBufferStore& store = m_Context.constantBuffers;
    for (int32_t i = 0; i < count; ++i)
        store.ResizeEntry(oldKeys[i], uint32_t(newKeys[i] >> 32));
}

// Buffer bindings

void GfxDeviceMetalBase::SetConstantBufferForStage(int32_t stage, int32_t slot, const std::shared_ptr<MTLBuffer>& buffer,
                                                   uint64_t offset, bool immediate)
{
    // Stage 0 is compute, 1 vertex and 2 fragment. The tables hold the bindings wanted, and two
    // ranges per stage tell which slots the encoder has yet to receive. An index outside the
    // tables is ignored.
    if (stage < 0 || stage >= kStageCount || slot < 0 || slot >= kBufferSlots)
        return;
    // A range is inclusive at both ends, and -1 marks it empty. Slot 3 on an empty range gives 3
    // to 3, and slot 6 after it gives 3 to 6; slots 4 and 5 are then sent again with the values
    // they already have.
    auto widen = [slot](int32_t (&range)[2]) {
        range[0] = range[0] == -1 ? slot : std::min(range[0], slot);
        range[1] = range[1] == -1 ? slot : std::max(range[1], slot);
    };
    if (m_BoundBuffers[stage][slot] == buffer)
    {
        // The same buffer at the same offset marks nothing, so repeated bindings cost no encoder
        // call.
        if (m_BoundOffsets[stage][slot] != offset)
        {
            m_BoundOffsets[stage][slot] = offset;
            widen(m_OffsetsChanged[stage]);
        }
        // With no buffer change pending, a new offset can go out now, often as the cheaper offset
        // call. If a buffer is pending, the flush is left to the pre-draw step, which sends the
        // range together.
        if (m_BuffersChanged[stage][0] == -1 || immediate)
            BindConstantBuffers(stage, stage);
        return;
    }
    // A new buffer marks both ranges, because BindConstantBuffers walks the offset range and uses
    // the buffer range just to decide between a full and an offset-only call.
    m_BoundBuffers[stage][slot] = buffer;
    m_BoundOffsets[stage][slot] = offset;
    widen(m_BuffersChanged[stage]);
    widen(m_OffsetsChanged[stage]);
    if (immediate)
        BindConstantBuffers(stage, stage);
}

// Sends the dirty slots of the given stages to their encoders. Callers run it after their last
// binding and before the draw, which would otherwise see the previous buffers.
void GfxDeviceMetalBase::BindConstantBuffers(int32_t firstStage, int32_t lastStage)
{
    for (int32_t stage = std::max(firstStage, 0); stage <= std::min(lastStage, 2); ++stage)
    {
        const int32_t first = m_OffsetsChanged[stage][0], last = m_OffsetsChanged[stage][1];
        if (first == -1)
            continue;
        // The offset call keeps whatever buffer the encoder has in that slot, so it is right only
        // if no buffer changed. It is also limited to a single dirty slot and to devices that
        // offer the call.
        const bool buffersClean = m_BuffersChanged[stage][0] == -1 || m_BuffersChanged[stage][0] > m_BuffersChanged[stage][1];
        const bool offsetOnly = first == last && buffersClean && GetGraphicsCapsMetal().metalBufferOffsetCalls;
        MTLComputeCommandEncoder* compute = nullptr;
        MTLRenderCommandEncoder* render = nullptr;
        // The render encoder is used just when one is open; flushing bindings is no reason to
        // start a pass.
        if (stage == 0)
            compute = m_Context.GetComputeEncoder();
        else
            render = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
        if (compute == nullptr && render == nullptr)
            continue; // stays dirty for the next encoder
        for (int32_t slot = first; slot <= last; ++slot)
        {
            const std::shared_ptr<MTLBuffer>& buffer = m_BoundBuffers[stage][slot];
            const size_t offset = size_t(m_BoundOffsets[stage][slot]);
            if (compute != nullptr)
            {
                if (offsetOnly)
                    compute->setBufferOffset(offset, uint32_t(slot));
                else
                    compute->setBuffer(buffer, offset, uint32_t(slot));
            }
            else if (stage == 1)
            {
                if (offsetOnly)
                    render->setVertexBufferOffset(offset, uint32_t(slot));
                else
                    render->setVertexBuffer(buffer, offset, uint32_t(slot));
            }
            else
            {
                if (offsetOnly)
                    render->setFragmentBufferOffset(offset, uint32_t(slot));
                else
                    render->setFragmentBuffer(buffer, offset, uint32_t(slot));
            }
        }
        // Cleared after the encoder has taken the slots. Clearing earlier would lose them when the
        // stage has no encoder yet.
        m_BuffersChanged[stage][0] = m_BuffersChanged[stage][1] = -1;
        m_OffsetsChanged[stage][0] = m_OffsetsChanged[stage][1] = -1;
    }
}

// An unknown id leaves the slot as it was. For stages other than vertex and fragment no binding is
// made, but the bookkeeping of GPU writes below still happens.
void GfxDeviceMetalBase::BindBufferById(uint32_t id, int32_t slot, int32_t stage, bool markWritten)
{
    BufferMetal* buffer = LookupComputeBuffer(id);
    if (buffer == nullptr)
        return;
    if (stage == kShaderVertex || stage == kShaderFragment)
    {
        // Stamps the memory with the current frame, as DrawRanges does for vertex streams. The
        // binding starts at the allocation's offset, in front of any counter header, whereas
        // vertex, index and argument reads start behind it through BufferBindOffset.
        buffer->memory.frame = gMetalFrameCounter.load(std::memory_order_acquire);
        SetConstantBufferForStage(stage, slot, buffer->memory.buffer, buffer->memory.buffer ? buffer->memory.offset : 0, false);
    }
    // Remembers which command buffer holds the write, so that a later CPU read can tell what it
    // has to wait for.
    if (markWritten)
    {
        buffer->gpuWritePending = true;
        buffer->dataWriter = m_Context.GetCommandBuffer();
    }
    // Applies even when the caller announces no write: a buffer with a counter counts as pending
    // on any binding. The counter's writer is kept apart from the data's.
    if (buffer->hasCounter)
    {
        buffer->gpuWritePending = true;
        buffer->counterWriter = m_Context.GetCommandBuffer();
    }
}

// The pre-draw step

void GfxDeviceMetalBase::BeforeDrawCall()
{
    // Matrices go into the store first, then the stereo block binds the store, then random-write
    // targets are bound, and the last line flushes. A matrix written after the store is bound
    // would come too late for this draw.
    DeviceBuiltinValues& builtins = m_State.builtins;
    if (m_State.worldViewDirty)
    {
        m_State.worldView = builtins.GetMatrix(kShaderMatMatrixV);
        MultiplyMatrices4x4(m_State.worldView, m_State.world);
        m_State.worldViewDirty = false;
    }
    EnsureRenderPass();

    MetalConstantBufferStore& store = m_Context.constantBuffers;
    // Writes one matrix, 16 floats or 64 bytes, into the constant buffer of each stage that
    // declares it. With an empty stage mask it does nothing, so callers need no test of their own.
    auto writeMatrix = [&](int kind, const Matrix4x4f& matrix) {
        const MetalContext::BuiltinMatrixGroup& group = m_Context.builtinMatrices[kind];
        for (int stage = kShaderVertex; stage <= kShaderFragment; ++stage)
            if ((group.stageMask & (1 << stage)) != 0)
                store.Write(group.entry[stage], group.offset[stage], matrix.GetPtr(), 64);
    };
    writeMatrix(GpuProgramParameters::kBuiltinObjectToWorld, m_State.world);
    // Inverting is skipped unless a shader reads the result.
    if (m_Context.builtinMatrices[GpuProgramParameters::kBuiltinWorldToObject].stageMask != 0)
    {
        Matrix4x4f inverse;
        // A world matrix that cannot be inverted, such as one scaled to zero, gives the identity
        // instead of leaving undefined values in the constant buffer.
        if (!InvertMatrix3x4(m_State.world, inverse))
            inverse.SetIdentity();
        writeMatrix(GpuProgramParameters::kBuiltinWorldToObject, inverse);
    }
    // Read once and cleared after the writes, so the view and projection matrices are rewritten
    // only after a change, while the world and view-projection matrices are written on each draw.
    const uint32_t changed = GetMatrixChangeBits();
    if ((changed & kViewMatrixChanged) != 0)
    {
        writeMatrix(GpuProgramParameters::kBuiltinMatrixV, builtins.GetMatrix(kShaderMatMatrixV));
        writeMatrix(GpuProgramParameters::kBuiltinMatrixInvV, builtins.GetMatrix(kShaderMatMatrixInvV));
    }
    if ((changed & kProjectionMatrixChanged) != 0)
        writeMatrix(GpuProgramParameters::kBuiltinProjection, builtins.GetMatrix(kShaderMatGLStateMatrixProjection));
    writeMatrix(GpuProgramParameters::kBuiltinMatrixVP, builtins.GetMatrix(kShaderMatMatrixVP));
    ClearMatrixChangeBits();

    // Ends with the eye's constants, which binds the store.
    GetSinglePassStereoBlock().BeforeDrawCall();

    // A largest index of -1 skips the loop. Where an index has both a texture and a buffer, the
    // texture wins.
    for (int32_t k = 0; k <= m_RandomWriteMaxIndex && k < 8; ++k)
    {
        if (m_RandomWriteTextures[k].m_ID != 0)
        {
            GfxTextureBinding binding = {};
            binding.textureID = m_RandomWriteTextures[k].m_ID;
            binding.textureUnit = k;
            binding.samplerUnit = -1;
            // Bound again on each draw, like the buffers below, which are passed as written so
            // that later CPU reads know the GPU may have changed them.
            SetTextures(kShaderFragment, 1, &binding);
        }
        else if (m_RandomWriteBuffers[k] != 0)
            BindBufferById(m_RandomWriteBuffers[k], k, kShaderFragment, true);
    }
    // The random-write buffers were bound after the store, so they need this flush to reach the
    // encoder before the draw.
    BindConstantBuffers(1, 2);
}

// Has a short and a full path. When the eye was merely switched between two draws, just the eye
// index changed and binding the per-draw entries is enough; otherwise the stereo matrices are
// written and the whole store is bound.
void GfxDeviceMetalBase::StereoSetEyeConstants(int32_t eye, bool switched)
{
    MetalConstantBufferStore& store = m_Context.constantBuffers;
    if (store.GetEyeIndexEntry() >= 0)
    {
        // Drawing both eyes at once stores index 0; a single eye stores its own number.
        const int32_t index = eye == kStereoEyeBoth ? 0 : eye;
        store.Write(store.GetEyeIndexEntry(), 0, &index, 4);
    }
    if (switched)
    {
        store.BindPerDrawKind(*this);
        return;
    }
    // The stereo block keeps the CPU image of the per-eye matrices in the buffer's own layout.
    if (store.GetStereoGlobalsEntry() >= 0)
        store.Write(store.GetStereoGlobalsEntry(), 0, GetSinglePassStereoBlock().GetConstantSet(0),
                    MetalConstantBufferStore::kStereoGlobalsSize);
    store.BindAll(*this);
}

// Tells the shader its base instance and instance count. A count of 0, used for draws that are not
// instanced or whose count is unknown, is stored as 1, so a call with 0 and 0 writes 0, 1, 0, 0.
// The result reaches the encoder with the caller's next BindConstantBuffers.
void GfxDeviceMetalBase::WriteDrawCallInfo(uint32_t baseInstance, uint32_t instanceCount)
{
    MetalConstantBufferStore& store = m_Context.constantBuffers;
    if (store.GetDrawCallInfoEntry() >= 0)
    {
        const int32_t info[4] = {int32_t(baseInstance), int32_t(std::max(instanceCount, 1u)), 0, 0};
        store.Write(store.GetDrawCallInfoEntry(), 0, info, sizeof(info));
    }
    store.BindPerDrawKind(*this);
}

// The per-draw preparation

bool GfxDeviceMetalBase::PrepareDraw(const VertexDeclaration* declaration, const VertexStreamSource* streams,
                                     int32_t streamCount, bool callBeforeDrawCall, metal::PipeKey& key)
{
    // The key names the format set of the open pass.
    EnsureRenderPass();
    // A placeholder surface counts as no depth buffer, and so does a real one without a texture.
    // Stencil lives in a second texture and is tested separately.
    RenderSurfaceBase* depthSurface = m_Context.activeTargets.depth;
    const bool placeholder = depthSurface == nullptr || IsPlaceholderSurface(depthSurface);
    const bool hasDepth = !placeholder && AsMetal(depthSurface)->texture != nullptr;
    const bool hasStencil = !placeholder && AsMetal(depthSurface)->secondTexture != nullptr;

    // The key is everything the pipeline depends on: programs, vertex layout, blending, output
    // remap and target formats. Resetting it first keeps values from an earlier use out of the
    // lookup.
    key = metal::PipeKey();
    key.vertexProgram = m_Context.programs[kShaderVertex];
    key.fragmentProgram = m_Context.programs[kShaderFragment];
    key.declaration = static_cast<const VertexDeclarationMetal*>(declaration);
    key.blendState = m_Context.blendState;
    key.remap = m_OutputRemap;
    key.formatSetIndex = m_Context.renderTargetFormatSetIndex;
    key.firstVertexBufferIndex = key.vertexProgram != nullptr ? key.vertexProgram->GetBufferSlotCount() : 0;
    key.tessellation = key.vertexProgram != nullptr && key.vertexProgram->HasTessellation() ? 1 : 0;
    // Strides are packed into a byte. 0xFF is reserved for an absent stream, so real strides stop
    // at 0xFE: with two streams of 32 and 300 bytes the fields are 32, 0xFE, 0xFF and 0xFF.
    for (int32_t s = 0; s < 4; ++s)
        key.streamStrides[s] = s < streamCount && streams != nullptr ? uint8_t(std::min(streams[s].stride, 0xFEu)) : 0xFF;

    // False tells the caller to drop the draw. This and the missing pipeline are tested before
    // BeforeDrawCall, so no constants are written for a draw that cannot happen.
    if (key.vertexProgram == nullptr)
        return false;
    MTLRenderPipelineState* found = key.vertexProgram->GetPipelineState(key);
    if (found == nullptr)
        return false;
    // Holds a shared reference while BeforeDrawCall and the encoder calls run.
    const std::shared_ptr<MTLRenderPipelineState> pipeline = found->SharedAs<MTLRenderPipelineState>();
    if (callBeforeDrawCall)
        BeforeDrawCall();
    // Fetched after BeforeDrawCall, which may itself open the render pass; an encoder taken
    // earlier could be out of date.
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr)
        return false;
    // Consecutive draws with the same pipeline skip the encoder call.
    if (pipeline.get() != m_LastRenderPipeline)
    {
        encoder->setRenderPipelineState(pipeline);
        m_LastRenderPipeline = pipeline.get();
    }
    if (m_DepthStencilStateChanged)
    {
        // The state object is looked up by the depth and stencil settings together with the
        // projection flip and the attachments present, since each of these selects a different
        // Metal state.
        m_DepthStencilStateChanged = false;
        DepthStencilKey depthKey;
        depthKey.depth = m_Context.depthState;
        depthKey.stencil = m_Context.stencilState;
        depthKey.flip = GetInvertProjectionMatrix() ? 1 : 0;
        depthKey.hasDepth = hasDepth ? 1 : 0;
        depthKey.hasStencil = hasStencil ? 1 : 0;
        if (hasDepth)
            if (MTLDepthStencilState* state = GetDepthStencilStateMetal(depthKey))
                encoder->setDepthStencilState(state->SharedAs<MTLDepthStencilState>());
        // A negative reference is raised to 0; converted directly, -1 would become 0xFFFFFFFF.
        encoder->setStencilReferenceValue(uint32_t(std::max(m_Context.stencilRef, 0)));
    }
    // While no raster state is set the changed flag stays up, so the first draw that has one still
    // applies it.
    if (m_Context.rasterState != nullptr && m_RasterStateChanged)
    {
        m_RasterStateChanged = false;
        const GfxRasterState& raster = m_Context.rasterState->sourceState;
        // -1 means no override, and the raster state's own cull mode is used.
        const int32_t forced = GetForceCullMode();
        const uint32_t cull = forced != -1 ? uint32_t(forced) : raster.cullMode;
        encoder->setCullMode(cull == kCullFront ? MTLCullModeFront : cull == kCullBack ? MTLCullModeBack : MTLCullModeNone);
        // Each of the three flags flips the front face, so their parity decides. One flag alone
        // gives counter-clockwise, two cancel out to clockwise.
        const bool counterClockwise = (GetInvertProjectionMatrix() != m_BackfaceWinding) != GetUserBackfaceMode();
        encoder->setFrontFacingWinding(counterClockwise ? MTLWindingCounterClockwise : MTLWindingClockwise);
        // The raster state's bias and the device's are added and then negated: 1 from the state
        // and 2 from the device reach Metal as -3.
        encoder->setDepthBias(-(float(raster.depthBias) + m_State.depthBias),
                              -(raster.slopeScaledDepthBias + m_State.slopeDepthBias), 0.0f);
        encoder->setTriangleFillMode(m_Wireframe ? MTLTriangleFillModeLines : MTLTriangleFillModeFill);
    }
    return true;
}

// Draws

void GfxDeviceMetalBase::CountDraw(GfxPrimitiveType topology, uint32_t elements, uint32_t instances, uint32_t vertices,
                                   bool firstOfBatch)
{
    // Instances must already include any doubling for stereo. A triangle list of 6 elements with 2
    // instances adds 4 primitives; the products are formed in 64 bits, so large instanced draws do
    // not wrap.
    GfxDeviceStats::DrawCounters& counters = GetFrameStatsForUpdate().draws;
    ++counters.drawCalls;
    counters.primitives += int64_t(PrimitiveCount(topology, elements)) * instances;
    counters.vertices += int64_t(vertices) * instances;
    if (firstOfBatch)
        ++counters.batches;
}

// Packs the request and leaves the eyes to the stereo block, which calls back into
// StereoDrawBuffers. The package holds plain pointers, so streams and ranges must stay valid until
// this returns.
void GfxDeviceMetalBase::DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                                     VertexDeclaration* declaration)
{
    if (rangeCount <= 0 || ranges == nullptr)
        return;
    StereoDrawArguments draw;
    draw.indexBuffer = indexBuffer;
    draw.topology = topology;
    draw.streams = streams;
    draw.streamCount = streamCount;
    draw.ranges = ranges;
    draw.rangeCount = rangeCount;
    draw.declaration = declaration;
    GetSinglePassStereoBlock().Draw(draw);
    AfterDrawCall();
}

// DrawBuffers gets here even if PrepareDraw refused the draw, so the stereo block is prepared for
// the next one either way.
void GfxDeviceMetalBase::AfterDrawCall()
{
    GetSinglePassStereoBlock().PrepareStereoDrawCall();
}

// Serves two callers. With a per-eye callback set, it comes from DrawForEachEye and the draw is
// already prepared, so it just flushes and issues; otherwise it prepares and draws the ranges of a
// DrawBuffers request.
void GfxDeviceMetalBase::StereoDrawBuffers(const StereoDrawArguments& draw, bool eyeRestricted)
{
    if (m_PerEyeDraw != nullptr)
    {
        // The eye's constants were just switched; the stage bindings follow them before the draw.
        BindConstantBuffers(1, 2);
        m_PerEyeDraw->issue(*this, m_PerEyeDraw->context);
        return;
    }
    if (draw.declaration == nullptr)
        return;
    metal::PipeKey key;
    if (!PrepareDraw(draw.declaration, draw.streams, draw.streamCount, true, key))
        return;
    // Instanced stereo draws every instance once per eye, unless one eye is masked out.
    const uint32_t shift = GetSinglePassStereo() == kSinglePassStereoInstancing && !eyeRestricted ? 1 : 0;
    const uint32_t indexSize = draw.indexBuffer != nullptr && draw.indexBuffer->GetDesc().stride == 4 ? 4 : 2;
    DrawRanges(key, draw.indexBuffer, indexSize, draw.streams, draw.streamCount, draw.ranges, draw.rangeCount, shift);
}

// Expects PrepareDraw to have succeeded with this key. The pipeline stays the same for the whole
// list; draw info, stream offsets and the flush are repeated for each range.
void GfxDeviceMetalBase::DrawRanges(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize,
                                    const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
                                    int32_t rangeCount, uint32_t instanceShift)
{
    if (key.tessellation != 0)
        return DrawBuffersTessellated(key, indexBuffer, indexSize, streams, streamCount, ranges, rangeCount, instanceShift);
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr)
        return;
    const int32_t frame = gMetalFrameCounter.load(std::memory_order_acquire);
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        const DrawBuffersRange& range = ranges[r];
        WriteDrawCallInfo(0, range.instanceCount);
        for (int32_t i = 0; i < streamCount && i < 4; ++i)
        {
            const int32_t slot = key.firstVertexBufferIndex + i;
            BufferMetal* buffer = AsBufferMetal(streams[i].buffer);
            if (buffer != nullptr && buffer->memory.buffer)
            {
                buffer->memory.frame = frame;
                // The base vertex is folded into the stream offset, as the draw calls below take
                // none: base vertex 100 with a stride of 32 adds 3200 bytes. Ranges over the same
                // buffers then differ by offset alone, which avoids full rebinding.
                SetConstantBufferForStage(kShaderVertex, slot, buffer->memory.buffer,
                                          BufferBindOffset(*buffer) + uint64_t(range.baseVertex) * streams[i].stride, false);
            }
            else
                SetConstantBufferForStage(kShaderVertex, slot, nullptr, 0, false);
        }
        BindConstantBuffers(1, 2);
        // A count of 0 draws once. With a shift of 1, three instances become six, one set per eye.
        const uint32_t instances = std::max(range.instanceCount, 1u) << instanceShift;
        BufferMetal* indices = AsBufferMetal(indexBuffer);
        uint32_t elements;
        if (indices != nullptr)
        {
            const uint64_t offset = indices->memory.buffer ? BufferBindOffset(*indices) + range.firstIndexByte : 0;
            encoder->drawIndexedPrimitives(MetalPrimitive(range.topology), range.indexCount,
                                           indexSize == 4 ? MTLIndexTypeUInt32 : MTLIndexTypeUInt16, indices->memory.buffer,
                                           size_t(offset), instances);
            elements = range.indexCount;
        }
        else
        {
            encoder->drawPrimitives(MetalPrimitive(range.topology), range.firstVertex, range.vertexCount, instances);
            elements = range.vertexCount;
        }
        // Only the first range opens a batch, so three ranges count as three draw calls and one
        // batch.
        CountDraw(range.topology, elements, instances, range.vertexCount, r == 0);
    }
}

// Checks the arguments and, where the CPU must supply them, fetches them. True does not mean the
// words were filled: on devices with indirect draws they stay as the caller set them, and
// DrawIndirect ignores them under the same condition.
bool GfxDeviceMetalBase::ReadIndirectArguments(BufferMetal& arguments, uint32_t argumentsOffset, bool indexed,
                                               uint32_t words[3])
{
    // Indexed arguments are five words, plain ones four; all must lie inside the buffer's data,
    // whether the GPU or the CPU reads them.
    const uint64_t size = indexed ? 20 : 16;
    // Added in 64 bits, so an offset near the 32-bit limit cannot wrap past the test. In a 64-byte
    // buffer, indexed arguments fit at offset 44 but not at 48.
    if (uint64_t(argumentsOffset) + size > arguments.GetDesc().size || !arguments.memory.buffer)
        return false;
    if (GetGraphicsCapsMetal().metalIndirectDraw)
        return true;
    // Before the pass is prepared: waiting for the GPU's writes may end the render encoder.
    arguments.WaitForDataWrites(*this);
    const uint8_t* data = arguments.GetData();
    if (data == nullptr)
        return false;
    std::memcpy(words, data + arguments.counterHeaderSize + argumentsOffset, 3 * sizeof(uint32_t));
    return true;
}

// Issues one prepared indirect draw, either from the argument buffer on the GPU or from the words
// ReadIndirectArguments copied. It runs once per eye when stereo repeats the draw, so it changes
// no state.
void GfxDeviceMetalBase::DrawIndirect(GfxBuffer* indexBuffer, GfxPrimitiveType topology, BufferMetal& arguments,
                                      uint32_t argumentsOffset, const uint32_t words[3])
{
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr)
        return;
    BufferMetal* indices = AsBufferMetal(indexBuffer);
    const MTLIndexType indexType =
        indices != nullptr && indices->GetDesc().stride == 4 ? MTLIndexTypeUInt32 : MTLIndexTypeUInt16;
    if (GetGraphicsCapsMetal().metalIndirectDraw)
    {
        const size_t offset = size_t(BufferBindOffset(arguments) + argumentsOffset);
        if (indices != nullptr)
            encoder->drawIndexedPrimitivesIndirect(MetalPrimitive(topology), indexType, indices->memory.buffer,
                                                   size_t(BufferBindOffset(*indices)), arguments.memory.buffer, offset);
        else
            encoder->drawPrimitivesIndirect(MetalPrimitive(topology), arguments.memory.buffer, offset);
        return;
    }
    // Word 0 is the element count and word 1 the instance count; for plain draws word 2 is the
    // first vertex. Words of 36, 2 and 0 draw vertices 0 to 35 twice.
    if (indices != nullptr)
        encoder->drawIndexedPrimitives(MetalPrimitive(topology), words[0], indexType, indices->memory.buffer,
                                       size_t(BufferBindOffset(*indices)), words[1]);
    else
        encoder->drawPrimitives(MetalPrimitive(topology), words[2], words[0], words[1]);
}

void GfxDeviceMetalBase::DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                             VertexDeclaration* declaration, GfxPrimitiveType topology,
                                             GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    BufferMetal* arguments = AsBufferMetal(argumentsBuffer);
    // The argument buffer must be the very object registered under its id; otherwise the draw is
    // dropped.
    if (declaration == nullptr || arguments == nullptr || LookupComputeBuffer(arguments->GetComputeBufferID()) != arguments)
        return;
    uint32_t words[3] = {0, 0, 0};
    if (!ReadIndirectArguments(*arguments, argumentsOffset, indexBuffer != nullptr, words))
        return;
    metal::PipeKey key;
    if (!PrepareDraw(declaration, streams, streamCount, true, key))
        return;
    for (int32_t i = 0; i < streamCount && i < 4; ++i)
    {
        BufferMetal* buffer = AsBufferMetal(streams[i].buffer);
        // Streams are bound from the start of their data, as there is no range here to give a base
        // vertex. An absent buffer clears its slot.
        SetConstantBufferForStage(kShaderVertex, key.firstVertexBufferIndex + i,
                                  buffer != nullptr ? buffer->memory.buffer : nullptr,
                                  buffer != nullptr && buffer->memory.buffer ? BufferBindOffset(*buffer) : 0, false);
    }
    // The real instance count may be known to the GPU alone, so the shader is told 1.
    WriteDrawCallInfo(0, 0);
    BindConstantBuffers(1, 2);
    // The call and its words stay on this stack frame, which outlives the callbacks because
    // DrawForEachEye issues them before it returns.
    IndirectDrawCall call = {indexBuffer, topology, arguments, argumentsOffset, words};
    const PerEyeDraw perEye = {&IssueIndirectDraw, &call};
    DrawForEachEye(perEye, true);
    AfterDrawCall();
}

// Repeats a prepared draw as the stereo mode demands. perEyeWhenInstanced is true for draws whose
// instance count could not be doubled beforehand; with false, instanced stereo issues once and
// relies on the caller having doubled it.
void GfxDeviceMetalBase::DrawForEachEye(const PerEyeDraw& draw, bool perEyeWhenInstanced)
{
    const int32_t mode = GetSinglePassStereo();
    SinglePassStereo& stereo = GetSinglePassStereoBlock();
    if (mode == kSinglePassStereoSideBySide)
    {
        // The block draws the current eye and then, after switching, the other, each when the mask
        // holds it.
        m_PerEyeDraw = &draw;
        // The empty arguments are not looked at: StereoDrawBuffers sees the callback and issues
        // that instead.
        stereo.Draw(StereoDrawArguments());
        // Must be reset, or the next ordinary DrawBuffers would run this callback with a context
        // that no longer exists.
        m_PerEyeDraw = nullptr;
        return;
    }
    if (mode == kSinglePassStereoInstancing && perEyeWhenInstanced)
    {
        // The instance count is not known here, so it cannot be doubled: one draw per eye instead.
        for (int32_t eye = kStereoEyeLeft; eye <= kStereoEyeRight; ++eye)
        {
            if ((stereo.GetActiveEyeMask() & (1 << eye)) == 0)
                continue;
            // The new eye index has to be flushed before issuing, or the second eye would draw
            // with the first one's constants.
            StereoSetEyeConstants(eye, true);
            BindConstantBuffers(1, 2);
            draw.issue(*this, draw.context);
        }
        return;
    }
    draw.issue(*this, draw.context);
}

// Draws with no vertex declaration or streams, so the vertex shader has to produce its positions
// from vertex and instance numbers or from buffers. A null index buffer selects the plain draw.
void GfxDeviceMetalBase::DrawNull(GfxPrimitiveType topology, GfxBuffer* indexBuffer, uint32_t count, int32_t instanceCount,
                                  int32_t firstIndex)
{
    metal::PipeKey key;
    if (!PrepareDraw(nullptr, nullptr, 0, true, key))
        return;
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr)
        return;
    if (key.tessellation != 0)
    {
        // Patches need their control points from a range, read without vertex streams.
        DrawBuffersRange range;
        range.topology = topology;
        // Ranges take a byte offset: first index 12 becomes 48 with 32-bit indices and 24 with
        // 16-bit ones.
        range.firstIndexByte = indexBuffer != nullptr ? uint32_t(firstIndex) * (indexBuffer->GetDesc().stride == 4 ? 4 : 2) : 0;
        range.indexCount = indexBuffer != nullptr ? count : 0;
        range.vertexCount = count;
        range.instanceCount = uint32_t(std::max(instanceCount, 1));
        const uint32_t indexSize = indexBuffer != nullptr && indexBuffer->GetDesc().stride == 4 ? 4 : 2;
        DrawBuffersTessellated(key, indexBuffer, indexSize, nullptr, 0, &range, 1, 0);
        return;
    }
    // Zero or negative counts draw one instance; a negative number converted directly would be
    // enormous.
    uint32_t instances = uint32_t(std::max(instanceCount, 1));
    // The count is known here, so one call can cover both eyes: 5 instances become 10, and
    // DrawForEachEye is told not to repeat the draw in this mode.
    if (GetSinglePassStereo() == kSinglePassStereoInstancing)
        instances *= 2;
    WriteDrawCallInfo(0, instances);
    BindConstantBuffers(1, 2);
    NullDrawCall call = {topology, AsBufferMetal(indexBuffer), count, instances, uint32_t(firstIndex), false};
    const PerEyeDraw perEye = {&IssueNullDraw, &call};
    DrawForEachEye(perEye, false);
}

// Counts are tested while still signed, since DrawNull takes them unsigned and a negative one
// would become huge.
void GfxDeviceMetalBase::DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (vertexCount > 0)
        DrawNull(topology, nullptr, uint32_t(vertexCount), instanceCount, 0);
}

// A missing index buffer is refused here, because DrawNull would take null as a request for a
// plain draw.
void GfxDeviceMetalBase::DrawIndexedNullGeometry(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                                                 int32_t instanceCount, int32_t firstIndex)
{
    if (indexBuffer != nullptr && indexCount > 0 && firstIndex >= 0)
        DrawNull(topology, indexBuffer, uint32_t(indexCount), instanceCount, firstIndex);
}

// The null index buffer selects the four-word argument layout and the draw without indices.
void GfxDeviceMetalBase::DrawNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                                                  uint32_t argumentsOffset)
{
    DrawIndexedNullGeometryIndirect(topology, nullptr, argumentsBuffer, argumentsOffset);
}

// Follows the steps of DrawBuffersIndirect without streams. The arguments are read before
// PrepareDraw, since waiting for them can close the encoder that PrepareDraw sets up.
void GfxDeviceMetalBase::DrawIndexedNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer,
                                                         GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    BufferMetal* arguments = AsBufferMetal(argumentsBuffer);
    if (arguments == nullptr || LookupComputeBuffer(arguments->GetComputeBufferID()) != arguments)
        return;
    uint32_t words[3] = {0, 0, 0};
    if (!ReadIndirectArguments(*arguments, argumentsOffset, indexBuffer != nullptr, words))
        return;
    metal::PipeKey key;
    if (!PrepareDraw(nullptr, nullptr, 0, true, key))
        return;
    WriteDrawCallInfo(0, 0);
    BindConstantBuffers(1, 2);
    IndirectDrawCall call = {indexBuffer, topology, arguments, argumentsOffset, words};
    const PerEyeDraw perEye = {&IssueIndirectDraw, &call};
    DrawForEachEye(perEye, true);
}

// Reserves one piece of scratch memory for a batch, with draw i at i times the stride. On failure
// the allocation is left empty, so callers have to test the result before using its contents.
bool GfxDeviceMetalBase::AllocateBatchedDrawData(uint32_t drawCount, uint32_t perDrawSize, uint32_t extraSize,
                                                 MetalScratchAllocation& allocation, uint32_t& stride)
{
    allocation = MetalScratchAllocation();
    // Rounds up to the 64 bytes the allocation is also aligned to, so each slot starts on such a
    // boundary: 100 bytes take 128, and 64 stay 64.
    stride = (perDrawSize + 63) / 64 * 64;
    if (m_MainScratch == nullptr || drawCount == 0 || perDrawSize == 0)
        return false;
    // Every draw's slot plus the extra bytes the shader may read past the last one; a product that
    // does not fit 32 bits cannot be had.
    const uint64_t wanted = uint64_t(drawCount) * stride + extraSize;
    // Ten draws of 100 bytes with 16 extra want 10 times 128 plus 16, or 1296 bytes. The limit
    // must be tested before the cast below, which would cut off the upper bits.
    if (wanted > 0xFFFFFFFFull)
        return false;
    // Beyond the allocator's own answer, the memory must be CPU-visible and the buffer long enough
    // for the whole request from the returned offset.
    if (m_MainScratch->Allocate(uint32_t(wanted), &allocation, 64) == nullptr || allocation.contents == nullptr ||
        !allocation.buffer || uint64_t(allocation.buffer->length()) < uint64_t(allocation.offset) + wanted)
    {
        // Drops whatever the allocator filled in, so a failed call does not hand out a half-valid
        // allocation.
        allocation = MetalScratchAllocation();
        return false;
    }
    return true;
}
