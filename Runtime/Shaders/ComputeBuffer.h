#pragma once
#include <cstdint>

class GfxBuffer;
class GfxDevice;

// A device-wide id that kernels bind compute buffers by; 0 names none.
typedef uint32_t ComputeBufferID;

// A GPU buffer of fixed-size elements that compute kernels read or write. A plain structure owned by
// whoever makes it (particle renderer, command buffers, scripts), not an engine object.
class ComputeBuffer
{
public:
    // Type bits that pick device usages; 0x2 (append) and 0x4 (counter) give the buffer a counter.
    enum : uint32_t
    {
        kTypeRaw = 0x1,
        kTypeAppend = 0x2,
        kTypeCounter = 0x4,
        kTypeIndirectArguments = 0x100,
    };

    ComputeBuffer(uint64_t count, uint64_t stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Makes the device buffer (keeping the id once one was obtained); nothing without compute support.
    void CreateBuffer();
    // Drops the device buffer; the id stays for the next CreateBuffer.
    void ReleaseBuffer();

    void SetData(GfxDevice& device, const void* data, uint64_t byteSize, uint64_t byteOffset);
    void SetCounterValue(uint32_t value);
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset);
    // The device buffer of the live compute buffer with that id (recorded draws carry only the id);
    // null for id 0, an unknown id or a buffer without a device buffer.
    static GfxBuffer* FindDeviceBuffer(ComputeBufferID id);

    // The target bits of the device buffer description for a buffer type.
    static uint32_t GetDeviceTargetFlags(uint32_t type);

    uint64_t GetCount() const { return m_Count; }
    uint64_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    ComputeBufferID GetBufferID() const { return m_BufferID; }
    GfxBuffer* GetBuffer() const { return m_Buffer; }
    bool HasDeviceBuffer() const { return m_Buffer != nullptr; }
    bool HasCounter() const { return (m_Type & (kTypeAppend | kTypeCounter)) != 0; }

private:
    uint64_t m_Count;
    uint64_t m_Stride;
    ComputeBufferID m_BufferID = 0;
    uint32_t m_Type;
    GfxBuffer* m_Buffer = nullptr;
};
