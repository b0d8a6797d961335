/*
 * Runs compute shaders and GPU skinning on OpenGL ES. A compute program is compiled from GLSL
 * text, its resources are bound, and a dispatch then makes it current and issues the barriers that
 * those binds marked, so binding has to come before dispatching. Storage buffers share one table
 * of write stamps, m_BufferWriteStamps, which binds, uploads, readbacks and indirect dispatches
 * use to order themselves after earlier shader writes. Skinning requests are checked and described
 * here, queued, and drawn by FlushSkinning. Dispatches and skinning both ask the active draw
 * program to bind itself again afterwards.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinPoseBuffer.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
const int kComputeStage = 5;

// The handle holds an untyped pointer, null when creation failed or the program was destroyed, so
// callers test the result.
ComputeProgramGLES* ProgramOf(ComputeProgramHandle handle)
{
    return static_cast<ComputeProgramGLES*>(handle.object);
}

// The result can be null even for a valid buffer, so callers test it before they touch GL.
DataBufferGLES* DataOf(GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<BufferGLES*>(buffer)->GetDataBuffer() : nullptr;
}
} // namespace

bool GfxDeviceGLES::HasCompute() const
{
    return (GetGraphicsCaps().shaderCaps & kShaderCapCompute) != 0;
}

// On failure the handle stays null and the GL objects made so far are deleted, so a null object is
// the sign of failure to test for.
void GfxDeviceGLES::CreateComputeProgram(ComputeProgramHandle& outProgram, const char*, const uint8_t* code,
                                         uint32_t codeSize)
{
    outProgram.object = nullptr;
    if (!HasCompute() || code == nullptr || codeSize == 0)
        return;
    // The code comes with a length and need not end in a zero byte; the copy supplies the
    // terminator that c_str() promises.
    const std::string source(reinterpret_cast<const char*>(code), codeSize);
    GLuint shader = CompileGLShader(m_Api, kComputeStage, source.c_str());
    if (!CheckGLShader(m_Api, shader))
    {
        DeleteGLShader(m_Api, shader);
        return;
    }
    GLuint program = CreateGLComputeProgram(m_Api, shader);
    // A linked program no longer needs its shader object, so it is deleted before the link result
    // is even looked at.
    DeleteGLShader(m_Api, shader);
    if (!CheckGLProgram(m_Api, program))
    {
        ErrorString("ERROR: Unable to link compute shader!");
        DeleteGLProgram(m_Api, program);
        return;
    }
    ComputeProgramGLES* result = VZ_NEW(ComputeProgramGLES, kMemGfxDevice)();
    result->name = program;
    // GL writes three ints here, the local sizes in x, y and z. ResolveComputeProgramResources
    // copies them into the kernel.
    m_Api.gl.glGetProgramiv(program, GL_COMPUTE_WORK_GROUP_SIZE, result->threadGroupSize);
    outProgram.object = result;
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ComputeProgramGLES* object = ProgramOf(program);
    if (object == nullptr)
        return;
    // GL puts off deleting a program while it is current, so it is unbound first.
    if (m_Api.GetProgram() == object->name)
        m_Api.UseProgram(0, false);
    // SetComputeValueParam follows this pointer, which would otherwise lead to freed memory.
    if (m_PreparedCompute == object)
        m_PreparedCompute = nullptr;
    DeleteGLProgram(m_Api, object->name);
    VZ_DELETE(object, kMemGfxDevice);
    program.object = nullptr;
}

// Writes through the glProgramUniform calls, which name their program, so it need not be current.
// Returns false when nothing was set.
bool GfxDeviceGLES::SetComputeUniform(ComputeProgramHandle program, const ComputeUniformGLES& uniform, uint32_t size,
                                      const void* data)
{
    const ComputeProgramGLES* object = ProgramOf(program);
    // GL reports location -1 for a uniform that is not active in the program; such a value is
    // dropped without a message.
    if (object == nullptr || data == nullptr || uniform.location < 0)
        return false;
    const int elements = int(size / 4);
    // Elements are 4 bytes each. An array of two vec3 expects 3 * 1 * 2 = 6: 32 bytes hold 8 and
    // the last 2 are ignored, while 20 bytes hold 5 and are refused, since GL would read past the
    // end of the data.
    const int expected = uniform.rows * uniform.columns * uniform.arraySize;
    if (elements > expected)
        WarningString(Format("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. The "
                             "excess data is being discarded.",
                             elements, expected)
                          .c_str());
    else if (elements < expected)
    {
        ErrorString(Format("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not "
                           "set uniform.",
                           elements, expected)
                        .c_str());
        return false;
    }
    const GLESEntryPoints& gl = m_Api.gl;
    const GLuint name = object->name;
    const GLint at = uniform.location;
    const GLsizei count = uniform.arraySize;
    const int rows = uniform.rows, columns = uniform.columns;
    // rows - 1 indexes the four-entry function tables below, so the range has to be checked before
    // them.
    if (rows < 1 || rows > 4 || columns < 1 || columns > 4)
        return false;
    if (uniform.type == ComputeUniformGLES::kFloat)
    {
        const GLfloat* f = static_cast<const GLfloat*>(data);
        if (columns == 1)
        {
            const decltype(gl.glProgramUniform1fv) vectors[4] = {gl.glProgramUniform1fv, gl.glProgramUniform2fv,
                                                                 gl.glProgramUniform3fv, gl.glProgramUniform4fv};
            vectors[rows - 1](name, at, count, f);
            return true;
        }
        // GL has no matrix type with a single row.
        if (rows == 1)
            return false;
        // The key is columns, then rows, in the order of GL's own names: 23 is 2 columns of 3
        // rows, a mat2x3. GL_FALSE tells GL that the data is stored column by column.
        switch (columns * 10 + rows)
        {
        case 22: gl.glProgramUniformMatrix2fv(name, at, count, GL_FALSE, f); break;
        case 33: gl.glProgramUniformMatrix3fv(name, at, count, GL_FALSE, f); break;
        case 44: gl.glProgramUniformMatrix4fv(name, at, count, GL_FALSE, f); break;
        case 23: gl.glProgramUniformMatrix2x3fv(name, at, count, GL_FALSE, f); break;
        case 24: gl.glProgramUniformMatrix2x4fv(name, at, count, GL_FALSE, f); break;
        case 32: gl.glProgramUniformMatrix3x2fv(name, at, count, GL_FALSE, f); break;
        case 34: gl.glProgramUniformMatrix3x4fv(name, at, count, GL_FALSE, f); break;
        case 42: gl.glProgramUniformMatrix4x2fv(name, at, count, GL_FALSE, f); break;
        case 43: gl.glProgramUniformMatrix4x3fv(name, at, count, GL_FALSE, f); break;
        default: return false;
        }
        return true;
    }
    if (uniform.type == ComputeUniformGLES::kInt)
    {
        const decltype(gl.glProgramUniform1iv) vectors[4] = {gl.glProgramUniform1iv, gl.glProgramUniform2iv,
                                                             gl.glProgramUniform3iv, gl.glProgramUniform4iv};
        vectors[rows - 1](name, at, count, static_cast<const GLint*>(data));
        return true;
    }
    const decltype(gl.glProgramUniform1uiv) vectors[4] = {gl.glProgramUniform1uiv, gl.glProgramUniform2uiv,
                                                          gl.glProgramUniform3uiv, gl.glProgramUniform4uiv};
    vectors[rows - 1](name, at, count, static_cast<const GLuint*>(data));
    return true;
}

void GfxDeviceGLES::BindComputeTexture(TextureID texture, int unit, int samplerState)
{
    if (texture.m_ID == 0)
        return;
    GLESTexture* record = GetOrCreateTextureRecord(texture, GL_TEXTURE_2D);
    if (record == nullptr)
        return;
    // This marks the barrier only; BeginDispatch issues it.
    NoteTextureSampled(*record);
    SetDeviceTexture(m_Api, m_StateGLES.textureUnits, unit, record->name, record->target, samplerState);
}

void GfxDeviceGLES::BindComputeBufferGLES(GfxBuffer* buffer, int binding, bool read, bool write)
{
    DataBufferGLES* data = DataOf(buffer);
    if (data == nullptr)
        return;
    if (read)
        data->RecordGpuUse();
    // The entry starts at 0 on first use, the stamp of a buffer that no shader has written.
    uint64_t& stamp = m_BufferWriteStamps[buffer];
    // Uses the old stamp, so it has to run before a write replaces it; otherwise the dispatch
    // would not wait for the earlier write.
    m_StateGLES.barriers.MarkPending(stamp, kBarrierShaderStorage);
    if (write)
    {
        stamp = m_StateGLES.barriers.WriteStamp();
        data->RecordWrite();
    }
    m_Api.BindStorageBuffer(binding, data->GetName());
}

void GfxDeviceGLES::BeginDispatch(ComputeProgramGLES& program, uint32_t extraConsumers)
{
    m_Api.UseProgram(program.name, false);
    // The draw program is made current again before the next draw.
    if (m_StateGLES.activeProgram != nullptr)
        m_StateGLES.activeProgram->RequestRebind();
    // IssuePendingBarriers filters the pending kinds by this mask, so it is set right before the
    // call.
    m_StateGLES.barriers.m_ConsumerBarriers = kBarrierConsumerDispatch | extraConsumers;
    IssuePendingBarriers();
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle program, int32_t threadGroupsX, int32_t threadGroupsY,
                                           int32_t threadGroupsZ)
{
    ComputeProgramGLES* object = ProgramOf(program);
    if (object == nullptr)
        return;
    BeginDispatch(*object, 0);
    m_Api.DispatchCompute(threadGroupsX, threadGroupsY, threadGroupsZ);
}

void GfxDeviceGLES::DispatchComputeProgramIndirect(ComputeProgramHandle program, GfxBuffer* argumentsBuffer,
                                                   uint32_t argumentsOffset)
{
    ComputeProgramGLES* object = ProgramOf(program);
    DataBufferGLES* arguments = DataOf(argumentsBuffer);
    if (object == nullptr || arguments == nullptr)
        return;
    // An earlier dispatch may have written these arguments, and GL fetches them as a command
    // rather than as shader storage, which takes a barrier kind of its own. The kind is marked
    // before BeginDispatch and also passed to it as an extra consumer, so that the filter there
    // lets it through.
    m_StateGLES.barriers.MarkPending(m_BufferWriteStamps[argumentsBuffer], kBarrierCommand);
    BeginDispatch(*object, kBarrierBitsGLES[kBarrierCommand]);
    arguments->RecordGpuUse();
    m_Api.DispatchComputeIndirect(arguments->GetName(), argumentsOffset);
}

// Id 0 stands for no buffer. It is handed out for a size of 0 and when compute is not supported,
// and DestroyComputeConstantBuffers and UpdateComputeConstantBuffers skip it.
void GfxDeviceGLES::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, int32_t* outBufferIDs)
{
    for (int32_t i = 0; i < count; ++i)
    {
        outBufferIDs[i] = 0;
        if (!HasCompute() || sizes[i] == 0)
            continue;
        const int32_t id = CreateBufferID();
        m_ComputeConstantBuffers[id] = m_Api.CreateGLBuffer(2, GLsizeiptr(sizes[i]), nullptr, GL_DYNAMIC_DRAW);
        // Later uploads are not told a size, so they look it up here.
        m_ComputeConstantBufferSizes[id] = sizes[i];
        outBufferIDs[i] = id;
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int32_t count, int32_t* bufferIDs)
{
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = m_ComputeConstantBuffers.find(bufferIDs[i]);
        if (bufferIDs[i] == 0 || found == m_ComputeConstantBuffers.end())
            continue;
        m_Api.DeleteGLBuffer(found->second);
        m_ComputeConstantBuffers.erase(found);
        m_ComputeConstantBufferSizes.erase(bufferIDs[i]);
        // A shadow left behind could match the first data of a later buffer under the same id and
        // suppress its upload.
        m_ComputeConstantBufferShadows.erase(bufferIDs[i]);
        // With the caller's id zeroed, a second destroy passes over it.
        bufferIDs[i] = 0;
    }
}

void GfxDeviceGLES::UpdateComputeConstantBuffer(int32_t bufferID, int binding, const void* data)
{
    auto found = m_ComputeConstantBuffers.find(bufferID);
    if (found == m_ComputeConstantBuffers.end() || binding < 0)
        return;
    // Null data binds the buffer without an upload, which is how UpdateComputeResources calls
    // this. Otherwise data must hold the full size given at creation.
    if (data != nullptr)
        m_Api.BufferGLSubData(found->second, 2, 0, GLsizeiptr(m_ComputeConstantBufferSizes[bufferID]), data);
    m_Api.BindUniformBuffer(binding, found->second);
}

void GfxDeviceGLES::SetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, const void* data)
{
    BufferGLES* gles = static_cast<BufferGLES*>(buffer);
    if (gles == nullptr || data == nullptr)
        return;
    const uint64_t total = gles->GetDesc().size;
    // Size 0 stands for the whole buffer and so fits only at offset 0. With a total of 256 and
    // offset 64, 256 exceeds the 192 bytes left and the call returns without writing.
    const uint64_t bytes = size != 0 ? size : total;
    // Never write past the buffer the caller made.
    if (offset > total || bytes > total - offset)
        return;
    uint64_t& stamp = m_BufferWriteStamps[buffer];
    IssueBarrierNow(stamp, kBarrierBufferUpdate);
    DataBufferGLES* storage = gles->GetDataBuffer();
    if (storage == nullptr)
        return;
    // The upload may cover just a part, so storage for the whole buffer has to exist first.
    storage->EnsureAllocated(total);
    storage->Upload(offset, bytes, data);
    stamp = m_StateGLES.barriers.m_BarrierClock;
    // If the barrier above was just issued at clock 7, it left both the clock and m_LastBarrier at
    // 8, so the two match and nothing more is marked.
    if (m_StateGLES.barriers.m_LastBarrier[kBarrierBufferUpdate] != stamp)
        m_StateGLES.barriers.m_PendingBarriers |= kBarrierBitsGLES[kBarrierBufferUpdate];
}

void GfxDeviceGLES::GetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, void* destination)
{
    BufferGLES* gles = static_cast<BufferGLES*>(buffer);
    if (gles == nullptr || destination == nullptr)
        return;
    const uint64_t total = gles->GetDesc().size;
    const uint64_t bytes = size != 0 ? size : total;
    // offset is tested first, so total - offset cannot wrap around. Comparing offset + bytes in 32
    // bits could.
    if (offset > total || bytes > total - offset)
        return;
    // Without this barrier the mapped range might not yet show what shaders wrote.
    IssueBarrierNow(m_BufferWriteStamps[buffer], kBarrierBufferUpdate);
    DataBufferGLES* storage = gles->GetDataBuffer();
    if (storage == nullptr)
        return;
    const void* mapped = storage->Map(offset, bytes, GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    // The mapped pointer ends with Unmap, so the bytes are copied out before it.
    std::memcpy(destination, mapped, size_t(bytes));
    storage->Unmap();
}

// Requests of kind 0 read a compute buffer and are served on the spot, with the status final when
// this returns. Other kinds go to the default implementation.
void GfxDeviceGLES::SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request,
                                        int32_t requestNumber)
{
    if (data == nullptr)
        return;
    if (request.kind != 0)
    {
        GfxDeviceDefaults::SubmitAsyncReadback(data, request, requestNumber);
        return;
    }
    // Set before the checks, so that an early return below reports failure.
    data->status = GfxAsyncReadbackData::kStatusFailed;
    GfxBuffer* buffer = GetComputeBufferForID(request.resourceID);
    // The sum is made in 64 bits, so a large x plus width cannot wrap. A width of 0 has to be
    // refused because GetComputeBufferData would take it for the whole buffer.
    if (buffer == nullptr || request.output == nullptr || request.x < 0 || request.width <= 0 ||
        uint64_t(request.x) + uint64_t(request.width) > buffer->GetDesc().size)
        return;
    GetComputeBufferData(buffer, uint32_t(request.width), uint32_t(request.x), request.output);
    data->status = GfxAsyncReadbackData::kStatusDone;
}

GPUSkinPoseBuffer* GfxDeviceGLES::CreateSkinPoseBuffer()
{
    if (!GetGraphicsCaps().hasTransformFeedbackSkinning)
        return nullptr;
    // The capability says nothing of this context; a pose buffer it could never draw with helps no one.
    if (GetGraphicsCaps().gles.maxTransformFeedbackBuffers < 1 || m_Api.gl.glTransformFeedbackVaryings == nullptr)
        return nullptr;
    return VZ_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice)();
}

void GfxDeviceGLES::DeleteSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer)
{
    if (poseBuffer == nullptr)
        return;
    // Queued skinning requests may still refer to this pose buffer, so they are dropped before it
    // is deleted.
    CancelSkinRequestsUsing(static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer));
    VZ_DELETE(poseBuffer, kMemGfxDevice);
}

// Takes over boneData: it is released here even when there is no pose buffer or no bone to upload,
// so the caller must not use it afterwards.
void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, GPUSkinBoneData* boneData)
{
    if (boneData == nullptr)
        return;
    // The fence guards the work that fills the bones, so it has to complete before they are read
    // or released.
    if (!boneData->fence.IsEmpty())
        SyncFence(boneData->fence);
    if (poseBuffer != nullptr && boneData->bones != nullptr && boneData->boneCount > 0)
        ::UpdateSkinPoseBufferGLES(m_Api, *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), boneData->bones,
                                   uint32_t(boneData->boneCount));
    ReleaseSkinBoneData(boneData);
}

// Turns a skinning request into two vertex streams, the source vertices in stream 0 and the bone
// weights and indices in stream 1, and queues it. Nothing is drawn until a flush.
void GfxDeviceGLES::SkinOnGPU(const GPUSkinningInfo& skinning)
{
    const int bones = skinning.bonesPerVertex;
    const uint32_t flags = skinning.channelFlags;
    if (skinning.poseBuffer == nullptr || skinning.sourceVertices == nullptr || skinning.sourceSkin == nullptr ||
        skinning.vertexCount <= 0 || (bones != 1 && bones != 2 && bones != 4) || (flags & ~7u) != 0)
    {
        // A request that cannot be queued still draws the ones queued before it.
        if (skinning.flush)
            FlushSkinning();
        return;
    }
    const uint8_t kFloat = 0, kUInt32 = 11;
    VertexChannelsInfo layout = {};
    // Running offset, starting behind the 12-byte position. With both extra channels the normal
    // lands at 12 and the tangent at 24, 40 bytes in all; without a normal the tangent moves up to
    // 12 and the total is 28.
    uint32_t offset = 12;
    layout.channels[0] = {0, 0, kFloat, 3};
    if ((flags & kSkinHasNormal) != 0)
    {
        layout.channels[1] = {0, uint8_t(offset), kFloat, 3};
        offset += 12;
    }
    if ((flags & kSkinHasTangent) != 0)
    {
        layout.channels[2] = {0, uint8_t(offset), kFloat, 4};
        offset += 16;
    }
    // Bone weights (floats) then bone indices (32-bit), one bone: the index alone.
    const uint32_t weightBytes = bones >= 2 ? uint32_t(bones) * 4u : 0u;
    if (bones >= 2)
        layout.channels[6] = {1, 0, kFloat, uint8_t(bones)};
    // Four bones put the weights in bytes 0 to 15 and the indices from 16 on, with a stride of 32.
    // A single bone has its index at 0 and a stride of 4.
    layout.channels[5] = {1, uint8_t(weightBytes), kUInt32, uint8_t(bones)};
    // A vertex buffer may carry further channels behind the skinned ones.
    const uint32_t vertexStride = std::max(skinning.sourceVertices->GetDesc().stride, offset);
    // A source stride of 48 over 40 described bytes stays 48, so the 8 bytes behind the tangent
    // are stepped over. A smaller stride is raised to the described size.
    const SkinStreamGLES streams[2] = {{skinning.sourceVertices, vertexStride},
                                       {skinning.sourceSkin, weightBytes + uint32_t(bones) * 4u}};
    SkinOnGPUGLES(streams, 2, *static_cast<TransformFeedbackSkinPoseBuffer*>(skinning.poseBuffer),
                  skinning.destination, uint32_t(skinning.vertexCount), bones, layout, flags, skinning.flush);
}

void GfxDeviceGLES::FlushSkinning()
{
    // Draws need a complete framebuffer even with rasterisation off.
    GetFramebuffer().PrepareForDraw(false);
    FlushSkinOnGPUGLES(m_Api);
    // Skinning draws with programs of its own, so the draw program has to be bound again.
    if (m_StateGLES.activeProgram != nullptr)
        m_StateGLES.activeProgram->RequestRebind();
}

void GfxDeviceGLES::SkinOnGPUGLES(const SkinStreamGLES* streams, int streamCount, TransformFeedbackSkinPoseBuffer& pose,
                                  GfxBuffer* destination, uint32_t vertexCount, int bonesPerVertex,
                                  const VertexChannelsInfo& layout, uint32_t flags, bool flush)
{
    ::SkinOnGPUGLES(m_Api, streams, streamCount, pose, destination, vertexCount, bonesPerVertex, layout, flags, false);
    // The free function is told not to flush, because a flush has to go through FlushSkinning,
    // which prepares the framebuffer before the draws and requests the draw program after them.
    if (flush)
        FlushSkinning();
}
