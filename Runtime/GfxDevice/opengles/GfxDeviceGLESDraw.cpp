/*
 * Turns engine draw requests into OpenGL ES calls and keeps the state those draws depend on: front
 * face, viewport, scissor, active program, matrices, buffers and stereo constants. Setters mostly
 * record values in m_StateGLES and mark them dirty; BeforeDrawCall later brings the framebuffer,
 * program parameters, matrices, stereo block and barriers up to date. DrawBuffers binds the vertex
 * streams and hands the draw to the single-pass stereo block, whose StereoLink callbacks come back
 * to this device and end in DrawRanges. Null-geometry and indirect draws skip the stereo block's
 * Draw and call the API layer directly. A program and its parameters must be active before a draw,
 * or the draw is dropped with a warning.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
GLESRect ToGLES(const GfxRectInt& rect)
{
    return GLESRect{rect.x, rect.y, rect.width, rect.height};
}

GfxRectInt ToGfx(const GLESRect& rect)
{
    GfxRectInt result;
    result.x = rect.x;
    result.y = rect.y;
    result.width = rect.width;
    result.height = rect.height;
    return result;
}

// The cast relies on each GfxBuffer handed to this device being a BufferGLES, which is what
// CreateBuffer makes. A null buffer gives null, so callers test one result for both an absent
// buffer and absent GL storage.
DataBufferGLES* DataOf(GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<BufferGLES*>(buffer)->GetDataBuffer() : nullptr;
}

// Feeds the statistics only, so incomplete primitives are dropped rather than reported. An
// unlisted topology counts as zero.
int64_t PrimitiveCount(GfxPrimitiveType topology, int64_t count)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return count / 3;
    case kPrimitiveTriangleStrip:
        // A strip of 5 vertices holds 3 triangles. The clamp keeps a strip of 0 or 1 vertices from
        // counting as negative.
        return std::max<int64_t>(count - 2, 0);
    case kPrimitiveQuads:
        // Quads are counted as triangles, two per quad, and clearing the low bit drops a partial
        // quad: 8 vertices give 4, while 7 give 3, rounded down to 2.
        return (count / 2) & ~int64_t(1);
    case kPrimitiveLines:
        return count / 2;
    case kPrimitiveLineStrip:
        return std::max<int64_t>(count - 1, 0);
    case kPrimitivePoints:
        return count;
    default:
        return 0;
    }
}

const char kNoProgramWarning[] = "OpenGL ES: draw call skipped because no GPU program is active";
} // namespace

void GfxDeviceGLES::ApplyFrontFace()
{
    // The two flags act as flips that cancel out: equal values select clockwise front faces,
    // different values counter-clockwise. Either setter must therefore call this after storing its
    // flag.
    m_Api.gl.glFrontFace(GetUserBackfaceMode() == m_StateGLES.backfaceMode ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (m_State.userBackface == enable)
        return;
    m_State.userBackface = enable;
    SetStateDirty(true);
    ApplyFrontFace();
}

void GfxDeviceGLES::SetBackfaceMode(bool backface)
{
    if (m_StateGLES.backfaceMode == backface)
        return;
    // Stored before ApplyFrontFace runs, because that method compares this field with the user
    // mode.
    m_StateGLES.backfaceMode = backface;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    // Makes the next SendBuiltinMatrices send the object-to-world matrix and its inverse again.
    // View and projection matrices are tracked separately by a stamp.
    m_StateGLES.transformDirty = true;
}

void GfxDeviceGLES::SetViewport(const GfxRectInt& rect)
{
    // Recorded even when the framebuffer is not told, so GetViewport returns the rectangle that
    // was asked for in each stereo mode.
    m_StateGLES.viewport = ToGLES(rect);
    // In multi-pass stereo the stereo block places each eye's viewport itself.
    if (GetSinglePassStereo() != kSinglePassStereoSideBySide)
        GetFramebuffer().SetViewport(m_StateGLES.viewport);
}

GfxRectInt GfxDeviceGLES::GetViewport()
{
    return ToGfx(m_StateGLES.viewport);
}

void GfxDeviceGLES::SetScissorRect(const GfxRectInt& rect)
{
    // The capability is switched only when the recorded flag says it is off, but the rectangle
    // below is stored and forwarded on each call.
    if (!m_StateGLES.scissorEnabled)
    {
        m_Api.Enable(kGLESCapScissorTest);
        m_StateGLES.scissorEnabled = true;
    }
    m_StateGLES.scissor = ToGLES(rect);
    GetFramebuffer().SetScissor(m_StateGLES.scissor);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_StateGLES.scissorEnabled)
        return;
    m_Api.Disable(kGLESCapScissorTest);
    // The stored rectangle stays as it was, so GetScissorRect still returns the last one set while
    // the test is off.
    m_StateGLES.scissorEnabled = false;
}

GfxRectInt GfxDeviceGLES::GetScissorRect()
{
    return ToGfx(m_StateGLES.scissor);
}

void GfxDeviceGLES::SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const ShaderPropertySheet* properties)
{
    GfxThreadableDevice::SetShadersMainThread(programs, parameters, properties);
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const uint8_t* const* parameterData)
{
    // Only the vertex slot is looked at; the program found there serves as the active program for
    // the whole draw, and IsShaderActive asks it about the other stages.
    GpuProgram* program = programs[kShaderVertex];
    // The backend value is checked before the static_cast below, since a program of another kind
    // must not be treated as a GlslGpuProgramGLES. On failure both pointers are cleared together,
    // so that later draws are skipped instead of using the previous program.
    if (program == nullptr || program->m_BackendValue != int32_t(GlslGpuProgramGLES::kImplementationKind) ||
        parameters[kShaderVertex] == nullptr)
    {
        m_StateGLES.activeProgram = nullptr;
        m_StateGLES.activeParams = nullptr;
        return;
    }
    GlslGpuProgramGLES* glsl = static_cast<GlslGpuProgramGLES*>(program);
    m_StateGLES.activeProgram = glsl;
    m_StateGLES.activeParams = parameters[kShaderVertex];
    // Slots left from the previous program are cleared before the new parameters are applied, so
    // they do not carry over into this one.
    m_StateGLES.uniformBuffers.ClearBindSlots();
    if (parameterData != nullptr && parameterData[kShaderVertex] != nullptr)
        glsl->ApplyParameters(m_StateGLES.programChangeCount, *m_StateGLES.activeParams, parameterData[kShaderVertex],
                              true);
    glsl->RequestRebind();
    // The count moves on after the parameters were applied with the old value; BeforeDrawCall
    // passes the new value to ApplyForDraw.
    ++m_StateGLES.programChangeCount;
    // The world matrix may not have changed, but the newly selected program has not necessarily
    // received it, so it is sent again at the next draw.
    m_StateGLES.transformDirty = true;
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (m_StateGLES.activeProgram == nullptr || m_StateGLES.activeParams == nullptr)
        return;
    // The scratch block is a member that is cleared and refilled, which lets its storage be reused
    // between calls. If nothing is written to it, the method returns without raising the change
    // count.
    m_ParamsScratch.clear();
    WriteShaderParamsBlock(*m_StateGLES.activeParams, &properties, m_ParamsScratch);
    if (m_ParamsScratch.empty())
        return;
    m_StateGLES.activeProgram->ApplyParameters(m_StateGLES.programChangeCount, *m_StateGLES.activeParams,
                                               m_ParamsScratch.data(), false);
    ++m_StateGLES.programChangeCount;
}

bool GfxDeviceGLES::IsShaderActive(ShaderType stage)
{
    return m_StateGLES.activeProgram != nullptr && m_StateGLES.activeProgram->HasStage(stage);
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    // The active pointers must go before the base class destroys the program, otherwise the next
    // draw would pass HasActiveProgram and use freed memory.
    if (program != nullptr && program == m_StateGLES.activeProgram)
    {
        m_StateGLES.activeProgram = nullptr;
        m_StateGLES.activeParams = nullptr;
    }
    GfxDevice::DestroyGpuProgram(program);
}

void GfxDeviceGLES::UpdateConstantBuffer(int32_t bufferID, const void* data, uint32_t size)
{
    UniformBufferCacheGLES& buffers = m_StateGLES.uniformBuffers;
    // The cache entry is found by id and size together. The data is then written through SetValue
    // as well, so an entry that already existed also receives the new bytes.
    const uint32_t index = buffers.GetOrCreate(UniformBufferCacheGLES::MakeKey(uint32_t(bufferID), size), data, size);
    buffers.SetValue(int(index), 0, data, size);
}

GfxBuffer* GfxDeviceGLES::CreateBuffer(const GfxBufferDesc& desc)
{
    return VZ_NEW(BufferGLES, kMemGfxDevice)(desc);
}

GfxBuffer* GfxDeviceGLES::CreateScratchBuffer(GfxScratchMemory** outScratch, uint32_t size, int32_t kind, bool)
{
    // No scratch memory here: a dynamic buffer whose GL storage is renamed when a write finds the GPU
    // still reading it (BufferGLES::RefreshDataBuffer).
    if (outScratch != nullptr)
        *outScratch = nullptr;
    // Kind 2 asks for an index buffer, and any other kind becomes a vertex buffer. The buffer
    // comes back uninitialised: the caller still has to pass it to InitBuffer.
    GfxBufferDesc desc;
    desc.size = size;
    desc.target = kind == 2 ? kGfxBufferTargetIndex : kGfxBufferTargetVertex;
    desc.usage = 1;
    return CreateBuffer(desc);
}

void GfxDeviceGLES::InitBuffer(GfxBuffer* buffer, const void* data)
{
    RegisterBuffer(buffer);
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    gles.Initialise(data);
    // Kernels and indirect draws find compute buffers by the id their owner put in the description.
    const uint32_t id = gles.GetDesc().bufferID;
    // An id of 0 means the buffer is not registered. A second compute buffer with the same id
    // replaces the first in the map, which is why DeleteBuffer compares the pointer before
    // erasing.
    if (gles.IsComputeBuffer() && id != 0)
        m_ComputeBuffersByID[id] = buffer;
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, const void* data)
{
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    const uint32_t size = gles.GetDesc().size;
    // Replaces the full contents, so data must hold at least the size given in the description.
    // Nothing is uploaded when no data buffer comes back.
    if (DataBufferGLES* dataBuffer = gles.RefreshDataBuffer(0, size, gles.GetDataBufferUsage()))
        dataBuffer->Upload(0, size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    const uint32_t total = gles.GetDesc().size;
    // An offset equal to the total is accepted and yields an empty span. Rejecting larger ones
    // here also keeps the subtraction total - offset below from wrapping around.
    if (offset > total)
        return nullptr;
    WriteStaging& staging = m_WriteStaging[buffer];
    // Only the mapped span goes up; a dynamic buffer is far larger than most writes into it.
    const uint32_t end = size != 0 && size <= total - offset ? offset + size : total;
    // A size of 0, or one that runs past the end, means the rest of the buffer. With a total of
    // 256 and an offset of 64, size 0 stages 192 bytes and size 32 stages 32. The staged bytes do
    // not show the buffer's current contents, so the caller must write the whole part it reports
    // to EndBufferWrite.
    staging.bytes.resize(end - offset);
    staging.offset = offset;
    staging.open = true;
    // The pointer refers to the staging vector and holds until the next BeginBufferWrite on the
    // same buffer, which may reallocate it, or until DeleteBuffer.
    return staging.bytes.data();
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, uint32_t bytesWritten)
{
    const auto found = m_WriteStaging.find(buffer);
    // The staging entry outlives the write so its memory can be reused; the open flag is what
    // tells a write in progress from a finished one. A call without a matching BeginBufferWrite
    // does nothing.
    if (found == m_WriteStaging.end() || !found->second.open)
        return;
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    WriteStaging& staging = found->second;
    staging.open = false;
    // Limits the upload to what was staged: reporting 500 bytes for a 192-byte span uploads 192.
    // The count is measured from the start of the span, not of the buffer.
    const uint32_t size = std::min<uint32_t>(bytesWritten, uint32_t(staging.bytes.size()));
    if (DataBufferGLES* dataBuffer = gles.RefreshDataBuffer(0, staging.offset + size, gles.GetDataBufferUsage()))
        dataBuffer->Upload(staging.offset, size, staging.bytes.data());
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // References held by the device are dropped before the memory is freed. The maps are keyed by
    // address, so a stale entry could otherwise be picked up by a later buffer allocated at the
    // same place.
    CancelSkinRequestsUsing(buffer);
    m_WriteStaging.erase(buffer);
    m_BufferWriteStamps.erase(buffer);
    m_CounterStamps.erase(buffer);
    const auto registered = m_ComputeBuffersByID.find(buffer->GetDesc().bufferID);
    // The id may since have been taken over by another buffer, whose registration must survive
    // this deletion.
    if (registered != m_ComputeBuffersByID.end() && registered->second == buffer)
        m_ComputeBuffersByID.erase(registered);
    for (GfxBuffer*& owner : m_CounterOwners)
        if (owner == buffer)
            owner = nullptr;
    for (GfxBuffer*& target : m_RandomWriteBuffers)
        if (target == buffer)
            target = nullptr;
    UnregisterBuffer(buffer);
    VZ_DELETE(buffer, kMemGfxDevice);
}

VertexDeclaration* GfxDeviceGLES::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    return m_VertexDeclarationCache.GetVertexDeclaration(layout);
}

// Points the vertex attributes at the draw's streams, starting at firstVertex, and skips the work
// if the last binding still applies. Needs a non-null declaration and an active program, which the
// callers check first.
void GfxDeviceGLES::BindStreams(const StereoDrawArguments& draw, uint32_t firstVertex)
{
    VertexStreamGLES streams[16];
    const int count = std::min<int>(draw.streamCount, 16);
    for (int i = 0; i < count; ++i)
    {
        DataBufferGLES* data = DataOf(draw.streams[i].buffer);
        // A missing buffer is kept as name 0 instead of being left out, so the stream indices
        // still match those in the declaration.
        streams[i] = VertexStreamGLES{data != nullptr ? data->GetName() : 0, draw.streams[i].stride};
    }
    const VertexDeclarationGLES& declaration = *static_cast<const VertexDeclarationGLES*>(draw.declaration);
    // The vertex array is bound before the comparison below, because attribute state in OpenGL ES
    // belongs to the bound vertex array object.
    if (GetGraphicsCaps().gles.useVertexArrayObjects)
        m_Api.BindVertexArray(m_Contexts->GetCurrentVertexArray(m_Api));
    const uint32_t channelMask = uint32_t(m_StateGLES.activeProgram->GetVertexChannelMask());
    // Runs of draws share layout and buffers; while nothing touched the attributes they still hold.
    BoundStreams& bound = m_BoundStreams;
    // The generation shows whether attributes were changed elsewhere since the last bind. The
    // channel mask is compared too, because another program can read different channels from the
    // same layout. The buffer names and strides are compared last, one stream at a time.
    if (bound.valid && m_Api.IsCacheValid() && bound.generation == m_Api.GetVertexAttribGeneration() &&
        bound.declarationSerial == declaration.serial && bound.channelMask == channelMask &&
        bound.firstVertex == firstVertex && bound.count == count)
    {
        bool same = true;
        for (int i = 0; i < count && same; ++i)
            same = bound.streams[i].buffer == streams[i].buffer && bound.streams[i].stride == streams[i].stride;
        if (same)
            return;
    }
    bound.valid = BindVertexAttributes(m_ProgramLink, channelMask, declaration.channels, streams, count,
                                       int(firstVertex), 0);
    // Read after the bind, so that changes made by the bind itself do not count as a later
    // disturbance.
    bound.generation = m_Api.GetVertexAttribGeneration();
    bound.channelMask = channelMask;
    bound.firstVertex = firstVertex;
    bound.count = count;
    std::copy(streams, streams + count, bound.streams);
    // A declaration made outside the cache has no serial and is never taken for the last one.
    bound.declarationSerial = declaration.serial;
    bound.valid = bound.valid && declaration.serial != 0;
}

// Sends matrices to the current variant, under two separate rules: the world pair follows
// transformDirty, while view and projection follow a stamp kept per variant. Plain glUniform calls
// write to the program in use, so BeforeDrawCall runs ApplyForDraw first.
void GfxDeviceGLES::SendBuiltinMatrices()
{
    GlslGpuProgramGLES* program = m_StateGLES.activeProgram;
    ProgramVariantGLES* variant = program->GetCurrentVariant();
    if (variant == nullptr || m_StateGLES.activeParams == nullptr)
        return;
    const GpuProgramParameters& params = *m_StateGLES.activeParams;
    auto send = [&](int slot, const Matrix4x4f& matrix)
    {
        const int location = variant->builtinMatrixLocations[slot];
        // A negative location means this variant has no uniform for the slot, so there is nothing
        // to send.
        if (location < 0)
            return;
        const GpuProgramParameters::BuiltinMatrixSlot& info = params.GetBuiltinMatrixSlot(slot);
        // A matrix declared as four vectors takes the same sixteen floats, column by column.
        if (info.rows == 4 && info.columns == 4)
            m_Api.gl.glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m_Data);
        else
            m_Api.gl.glUniform4fv(location, 4, matrix.m_Data);
    };
    if (m_StateGLES.transformDirty)
    {
        const Matrix4x4f& world = m_State.world;
        send(GpuProgramParameters::kBuiltinObjectToWorld, world);
        Matrix4x4f inverse;
        // Starts from identity so that each element has a defined value whatever InvertMatrix3x4
        // leaves unwritten.
        inverse.SetIdentity();
        InvertMatrix3x4(world, inverse);
        send(GpuProgramParameters::kBuiltinWorldToObject, inverse);
    }
    if (GetMatrixChangeBits() != 0)
    {
        // Uniforms belong to a program, so one dirty flag could not serve several variants. Say
        // variants A and B both hold stamp 7 and a matrix changes: the stamp becomes 8, A sends
        // and records 8 at its draw, and B still holds 7 and so sends at its own next draw.
        ++m_StateGLES.matrixStamp;
        ClearMatrixChangeBits();
    }
    if (variant->matrixStamp != m_StateGLES.matrixStamp)
    {
        const Matrix4x4f* matrices = m_State.builtins.matrices;
        send(GpuProgramParameters::kBuiltinMatrixV, matrices[kShaderMatMatrixV]);
        send(GpuProgramParameters::kBuiltinMatrixInvV, matrices[kShaderMatMatrixInvV]);
        send(GpuProgramParameters::kBuiltinProjection, matrices[kShaderMatGLStateMatrixProjection]);
        send(GpuProgramParameters::kBuiltinMatrixVP, matrices[kShaderMatMatrixVP]);
        variant->matrixStamp = m_StateGLES.matrixStamp;
    }
}

// Brings pending state up to date just before a draw. The order matters: the program's parameters
// are applied before the matrices are sent, and random-write targets are bound before the barriers
// are issued.
void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffer().PrepareForDraw(false);
    // The product is worked out only when a draw follows a change, by starting from the view
    // matrix and multiplying the world matrix into it. It comes before the program check, so it is
    // refreshed even if no program is active.
    if (m_State.worldViewDirty)
    {
        m_State.worldView = m_State.builtins.matrices[kShaderMatMatrixV];
        MultiplyMatrices4x4(m_State.worldView, m_State.world);
        m_State.worldViewDirty = false;
    }
    if (m_StateGLES.activeProgram == nullptr || m_StateGLES.activeParams == nullptr)
        return;
    m_StateGLES.activeProgram->ApplyForDraw(m_StateGLES.programChangeCount, *m_StateGLES.activeParams,
                                            int(m_StateGLES.instanceBatch));
    SendBuiltinMatrices();
    // Cleared only after the matrices were sent. The early return above leaves the flag set, so
    // the change waits for a draw that has a program.
    m_StateGLES.transformDirty = false;
    GetSinglePassStereoBlock().BeforeDrawCall();
    if ((GetGraphicsCaps().shaderCaps & kShaderCapRandomWrite) != 0)
    {
        BindRandomWriteTargets();
        // What this draw reads decides what is issued; an indirect draw also reads its arguments.
        m_StateGLES.barriers.m_ConsumerBarriers = m_IndirectDraw ? kBarrierConsumerIndirectDraw : kBarrierConsumerDraw;
        IssuePendingBarriers();
    }
}

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                                int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                                VertexDeclaration* declaration)
{
    if (declaration == nullptr || !HasActiveProgram())
        return;
    StereoDrawArguments draw;
    draw.indexBuffer = indexBuffer;
    draw.topology = topology;
    draw.streams = streams;
    draw.streamCount = streamCount;
    draw.ranges = ranges;
    draw.rangeCount = rangeCount;
    draw.declaration = declaration;

    // With base vertex support a single binding at vertex 0 serves all the ranges, because
    // DrawRanges passes each range's base vertex to the draw call itself.
    if (GetGraphicsCaps().gles.hasBaseVertex)
    {
        BindStreams(draw, 0);
        m_LastBaseVertex = 0;
    }
    BeforeDrawCall();
    // The stereo block decides how the draw is issued and reaches the API through
    // StereoLink::DrawStereo. The argument struct holds borrowed pointers, so streams and ranges
    // must stay valid until this returns.
    GetSinglePassStereoBlock().Draw(draw);

    // Recorded once the draw is issued, so that a later write to these buffers can tell that the
    // GPU may still be reading them.
    if (DataBufferGLES* data = DataOf(indexBuffer))
        data->RecordGpuUse();
    for (int32_t i = 0; i < streamCount; ++i)
        if (DataBufferGLES* data = DataOf(streams[i].buffer))
            data->RecordGpuUse();
    m_StateGLES.uniformBuffers.MarkUsed();
}

// Issues one API draw per range and adds it to the statistics. Expects BeforeDrawCall to have run
// already.
void GfxDeviceGLES::DrawRanges(const StereoDrawArguments& draw, bool stereoInstanced)
{
    const bool hasBaseVertex = GetGraphicsCaps().gles.hasBaseVertex;
    GfxDeviceStats::DrawCounters& stats = m_Stats.draws;
    for (int32_t i = 0; i < draw.rangeCount; ++i)
    {
        const DrawBuffersRange& range = draw.ranges[i];
        if (!hasBaseVertex && int(range.baseVertex) != m_LastBaseVertex)
        {
            BindStreams(draw, range.baseVertex);
            m_LastBaseVertex = int(range.baseVertex);
        }
        int instances = int(range.instanceCount);
        // Stereo instancing draws each instance twice, once per eye. A count of 0 stands for a
        // plain draw and so becomes 2, while 3 becomes 6.
        if (stereoInstanced)
            instances = instances == 0 ? 2 : instances * 2;
        int64_t count = range.vertexCount;
        DataBufferGLES* indices = DataOf(draw.indexBuffer);
        if (indices != nullptr)
        {
            m_Api.BindElementBuffer(indices->GetName());
            // Only a stride of 4 selects 32-bit indices; any other stride is read as 16-bit.
            const int indexSize = draw.indexBuffer->GetDesc().stride == 4 ? 4 : 2;
            m_Api.DrawElements(range.topology, range.firstIndexByte, int(range.indexCount),
                               hasBaseVertex ? int(range.baseVertex) : 0, instances, indexSize);
            count = range.indexCount;
        }
        else
            m_Api.DrawArrays(range.topology, int(range.firstVertex), int(range.vertexCount), instances);

        // Uses the range's own instance count, not the doubled stereo one, and treats 0 as 1. A
        // range of 36 triangle indices with 3 instances adds 12 * 3 = 36 primitives, even when 6
        // instances were issued.
        const int64_t n = std::max<int64_t>(1, range.instanceCount);
        ++stats.drawCalls;
        stats.primitives += PrimitiveCount(range.topology, count) * n;
        stats.vertices += int64_t(range.vertexCount) * n;
        // One call counts as one batch however many ranges it has, while drawCalls rises with each
        // range.
        if (i == 0)
            ++stats.batches;
    }
}

bool GfxDeviceGLES::HasActiveProgram()
{
    // The engine selects a program before it draws; without one there is nothing sensible to draw with.
    if (m_StateGLES.activeProgram != nullptr && m_StateGLES.activeParams != nullptr)
        return true;
    WarningString(kNoProgramWarning);
    return false;
}

void GfxDeviceGLES::DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (!HasActiveProgram())
        return;
    // No vertex streams are bound here: the vertex shader has to make its output without them, for
    // example from the vertex index.
    BeforeDrawCall();
    m_Api.DrawArrays(topology, 0, vertexCount, instanceCount);
}

void GfxDeviceGLES::DrawIndexedNullGeometry(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount,
                                            int32_t instanceCount, int32_t firstIndex)
{
    DataBufferGLES* indices = DataOf(indexBuffer);
    // The buffer test comes first, so a missing index buffer drops the draw silently, without the
    // program warning.
    if (indices == nullptr || !HasActiveProgram())
        return;
    BeforeDrawCall();
    m_Api.BindElementBuffer(indices->GetName());
    const int indexSize = indexBuffer->GetDesc().stride == 4 ? 4 : 2;
    // The API takes a byte offset, so index 6 in a 16-bit buffer becomes 12. Both operands are
    // widened before the multiplication so that it is done at pointer width.
    m_Api.DrawElements(topology, uintptr_t(firstIndex) * uintptr_t(indexSize), indexCount, 0, instanceCount, indexSize);
    indices->RecordGpuUse();
}

void GfxDeviceGLES::BeforeIndirectDraw(GfxBuffer* argumentsBuffer)
{
    // The arguments may have been written by a shader: the draw then needs the command barrier too.
    m_StateGLES.barriers.MarkPending(m_BufferWriteStamps[argumentsBuffer], kBarrierCommand);
    // Raised only around BeforeDrawCall, which reads it to choose the barrier consumer. Left set,
    // it would make later direct draws count as indirect ones.
    m_IndirectDraw = true;
    BeforeDrawCall();
    m_IndirectDraw = false;
}

void GfxDeviceGLES::DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                        VertexDeclaration* declaration, GfxPrimitiveType topology,
                                        GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    DataBufferGLES* arguments = DataOf(argumentsBuffer);
    // HasActiveProgram must pass before BindStreams, which reads the channel mask from the active
    // program without a check of its own.
    if (declaration == nullptr || arguments == nullptr || !HasActiveProgram())
        return;
    StereoDrawArguments draw;
    draw.indexBuffer = indexBuffer;
    draw.topology = topology;
    draw.streams = streams;
    draw.streamCount = streamCount;
    draw.declaration = declaration;
    // The struct only carries the stream data to BindStreams; its ranges stay unused, because the
    // counts come from the arguments buffer.
    BindStreams(draw, 0);
    m_LastBaseVertex = 0;
    BeforeIndirectDraw(argumentsBuffer);
    if (DataBufferGLES* indices = DataOf(indexBuffer))
    {
        m_Api.BindElementBuffer(indices->GetName());
        m_Api.DrawElementsIndirect(topology, arguments->GetName(), argumentsOffset,
                                   indexBuffer->GetDesc().stride == 4 ? 4 : 2);
        indices->RecordGpuUse();
    }
    else
        m_Api.DrawArraysIndirect(topology, arguments->GetName(), argumentsOffset);
    arguments->RecordGpuUse();
    for (int32_t i = 0; i < streamCount; ++i)
        if (DataBufferGLES* data = DataOf(streams[i].buffer))
            data->RecordGpuUse();
    m_StateGLES.uniformBuffers.MarkUsed();
}

void GfxDeviceGLES::DrawNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                                             uint32_t argumentsOffset)
{
    DataBufferGLES* arguments = DataOf(argumentsBuffer);
    if (arguments == nullptr || !HasActiveProgram())
        return;
    BeforeIndirectDraw(argumentsBuffer);
    m_Api.DrawArraysIndirect(topology, arguments->GetName(), argumentsOffset);
    arguments->RecordGpuUse();
}

void GfxDeviceGLES::DrawIndexedNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer,
                                                    GfxBuffer* argumentsBuffer, uint32_t argumentsOffset)
{
    DataBufferGLES* arguments = DataOf(argumentsBuffer);
    DataBufferGLES* indices = DataOf(indexBuffer);
    if (arguments == nullptr || indices == nullptr || !HasActiveProgram())
        return;
    BeforeIndirectDraw(argumentsBuffer);
    m_Api.BindElementBuffer(indices->GetName());
    m_Api.DrawElementsIndirect(topology, arguments->GetName(), argumentsOffset,
                               indexBuffer->GetDesc().stride == 4 ? 4 : 2);
    arguments->RecordGpuUse();
    indices->RecordGpuUse();
}

// The stereo block's operations land on the current context's targets and the constant buffers.
void GfxDeviceGLES::StereoLink::SetViewport(const GfxRectInt& rect)
{
    // Goes straight to the framebuffer and leaves m_StateGLES.viewport alone, so GetViewport keeps
    // returning the engine's rectangle and not one eye's.
    m_Device.GetFramebuffer().SetViewport(ToGLES(rect));
}

void GfxDeviceGLES::StereoLink::OnScissorRectsChanged(const GfxRectInt&, const GfxRectInt&)
{
    m_Device.EnableStereoScissor(true);
}

void GfxDeviceGLES::StereoLink::SetScissor(const GfxRectInt& rect)
{
    m_Device.SetStereoScissorRect(rect);
}

void GfxDeviceGLES::StereoLink::SetActiveEye(int32_t eye, bool perEyeOnly)
{
    m_Device.BindStereoConstantBuffers(eye, perEyeOnly);
}

void GfxDeviceGLES::StereoLink::InitStereoConstants(int32_t set, const char*, const Vector4f*)
{
    // The set number is the buffer's id: the block names the sets, the cache only needs them apart.
    const std::vector<uint8_t> zero(kStereoConstantSetSize, 0);
    // The zeroed block gives the set defined contents until the first upload. The name and vector
    // arguments are ignored.
    m_Device.CreateStereoConstantBuffer(set, uint32_t(set), uint32_t(kStereoConstantSetSize), zero.data());
}

void GfxDeviceGLES::StereoLink::UploadStereoConstants(int32_t set, const void* image)
{
    m_Device.UpdateStereoConstantBuffer(set, image);
}

void GfxDeviceGLES::StereoLink::SetStereoConstantMatrix(int32_t set, int32_t byteOffset, const Matrix4x4f& matrix)
{
    m_Device.SetStereoConstantBufferMatrix(set, byteOffset, matrix.m_Data);
}

void GfxDeviceGLES::StereoLink::SetStereoConstantVector(int32_t set, int32_t byteOffset, const float vector[4])
{
    m_Device.SetStereoConstantBufferVector(set, byteOffset, vector);
}

void GfxDeviceGLES::EnableStereoScissor(bool enable)
{
    m_StateGLES.scissorEnabled = enable;
}

void GfxDeviceGLES::SetStereoScissorRect(const GfxRectInt& rect)
{
    // The eye's rectangle is not stored, so GetScissorRect still returns the one last given to
    // SetScissorRect.
    GetFramebuffer().SetScissor(ToGLES(rect));
}

void GfxDeviceGLES::BindStereoConstantBuffers(int32_t eye, bool perEyeOnly)
{
    m_StateGLES.uniformBuffers.UploadAndBind(eye, perEyeOnly);
}

void GfxDeviceGLES::CreateStereoConstantBuffer(int32_t slot, uint32_t id, uint32_t size, const void* data)
{
    // An out-of-range slot is ignored, which keeps the write to m_StereoBuffers in bounds. The
    // slot then holds the cache index that the update methods below use.
    if (slot < 0 || slot >= kStereoConstantSets)
        return;
    m_StereoBuffers[slot] = m_StateGLES.uniformBuffers.GetOrCreate(UniformBufferCacheGLES::MakeKey(id, size), data, size);
}

void GfxDeviceGLES::UpdateStereoConstantBuffer(int32_t slot, const void* data)
{
    // Slots without a buffer are skipped, so updates that arrive before InitStereoConstants have
    // no effect. The image must hold kStereoConstantSetSize bytes, since that many are read.
    if (HasStereoBuffer(slot))
        m_StateGLES.uniformBuffers.SetValue(int(m_StereoBuffers[slot]), 0, data, uint32_t(kStereoConstantSetSize));
}

void GfxDeviceGLES::SetStereoConstantBufferMatrix(int32_t slot, int32_t byteOffset, const float* data)
{
    // Writes 64 bytes, the sixteen floats of one matrix, and leaves the rest of the set as it was.
    // The offset is in bytes, so a second matrix packed right after one at 0 goes to 64.
    if (HasStereoBuffer(slot))
        m_StateGLES.uniformBuffers.SetValue(int(m_StereoBuffers[slot]), uint32_t(byteOffset), data, 64);
}

void GfxDeviceGLES::SetStereoConstantBufferVector(int32_t slot, int32_t byteOffset, const float* data)
{
    // Sixteen bytes are one vector of four floats.
    if (HasStereoBuffer(slot))
        m_StateGLES.uniformBuffers.SetValue(int(m_StereoBuffers[slot]), uint32_t(byteOffset), data, 16);
}

// The last step of a DrawBuffers call: streams and state were prepared before the stereo block was
// asked to draw, so only the ranges remain to be issued.
void GfxDeviceGLES::StereoLink::DrawStereo(const StereoDrawArguments& draw, bool instanced)
{
    m_Device.DrawRanges(draw, instanced);
}
