/*
 * Streams bone matrices through a mapped uniform buffer: GetWriteBuffer maps it, Commit unmaps it
 * and Bind attaches it for the draw, in that order.
 */
#include "Runtime/GfxDevice/opengles/UniformBufferTFMethod.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    // Covers a write that was started but never committed.
    if (m_Mapped)
        m_Api.UnmapGLBuffer(m_Buffer, 2);
    m_Api.DeleteGLBuffer(m_Buffer);
}

float* UniformBufferTFMethod::GetWriteBuffer(size_t floatCount)
{
    const GLsizeiptr bytes = GLsizeiptr(floatCount * sizeof(float));
    if (m_Buffer == 0)
        m_Buffer = m_Api.CreateGLBuffer(2, bytes, nullptr, GL_DYNAMIC_DRAW);
    else
        m_Api.BufferGLData(m_Buffer, 2, bytes, nullptr, GL_DYNAMIC_DRAW); // fresh storage; the old may be in use
    void* mapped = m_Api.MapGLBuffer(m_Buffer, 2, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    // A failed mapping returns null and leaves the flag false, so Commit and the destructor do not
    // unmap.
    m_Mapped = mapped != nullptr;
    return static_cast<float*>(mapped);
}

void UniformBufferTFMethod::Commit()
{
    if (m_Mapped)
        m_Api.UnmapGLBuffer(m_Buffer, 2);
    m_Mapped = false;
}

void UniformBufferTFMethod::Bind(GLint)
{
    m_Api.BindUniformBuffer(0, m_Buffer);
}

// A bone takes 48 bytes, three vec4. A block limit of 16384 bytes gives 16384 / 48 = 341 bones.
bool UniformBufferTFMethod::Fits(uint32_t boneCount)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    return caps.hasUniformBuffers && int64_t(caps.maxUniformBlockSize / 48) >= int64_t(boneCount);
}

bool UniformBufferTFMethod::CanHandle(uint32_t boneCount) const
{
    return Fits(boneCount);
}
