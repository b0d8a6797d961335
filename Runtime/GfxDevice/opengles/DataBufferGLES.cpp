/*
 * Wraps one GL buffer whose storage is created on first need and whose writes and GPU uses are
 * stamped with the pool's frame number. Upload, Map and CopyFrom each make sure storage exists
 * before touching GL. IsInUseByGpu compares the last use stamp with the pool's completed frame, so
 * a draw that reads the buffer has to be followed by RecordGpuUse for recycling to work.
 */
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Indexed by DataBufferUsageGLES, so the order must follow that enum.
const GLenum kGLUsage[kDataBufferUsageCount] = {GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_COPY,
                                                GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_DRAW,
                                                GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW};
} // namespace

DataBufferGLES::DataBufferGLES(GLESBufferPool& pool, uint64_t size, int usage, bool zeroFill)
    : m_Pool(pool), m_Name(0), m_Size(size), m_Usage(usage), m_GLUsage(GL_DYNAMIC_DRAW), m_Allocated(false),
      m_ReadOnlyMapping(false), m_AllocationFrame(0), m_LastWriteFrame(0), m_LastGpuUseFrame(0)
{
    if (usage < 0 || usage >= kDataBufferUsageCount)
        PrintfConsole("ERROR: Invalid DataBufferGLES usage: %d\n", usage);
    else
        m_GLUsage = kGLUsage[usage];
    // Clearing needs a GL name, so storage is allocated at once here instead of on first use.
    if (zeroFill)
    {
        Allocate(size, nullptr);
        GetCurrentApiGLES()->ClearGLBuffer(m_Name, GetUploadTarget(), 0, GLsizeiptr(size));
    }
}

DataBufferGLES::~DataBufferGLES()
{
    if (m_Name != 0)
        GetCurrentApiGLES()->DeleteGLBuffer(m_Name);
}

int DataBufferGLES::GetUploadTarget() const
{
    const bool copyBuffers = GetGraphicsCaps().gles.hasCopyBuffer;
    switch (m_Usage)
    {
        case kDataBufferVertexStatic:
        case kDataBufferVertexDynamic:
        case kDataBufferVertexStream: return kGLESBufferSlotArray;
        case kDataBufferIndexStatic:
        case kDataBufferIndexDynamic:
        case kDataBufferIndexStream: return kGLESBufferSlotElementArray;
        default: return copyBuffers ? kGLESBufferSlotCopyWrite : kGLESBufferSlotArray;
    }
}

// Frame 10 used the buffer: with frame 9 completed and frame 11 current it is in use, and once
// frame 10 completes it is free. A buffer never used keeps stamp 0 and is reported free.
bool DataBufferGLES::IsInUseByGpu() const
{
    return m_Pool.GetCurrentFrame() >= m_LastGpuUseFrame && m_Pool.GetCompletedFrame() < m_LastGpuUseFrame;
}

// Respecifies the storage under the existing name, or creates the name the first time. Either way
// the old contents are lost and m_Size becomes the new size.
void DataBufferGLES::Allocate(uint64_t size, const void* data)
{
    ApiGLES& api = *GetCurrentApiGLES();
    if (m_Name != 0 && m_Name != GLuint(-1))
        api.BufferGLData(m_Name, GetUploadTarget(), GLsizeiptr(size), data, m_GLUsage);
    else
        m_Name = api.CreateGLBuffer(GetUploadTarget(), GLsizeiptr(size), data, m_GLUsage);
    m_Size = size;
    m_AllocationFrame = m_Pool.GetCurrentFrame();
    m_Allocated = true;
}

void DataBufferGLES::EnsureAllocated(uint64_t size)
{
    if (m_Allocated && size <= m_Size)
        return;
    Allocate(size, nullptr);
}

void DataBufferGLES::Upload(uint64_t offset, uint64_t size, const void* data)
{
    if (!m_Allocated)
    {
        // A first write that covers the whole buffer hands its data straight to the allocation,
        // which saves a second GL call. A partial write allocates the full size first, because the
        // sub-data call needs existing storage.
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            RecordWrite();
            return;
        }
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr)
        GetCurrentApiGLES()->BufferGLSubData(m_Name, GetUploadTarget(), GLintptr(offset), GLsizeiptr(size), data);
    RecordWrite();
}

void* DataBufferGLES::Map(uint64_t offset, uint64_t length, GLbitfield access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    // Remembered for Unmap, which then leaves the write stamp alone for a mapping that could only
    // read.
    m_ReadOnlyMapping = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return GetCurrentApiGLES()->MapGLBuffer(m_Name, GetUploadTarget(), GLintptr(offset), GLsizeiptr(length), access);
}

void DataBufferGLES::FlushMapped(uint64_t offset, uint64_t length)
{
    if (GetGraphicsCaps().gles.hasMapBufferRange)
        GetCurrentApiGLES()->FlushGLBuffer(m_Name, GetUploadTarget(), GLintptr(offset), GLsizeiptr(length));
}

void DataBufferGLES::Unmap()
{
    GetCurrentApiGLES()->UnmapGLBuffer(m_Name, GetUploadTarget());
    if (!m_ReadOnlyMapping)
        RecordWrite();
}

void DataBufferGLES::CopyFrom(DataBufferGLES& source, uint64_t sourceOffset, uint64_t destinationOffset, uint64_t size)
{
    EnsureAllocated(m_Size);
    GetCurrentApiGLES()->CopyGLBuffer(source.m_Name, m_Name, GLintptr(sourceOffset), GLintptr(destinationOffset),
                                      GLsizeiptr(size));
    RecordWrite();
}

void DataBufferGLES::RecordWrite()
{
    m_LastWriteFrame = m_Pool.GetCurrentFrame();
}

void DataBufferGLES::RecordGpuUse()
{
    m_LastGpuUseFrame = m_Pool.GetCurrentFrame();
}
