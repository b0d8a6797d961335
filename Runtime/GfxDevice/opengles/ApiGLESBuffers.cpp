/*
 * Creates, fills, maps, copies, clears and deletes GL buffers, sending a bind only when the cached
 * slot holds another name. Data operations go through BindDataBuffer, which picks and binds a
 * target, and then act on the buffer that target holds. The slot table m_BufferBindings is shared
 * with the draw and state cache code, so a bind made here counts there too. Deletion clears the
 * name from that table and from the vertex attribute records before GL can hand it out again.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

void ApiGLES::BindBufferSlot(int slot, GLuint name)
{
    // With an invalid cache the bind goes out even when the names match, which brings GL and the
    // entry back in step.
    if (m_CacheValid && m_BufferBindings[slot] == name)
        return;
    m_BufferBindings[slot] = name;
    gl.glBindBuffer(gles::kBufferTarget[slot], name);
}

// Returns the target really bound, which may differ from the one asked for, so callers must hand
// the result on to GL. When an index buffer upload is redirected, the element array binding stays
// as it was.
GLenum ApiGLES::BindDataBuffer(GLuint name, int targetIndex)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    // Outside Mali every upload, map and copy goes through one target, so no draw binding is disturbed.
    if (!caps.usePerUsageUploadTargets && caps.hasCopyBuffer)
        targetIndex = kGLESBufferSlotCopyWrite;
    BindBufferSlot(targetIndex, name);
    return gles::kBufferTarget[targetIndex];
}

GLuint ApiGLES::CreateGLBuffer(int targetIndex, GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    const GLenum target = BindDataBuffer(name, targetIndex);
    gl.glBufferData(target, size, data, usage);
    return name;
}

void ApiGLES::BufferGLData(GLuint name, int targetIndex, GLsizeiptr size, const void* data, GLenum usage)
{
    gl.glBufferData(BindDataBuffer(name, targetIndex), size, data, usage);
}

void ApiGLES::BufferGLSubData(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr size, const void* data)
{
    gl.glBufferSubData(BindDataBuffer(name, targetIndex), offset, size, data);
}

void* ApiGLES::MapGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    return gl.glMapBufferRange(BindDataBuffer(name, targetIndex), offset, length, access);
}

void ApiGLES::UnmapGLBuffer(GLuint name, int targetIndex)
{
    gl.glUnmapBuffer(BindDataBuffer(name, targetIndex));
}

// GL counts offset from the start of the mapped range, not of the buffer: after mapping at 256,
// flushing bytes 256 to 319 takes offset 0 and length 64.
void ApiGLES::FlushGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length)
{
    gl.glFlushMappedBufferRange(BindDataBuffer(name, targetIndex), offset, length);
}

void ApiGLES::CopyGLBuffer(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                           GLsizeiptr size)
{
    BindDataBuffer(destination, kGLESBufferSlotCopyWrite);
    // BindDataBuffer could redirect the source to the copy write slot and push out the
    // destination, so the source is bound by slot.
    BindBufferSlot(kGLESBufferSlotCopyRead, source);
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, sourceOffset, destinationOffset, size);
}

void ApiGLES::ClearGLBuffer(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length)
{
    if (length <= 0)
        return;
    // The old contents of the range can be dropped because memset rewrites every byte of it.
    void* data = MapGLBuffer(name, targetIndex, offset, length, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (data != nullptr)
        std::memset(data, 0, size_t(length));
    UnmapGLBuffer(name, targetIndex);
}

void ApiGLES::UnbindBufferEverywhere(GLuint name)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& g = caps.gles;
    auto unbind = [this, name](int slot) {
        if (m_BufferBindings[slot] == name)
        {
            m_BufferBindings[slot] = 0;
            gl.glBindBuffer(gles::kBufferTarget[slot], 0);
        }
    };
    unbind(kGLESBufferSlotArray);
    unbind(kGLESBufferSlotElementArray);
    if (g.hasCopyBuffer)
    {
        unbind(kGLESBufferSlotCopyRead);
        unbind(kGLESBufferSlotCopyWrite);
    }
    if ((caps.shaderCaps & kShaderCapCompute) != 0)
        unbind(kGLESBufferSlotDispatchIndirect);
    if (g.hasDrawIndirect)
        unbind(kGLESBufferSlotDrawIndirect);
    // slot is the first cache entry of a kind: uniform binding 3 sits at kGLESBufferSlotUniform +
    // 3.
    struct Indexed
    {
        GLenum target;
        int slot;
        int count;
    };
    const Indexed indexed[4] = {{GL_UNIFORM_BUFFER, kGLESBufferSlotUniform, kGLESUniformBindingCount},
                                {GL_TRANSFORM_FEEDBACK_BUFFER, kGLESBufferSlotTransformFeedback, kGLESTransformFeedbackBindingCount},
                                {GL_SHADER_STORAGE_BUFFER, kGLESBufferSlotStorage, kGLESStorageBindingCount},
                                {GL_ATOMIC_COUNTER_BUFFER, kGLESBufferSlotAtomicCounter, kGLESAtomicCounterBindingCount}};
    for (const Indexed& kind : indexed)
        for (int i = 0; i < kind.count; ++i)
            if (m_BufferBindings[kind.slot + i] == name)
            {
                m_BufferBindings[kind.slot + i] = 0;
                gl.glBindBufferBase(kind.target, GLuint(i), 0);
            }
}

void ApiGLES::DeleteGLBuffer(GLuint& name)
{
    // 0 names no buffer, and -1 is what this method leaves behind, so a second delete through the
    // same variable does nothing.
    if (name == 0 || name == GLuint(-1))
        return;
    UnbindBufferEverywhere(name);
    // GL detaches the buffer from the attributes that read it; a new buffer can get the same name, so
    // the records naming it must not match that buffer later.
    for (GLESVertexAttribRecord& record : m_VertexAttribs)
        if (record.buffer == name)
            record = GLESVertexAttribRecord();
    ++m_VertexAttribGeneration;
    gl.glDeleteBuffers(1, &name);
    name = GLuint(-1);
}
