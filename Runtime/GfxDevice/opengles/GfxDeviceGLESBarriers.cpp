/*
 * Orders shader writes against later use on OpenGL ES, where image, storage and counter writes are
 * not visible to later work until glMemoryBarrier is called. Resources carry the stamp of their
 * last shader write, taken from a clock in m_StateGLES.barriers. Binding a resource marks the
 * barrier kind it needs as pending, and IssuePendingBarriers sends the marked kinds that the
 * coming work consumes in one call. IssueBarrierNow serves copies and uploads that cannot wait for
 * that. Random-write slots and the hidden counters of compute buffers are bound through the same
 * scheme.
 */
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

// Indexed by barrier kind and passed straight to glMemoryBarrier. The bits skip 0x10, so kind 4
// maps to 0x20 and 1 << kind would be wrong from there on.
const uint32_t kBarrierBitsGLES[kBarrierKindCount] = {0x1,   0x2,   0x4,   0x8,   0x20,   0x40,  0x80,
                                                      0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};

void GfxDeviceGLES::IssueBarrierNow(uint64_t stamp, int kind)
{
    MemoryBarriersGLES& b = m_StateGLES.barriers;
    // Stamp 0 means that no shader has written the resource, so there is nothing to wait for.
    if (stamp == 0 || b.Covers(stamp, kind) || m_Api.gl.glMemoryBarrier == nullptr)
        return;
    m_Api.gl.glMemoryBarrier(kBarrierBitsGLES[kind]);
    // Covers every write stamped so far (stamps go up to clock + 1); later writes get newer stamps.
    b.m_LastBarrier[kind] = b.m_BarrierClock + 1;
    // If the clock was 7, writes stamped up to 8 are now covered; it moves to 8, so the next write
    // gets 9 and needs a barrier of its own.
    ++b.m_BarrierClock;
    b.m_PendingBarriers &= ~kBarrierBitsGLES[kind];
}

void GfxDeviceGLES::IssuePendingBarriers()
{
    MemoryBarriersGLES& b = m_StateGLES.barriers;
    if (b.m_PendingBarriers == 0)
        return;
    // Kinds that the coming work does not consume stay pending for later work that does.
    const uint32_t issue = b.m_PendingBarriers & b.m_ConsumerBarriers;
    if (issue != 0 && m_Api.gl.glMemoryBarrier != nullptr)
    {
        m_Api.gl.glMemoryBarrier(issue);
        for (int kind = 0; kind < kBarrierKindCount; ++kind)
            if ((issue & kBarrierBitsGLES[kind]) != 0)
                b.m_LastBarrier[kind] = b.m_BarrierClock + 1;
        b.m_PendingBarriers &= ~issue;
    }
    ++b.m_BarrierClock;
    b.m_ConsumerBarriers = kBarrierConsumerDraw;
}

void GfxDeviceGLES::NoteTextureSampled(const GLESTexture& texture)
{
    m_StateGLES.barriers.MarkPending(texture.lastShaderWrite, kBarrierTextureFetch);
}

void GfxDeviceGLES::NoteTextureUpdated(const GLESTexture& texture)
{
    IssueBarrierNow(texture.lastShaderWrite, kBarrierTextureUpdate);
}

bool GfxDeviceGLES::BindImageTextureGLES(TextureID id, int unit, int level)
{
    if (id.m_ID > TextureIdMap::kMaxID)
    {
        GetTextureIdMap().GetResource(id);
        return false;
    }
    GLESTexture* texture = static_cast<GLESTexture*>(GetTextureIdMap().QueryResource(id));
    if (texture == nullptr || texture->name == 0 || m_Api.gl.glBindImageTexture == nullptr)
        return false;
    GLuint name = texture->name;
    GLenum format = texture->internalFormat != 0 ? texture->internalFormat
                                                 : m_Api.GetTables().GetFormatDesc(GraphicsFormat(texture->format)).internalFormat;
    if (format == GL_SRGB8 || format == GL_SRGB8_ALPHA8)
    {
        // Images cannot be sRGB; write through a linear view of the same storage.
        const GLenum linear = format == GL_SRGB8 ? GL_RGB8 : GL_RGBA8;
        if (!GetGraphicsCaps().gles.hasTextureView || m_Api.gl.glTextureView == nullptr)
            return false;
        if (texture->viewName == 0)
        {
            texture->viewName = m_Api.GenGLTexture();
            m_Api.gl.glTextureView(texture->viewName, texture->target, texture->name, linear, GLuint(level), 1, 0,
                                   texture->target == GL_TEXTURE_CUBE_MAP ? 6 : texture->depth);
        }
        name = texture->viewName;
        format = linear;
    }
    // The earlier write has to be marked before its stamp is replaced on the next line, or it
    // would be lost. The image is bound for reading and writing, so the bind itself counts as a
    // new write.
    m_StateGLES.barriers.MarkPending(texture->lastShaderWrite, kBarrierShaderImageAccess);
    texture->lastShaderWrite = m_StateGLES.barriers.WriteStamp();
    m_Api.gl.glBindImageTexture(GLuint(unit), name, level, GL_TRUE, 0, GL_READ_WRITE, format);
    return true;
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    if (index < 0 || index >= kRandomWriteTargetCount)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    m_RandomWriteTextures[index] = texture.m_ID;
    m_RandomWriteBuffers[index] = nullptr;
    // Highest slot set so far, with -1 for none. It bounds the clear and bind loops, and
    // ClearRandomWriteTargets puts it back to -1.
    m_RandomWriteMax = std::max(m_RandomWriteMax, index);
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int32_t index, GfxBuffer* buffer)
{
    if (index < 0 || index >= kRandomWriteTargetCount)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    m_RandomWriteBuffers[index] = buffer;
    // BindRandomWriteTargets looks at the texture first, so an id left here would hide the buffer.
    m_RandomWriteTextures[index] = 0;
    m_RandomWriteMax = std::max(m_RandomWriteMax, index);
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int i = 0; i <= m_RandomWriteMax && i < kRandomWriteTargetCount; ++i)
    {
        m_RandomWriteTextures[i] = 0;
        m_RandomWriteBuffers[i] = nullptr;
    }
    m_RandomWriteMax = -1;
}

