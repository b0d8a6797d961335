#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxBuffer.h"

class DataBufferGLES;

// An engine buffer. It holds data buffers instead of a GL buffer, and takes a fresh one from the pool
// whenever the GPU may still read the old contents.
class BufferGLES : public GfxBuffer
{
public:
    explicit BufferGLES(const GfxBufferDesc& desc);
    ~BufferGLES() override;

    void Initialise(const void* initialData);
    // slot 0 main, 1 counter.
    DataBufferGLES* RefreshDataBuffer(int slot, uint64_t size, int usage);

    DataBufferGLES* GetDataBuffer() const { return m_DataBuffers[0]; }
    DataBufferGLES* GetCounterBuffer() const { return m_DataBuffers[1]; }
    int GetDataBufferUsage() const { return m_Usage; }

    enum
    {
        kTargetComputeMask = 0x1f0,
    };
    bool IsComputeBuffer() const { return (m_Desc.target & kTargetComputeMask) != 0; }
    bool HasCounter() const { return (m_Desc.target & 0xff) >= 64; }

private:
    DataBufferGLES* m_DataBuffers[2];
    int m_Usage;
};
