/*
 * Keeps GL data buffers for reuse and deletes those left idle. A buffer goes out through Acquire
 * and returns through Release, which parks it in m_Pending while the GPU still uses it and
 * otherwise puts it in the free list of its usage. AdvanceFrame moves the frame counters on,
 * shifts finished buffers from pending to free, and trims the free lists on every tenth frame.
 * Without calls to it, pending buffers would never become reusable.
 */
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

namespace
{
GLESBufferPool* s_Pool = nullptr;

// Dynamic vertex, dynamic index and compute buffers are rewritten whole every time: only an exact fit is
// worth reusing.
bool NeedsExactFit(int usage)
{
    return usage == kDataBufferVertexDynamic || usage == kDataBufferIndexDynamic || usage == kDataBufferCompute;
}
} // namespace

GLESBufferPool& GetGLESBufferPool()
{
    if (s_Pool == nullptr)
        s_Pool = new GLESBufferPool();
    return *s_Pool;
}

void DestroyGLESBufferPool()
{
    delete s_Pool;
    s_Pool = nullptr;
}

// Without sync objects both counters step together, so these start values fix the gap: frame 4
// runs with 0 completed, frame 5 with 1.
GLESBufferPool::GLESBufferPool() : m_CurrentFrame(4), m_CompletedFrame(0) {}

GLESBufferPool::~GLESBufferPool()
{
    for (DataBufferGLES* buffer : m_Pending)
        Destroy(buffer);
    for (auto& list : m_Free)
        for (auto& entry : list)
            Destroy(entry.second);
    if (GetCurrentApiGLES() != nullptr)
        for (auto& fence : m_Fences)
            GetCurrentApiGLES()->gl.glDeleteSync(fence.first);
    if (s_Pool == this)
        s_Pool = nullptr;
}

void GLESBufferPool::Destroy(DataBufferGLES* buffer)
{
    delete buffer;
}

DataBufferGLES* GLESBufferPool::Acquire(uint64_t size, int usage, bool zeroFill)
{
    const uint64_t minimumBufferSize = std::max<uint64_t>(GetGraphicsCaps().gles.minBufferSize, 64);
    const uint64_t minimum = NeedsExactFit(usage) ? size : std::max(size, minimumBufferSize);
    if (usage >= 0 && usage < kDataBufferUsageCount)
    {
        auto& list = m_Free[usage];
        auto found = list.lower_bound(minimum);
        // For usages without exact fit, a request for 1000 bytes accepts a free buffer of 1000 to
        // 1500 bytes, given a device minimum of at most 1000. lower_bound yields the smallest
        // candidate, so one check against the limit is enough.
        const uint64_t limit = NeedsExactFit(usage) ? size : std::max<uint64_t>(uint64_t(size * 1.5), 64);
        if (found != list.end() && found->first <= limit)
        {
            DataBufferGLES* buffer = found->second;
            list.erase(found);
            // A recycled buffer still holds old data. Only the requested bytes are cleared,
            // although the buffer may be larger.
            if (zeroFill)
                GetCurrentApiGLES()->ClearGLBuffer(buffer->GetName(), buffer->GetUploadTarget(), 0, GLsizeiptr(size));
            return buffer;
        }
    }
    return new DataBufferGLES(*this, minimum, usage, zeroFill);
}

void GLESBufferPool::Release(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    // A buffer of an invalid usage has no free list to go to.
    if (buffer->GetUsage() < 0 || buffer->GetUsage() >= kDataBufferUsageCount)
        Destroy(buffer);
    else if (buffer->IsInUseByGpu())
        m_Pending.push_back(buffer);
    else
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
}

void GLESBufferPool::AdvanceFrame()
{
    ApiGLES* api = GetCurrentApiGLES();
    if (api != nullptr && GetGraphicsCaps().gles.hasSyncObjects)
    {
        while (!m_Fences.empty())
        {
            // A zero timeout polls without blocking the CPU. Fences are queued in frame order, so
            // the first unsignalled one ends the search.
            GLenum result = api->gl.glClientWaitSync(m_Fences.front().first, 0, 0);
            if (result != GL_ALREADY_SIGNALED)
                break;
            m_CompletedFrame = m_Fences.front().second;
            api->gl.glDeleteSync(m_Fences.front().first);
            m_Fences.pop_front();
        }
        // The fence follows this frame's commands and carries its number, so it must be made
        // before m_CurrentFrame is incremented.
        m_Fences.emplace_back(api->gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame);
    }
    else
        ++m_CompletedFrame;
    ++m_CurrentFrame;

    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES* buffer = m_Pending[i];
        if (buffer->IsInUseByGpu())
        {
            ++i;
            continue;
        }
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
        // The last entry fills the gap and i stays put, so the moved entry is examined next.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
    }

    if (m_CurrentFrame % 10 != 0)
        return;
    // Large buffers go after a few idle frames, small ones after about a second.
    for (auto& list : m_Free)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            // Size counts as extra idle time, capped at 50: a 1 MB buffer qualifies after 9 idle
            // frames, a 64-byte one after 59.
            const double idle = double(m_CurrentFrame - buffer->GetLastGpuUseFrame()) +
                                std::min(double(buffer->GetSize()) * 0.00016666666, 50.0);
            if (!buffer->IsInUseByGpu() && idle >= 59.0)
            {
                Destroy(buffer);
                it = list.erase(it);
            }
            else
                ++it;
        }
    }
}

void GLESBufferPool::ForgetAll()
{
    for (DataBufferGLES* buffer : m_Pending)
    {
        // The name has to be dropped before the delete, because the GL object went away with its
        // context.
        buffer->ForgetName();
        Destroy(buffer);
    }
    m_Pending.clear();
    for (auto& list : m_Free)
    {
        for (auto& entry : list)
        {
            entry.second->ForgetName();
            Destroy(entry.second);
        }
        list.clear();
    }
    m_Fences.clear();
}