bool GfxDeviceGLES::HasRandomWriteTargets()
{
    return m_RandomWriteMax != -1;
}

void GfxDeviceGLES::BindRandomWriteTargets()
{
    for (int i = 0; i <= m_RandomWriteMax && i < kRandomWriteTargetCount; ++i)
    {
        // The slot index doubles as image unit or storage binding.
        if (m_RandomWriteTextures[i] != 0)
            BindImageTextureGLES(TextureID(m_RandomWriteTextures[i]), i, 0);
        else if (m_RandomWriteBuffers[i] != nullptr)
            BindComputeBufferGLES(m_RandomWriteBuffers[i], i, false, true);
    }
}

// Gives the hidden counter of a compute buffer a 4-byte slot in one shared GL buffer and binds
// that buffer for atomic counters. m_CounterOwners names the buffer whose live count sits in a
// slot. Taking over a slot first saves the old owner's count, then brings in the new one's. The
// buffer must not be null.
bool GfxDeviceGLES::BindHiddenCounter(GfxBuffer* buffer, int64_t byteOffset, int binding)
{
    // The counter buffer has 256 slots; an offset past them would index beyond the owner table.
    if (byteOffset < 0 || byteOffset >= int64_t(kCounterSlotCount) * 4 || (byteOffset & 3) != 0 || binding < 0)
    {
        ErrorString(Format("Compute buffer counter offset %lld is outside the %d-byte counter buffer",
                           static_cast<long long>(byteOffset), int(kCounterSlotCount) * 4)
                        .c_str());
        return false;
    }
    // Offset 12 is slot 3; the last valid offset, 1020, is slot 255.
    const int slot = int(byteOffset / 4);
    if (m_CounterBuffer == 0)
    {
        const uint32_t zeros[kCounterSlotCount] = {};
        m_CounterBuffer = m_Api.CreateGLBuffer(2, sizeof(zeros), zeros, GL_DYNAMIC_COPY);
    }
    BufferGLES* owner = static_cast<BufferGLES*>(m_CounterOwners[slot]);
    BufferGLES* self = static_cast<BufferGLES*>(buffer);
    if (owner != self)
    {
        if (owner != nullptr)
        {
            // Keep the other buffer's count in its own counter storage.
            IssueBarrierNow(m_CounterStamps[owner], kBarrierAtomicCounter);
            if (DataBufferGLES* own = owner->GetCounterBuffer())
                m_Api.CopyGLBuffer(m_CounterBuffer, own->GetName(), slot * 4, 0, 4);
            m_CounterOwners[slot] = nullptr;
        }
        IssueBarrierNow(m_CounterStamps[self], kBarrierAtomicCounter);
        // The live count may already sit in another slot, and that value is newer than the one in
        // the buffer's own counter storage, so the search comes first.
        int previous = -1;
        for (int i = 0; i < kCounterSlotCount; ++i)
            if (m_CounterOwners[i] == self)
                previous = i;
        if (previous >= 0)
        {
            // previous cannot equal slot here, because slot belonged to another buffer or to none.
            // The two ranges therefore do not overlap, as GL requires for a copy within one
            // buffer.
            m_Api.CopyGLBuffer(m_CounterBuffer, m_CounterBuffer, previous * 4, slot * 4, 4);
            m_CounterOwners[previous] = nullptr;
        }
        else if (DataBufferGLES* own = self->GetCounterBuffer())
            m_Api.CopyGLBuffer(own->GetName(), m_CounterBuffer, 0, slot * 4, 4);
        m_CounterOwners[slot] = self;
    }
    else
        m_StateGLES.barriers.MarkPending(m_CounterStamps[self], kBarrierAtomicCounter);
    m_CounterStamps[self] = m_StateGLES.barriers.m_BarrierClock;
    m_Api.BindAtomicCounterBuffer(binding, m_CounterBuffer);
    return true;
}
