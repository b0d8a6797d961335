/*
 * Issues draws, compute dispatches, clears and framebuffer blits. Draws call NoteDraw first, so a
 * remembered stencil clear value is dropped when the draw may change it. Capability flags choose
 * the GL entry point, and an indexed draw that needs 32-bit indices or a base vertex the GPU lacks
 * is skipped with a warning. Indirect calls record their argument buffer in the m_BufferBindings
 * table that the other buffer binds use. Blits go through BindFramebuffer and put both framebuffer
 * bindings back before they return.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
GLenum IndexType(int indexSize)
{
    // Any size but 4 is taken as 16-bit indices.
    return indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
}

bool HasInstancing()
{
    return (GetGraphicsCaps().shaderCaps & kShaderCapInstancing) != 0;
}

GLenum Topology(int topology)
{
    // A value outside the six accepted ones, such as -1 or 6, draws triangles instead of indexing
    // past them.
    return topology >= 0 && topology < 6 ? gles::kPrimitiveTopology[topology] : GL_TRIANGLES;
}
} // namespace

void ApiGLES::DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount)
{
    NoteDraw();
    // GL accepts only patches while a tessellation program is in use, so the topology is ignored
    // then.
    const GLenum mode = m_ProgramUsesTessellation ? GL_PATCHES : Topology(topology);
    if (instanceCount > 1 && HasInstancing())
        gl.glDrawArraysInstanced(mode, firstVertex, vertexCount, instanceCount);
    else
        gl.glDrawArrays(mode, firstVertex, vertexCount);
}

void ApiGLES::DrawElements(int topology, uintptr_t indexByteOffset, int indexCount, int baseVertex,
                           int instanceCount, int indexSize)
{
    NoteDraw();
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (indexSize == 4 && !caps.has32BitIndices)
    {
        WarningString("OpenGL: GPU does not support 32 bit mesh index buffers; skipped draw call");
        return;
    }
    const GLenum mode = m_ProgramUsesTessellation ? GL_PATCHES : Topology(topology);
    const GLenum type = IndexType(indexSize);
    // With an element buffer bound, GL reads this pointer as a byte offset: 16-bit index 300
    // starts at 600.
    const void* offset = reinterpret_cast<const void*>(indexByteOffset);
    const bool instanced = instanceCount > 1 && HasInstancing();
    if (baseVertex != 0)
    {
        // Drawing without the base vertex would read other vertices than the mesh asked for.
        if (!caps.hasBaseVertex)
        {
            WarningString("OpenGL: GPU does not support base vertex offsets; skipped draw call");
            return;
        }
        if (instanced)
            gl.glDrawElementsInstancedBaseVertex(mode, indexCount, type, offset, instanceCount, baseVertex);
        else
            gl.glDrawElementsBaseVertex(mode, indexCount, type, offset, baseVertex);
        return;
    }
    if (instanced)
        gl.glDrawElementsInstanced(mode, indexCount, type, offset, instanceCount);
    else
        gl.glDrawElements(mode, indexCount, type, offset);
}

void ApiGLES::DrawArraysIndirect(int topology, GLuint indirectBuffer, uintptr_t byteOffset)
{
    NoteDraw();
    if (!m_CacheValid || m_BufferBindings[kGLESBufferSlotDrawIndirect] != indirectBuffer)
    {
        m_BufferBindings[kGLESBufferSlotDrawIndirect] = indirectBuffer;
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, indirectBuffer);
    }
    gl.glDrawArraysIndirect(Topology(topology), reinterpret_cast<const void*>(byteOffset));
}

void ApiGLES::DrawElementsIndirect(int topology, GLuint indirectBuffer, uintptr_t byteOffset, int indexSize)
{
    NoteDraw();
    if (!m_CacheValid || m_BufferBindings[kGLESBufferSlotDrawIndirect] != indirectBuffer)
    {
        m_BufferBindings[kGLESBufferSlotDrawIndirect] = indirectBuffer;
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, indirectBuffer);
    }
    gl.glDrawElementsIndirect(Topology(topology), IndexType(indexSize), reinterpret_cast<const void*>(byteOffset));
}

void ApiGLES::DrawWithTransformFeedback(int topology, int vertexCount)
{
    NoteDraw();
    // glBeginTransformFeedback wants the kind of primitive that is captured, while a tessellation
    // program must be fed patches, so the two modes can differ.
    const GLenum mode = Topology(topology);
    gl.glBeginTransformFeedback(mode);
    gl.glDrawArrays(m_ProgramUsesTessellation ? GL_PATCHES : mode, 0, vertexCount);
    gl.glEndTransformFeedback();
}

void ApiGLES::DispatchCompute(int x, int y, int z)
{
    gl.glDispatchCompute(GLuint(x), GLuint(y), GLuint(z));
}

void ApiGLES::DispatchComputeIndirect(GLuint indirectBuffer, uintptr_t byteOffset)
{
    // There is no NoteDraw here because a dispatch does not pass through the stencil test.
    if (!m_CacheValid || m_BufferBindings[kGLESBufferSlotDispatchIndirect] != indirectBuffer)
    {
        m_BufferBindings[kGLESBufferSlotDispatchIndirect] = indirectBuffer;
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, indirectBuffer);
    }
    gl.glDispatchComputeIndirect(GLintptr(byteOffset));
}

void ApiGLES::Clear(GLbitfield mask, const float color[4], bool alphaOnly, int stencil, float depth)
{
    if (mask == 0)
        return;
    // glClear obeys the colour mask. This one is set past the cache, so m_ColorMask still holds
    // the mask to put back at the end.
    if (alphaOnly)
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if ((mask & GL_DEPTH_BUFFER_BIT) != 0)
    {
        if (GetGraphicsCaps().gles.hasClearDepthf)
            gl.glClearDepthf(depth);
        else
            gl.glClearDepth(double(depth));
    }
    if ((mask & GL_STENCIL_BUFFER_BIT) != 0)
    {
        // The caller notes the value when the clear covered the whole target.
        ForgetStencilContents();
        gl.glClearStencil(stencil);
    }
    gl.glClear(mask);
    // Back to the mask the current blend state wrote, not to all channels.
    if (alphaOnly)
        gl.glColorMask((m_ColorMask & 1) != 0, (m_ColorMask & 2) != 0, (m_ColorMask & 4) != 0, (m_ColorMask & 8) != 0);
}

void ApiGLES::BlitFramebuffer(GLESObjectPair source, int readBufferIndex, GLESObjectPair destination,
                              GLESObjectPair resolve, const GLESRect& sourceRect, const GLESRect& destinationRect,
                              int blitMaskIndex)
{
    ForgetStencilContents();
    // BindFramebuffer overwrites m_Framebuffers, so both pairs are copied now for the restore at
    // the end.
    const GLESObjectPair previousDraw = m_Framebuffers[0];
    const GLESObjectPair previousRead = m_Framebuffers[1];
    // GL answers GL_SAMPLES for the draw framebuffer, so the source is bound there first just to
    // read its sample count.
    BindFramebuffer(0, source);
    GLint samples = 0;
    gl.glGetIntegerv(GL_SAMPLES, &samples);
    const bool sameSize = sourceRect.width == destinationRect.width && sourceRect.height == destinationRect.height;
    const bool multisampled = samples != 0;
    // Shrinking 200x100 to 100x50 picks GL_LINEAR for a source with 0 samples and the scaled
    // resolve filter for one with 4. Equal sizes pick GL_NEAREST, which copies texels unchanged.
    const GLenum filter = sameSize ? GL_NEAREST : multisampled ? GL_SCALED_RESOLVE_NICEST_EXT : GL_LINEAR;

    BindFramebuffer(1, source);
    GLint previousReadBuffer = GL_NONE;
    gl.glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);
    // Index 1 keeps the read buffer the source already has. For any other index, a source named 0
    // uses table entry 2 whatever the index says.
    const bool changeReadBuffer = readBufferIndex != 1;
    if (changeReadBuffer)
        gl.glReadBuffer(gles::kReadDrawBuffer[source.name == 0 ? 2 : readBufferIndex]);

    const GLbitfield mask = gles::kFramebufferBlitMask[blitMaskIndex & 3];
    const GLint sx0 = sourceRect.x, sy0 = sourceRect.y;
    const GLint sx1 = sourceRect.x + sourceRect.width, sy1 = sourceRect.y + sourceRect.height;
    const GLint dx0 = destinationRect.x, dy0 = destinationRect.y;
    const GLint dx1 = destinationRect.x + destinationRect.width, dy1 = destinationRect.y + destinationRect.height;
    if (sameSize || !multisampled || GetGraphicsCaps().gles.hasBlitScaled)
    {
        BindFramebuffer(0, destination);
        gl.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
    }
    else
    {
        // Without the scaled blit extension GL cannot resolve and scale in one call. A 4-sample
        // 200x100 source is first resolved at 200x100 into the resolve framebuffer, at the same
        // coordinates, and then scaled from there to 100x50. The resolve framebuffer must
        // therefore cover the source rectangle.
        BindFramebuffer(0, resolve);
        gl.glBlitFramebuffer(sx0, sy0, sx1, sy1, sx0, sy0, sx1, sy1, mask, GL_NEAREST);
        BindFramebuffer(1, resolve);
        BindFramebuffer(0, destination);
        gl.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, GL_LINEAR);
    }

    // The read buffer belongs to the source framebuffer: put it back there, not on the previous binding.
    if (changeReadBuffer)
    {
        BindFramebuffer(1, source);
        gl.glReadBuffer(GLenum(previousReadBuffer));
    }
    BindFramebuffer(1, previousRead);
    BindFramebuffer(0, previousDraw);
}

void ApiGLES::BlitFramebufferSameSize(GLESObjectPair source, int readBufferIndex, GLESObjectPair destination,
                                      int width, int height, int blitMaskIndex)
{
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    const GLESRect rect = {0, 0, width, height};
    // Equal rectangles take the direct path, so the empty resolve pair is not bound.
    BlitFramebuffer(source, readBufferIndex, destination, GLESObjectPair(), rect, rect, blitMaskIndex);
}

void ApiGLES::SetDrawBuffers(int count, const GLenum* buffers)
{
    // The single-buffer call reads buffers[0] even for a count of 0, so the array needs at least
    // one entry.
    if (count > 1 || (GetLevel() >= 1 && GetLevel() <= 4))
        gl.glDrawBuffers(count, buffers);
    else
        gl.glDrawBuffer(buffers[0]);
}
