#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class GLESBufferPool;

// Data-buffer usages (GL usage hint and upload target follow from them).
enum DataBufferUsageGLES
{
    kDataBufferVertexStatic = 0,
    kDataBufferVertexDynamic = 1,
    kDataBufferVertexStream = 2,
    kDataBufferVertexCopy = 3,
    kDataBufferIndexStatic = 4,
    kDataBufferIndexDynamic = 5,
    kDataBufferIndexStream = 6,
    kDataBufferOtherStatic = 7,
    kDataBufferUniform = 8,
    kDataBufferCompute = 9,
    kDataBufferOtherDynamic = 10,
    kDataBufferUsageCount = 11,
};

// One GL buffer object. Owners never delete it: they hand it back to the pool, which recycles it once
// the GPU is done with it.
class DataBufferGLES
{
public:
    DataBufferGLES(GLESBufferPool& pool, uint64_t size, int usage, bool zeroFill);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void Allocate(uint64_t size, const void* data);
    void EnsureAllocated(uint64_t size);
    void Upload(uint64_t offset, uint64_t size, const void* data);
    void* Map(uint64_t offset, uint64_t length, GLbitfield access);
    void FlushMapped(uint64_t offset, uint64_t length);
    void Unmap();
    void CopyFrom(DataBufferGLES& source, uint64_t sourceOffset, uint64_t destinationOffset, uint64_t size);
    void RecordWrite();
    void RecordGpuUse();

    bool IsInUseByGpu() const;
    GLuint GetName() const { return m_Name; }
    uint64_t GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    GLenum GetGLUsage() const { return m_GLUsage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetLastGpuUseFrame() const { return m_LastGpuUseFrame; }
    // The upload target index (0 element array, 1 array, 2 copy write) of this usage.
    int GetUploadTarget() const;
    // A lost context took the GL object with it: forget the name so nothing deletes it.
    void ForgetName() { m_Name = 0; }

private:
    GLESBufferPool& m_Pool;
    GLuint m_Name;
    uint64_t m_Size;
    int m_Usage;
    GLenum m_GLUsage;
    bool m_Allocated;
    bool m_ReadOnlyMapping;
    uint32_t m_AllocationFrame;
    uint32_t m_LastWriteFrame;
    uint32_t m_LastGpuUseFrame;
};
