#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>
#include <map>
#include <vector>
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

// Recycles data buffers by usage and size. The GPU's progress is tracked with fences, or assumed to
// trail the CPU by four frames where the device has none.
class GLESBufferPool
{
public:
    GLESBufferPool();
    ~GLESBufferPool();
    GLESBufferPool(const GLESBufferPool&) = delete;
    GLESBufferPool& operator=(const GLESBufferPool&) = delete;

    DataBufferGLES* Acquire(uint64_t size, int usage, bool zeroFill);
    void Release(DataBufferGLES* buffer);
    void AdvanceFrame();
    // After a context loss: drops every pooled buffer without touching GL.
    void ForgetAll();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    uint32_t GetCompletedFrame() const { return m_CompletedFrame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int usage) const { return m_Free[usage].size(); }

private:
    void Destroy(DataBufferGLES* buffer);

    uint32_t m_CurrentFrame;
    uint32_t m_CompletedFrame;
    std::vector<DataBufferGLES*> m_Pending;
    std::multimap<uint64_t, DataBufferGLES*> m_Free[kDataBufferUsageCount];
    std::deque<std::pair<GLsync, uint32_t>> m_Fences;
};

// The process-wide pool, created on first use; destroying it deletes every pooled GL buffer.
GLESBufferPool& GetGLESBufferPool();
void DestroyGLESBufferPool();
