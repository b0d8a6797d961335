/*
 * Owns a GPU buffer of count times stride bytes together with an id that outlives it. The
 * constructor tries to make the device buffer at once, but it can be missing, so the data and
 * counter calls do nothing until it exists. A mutex-guarded map links an id to its current device
 * buffer: creation enters it, release removes it, and draws that recorded only the id look it up
 * there. The id is obtained once and given back in the destructor.
 */
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include <mutex>
#include <unordered_map>

namespace
{
const uint32_t kShaderCapsCompute = 0x4000;

bool HasComputeSupport()
{
    return (GetGraphicsCaps().shaderCaps & kShaderCapsCompute) != 0;
}

// Recorded command streams and property sheets name buffers by id only; draws resolve them here.
std::mutex s_ByIDMutex;
std::unordered_map<ComputeBufferID, GfxBuffer*> s_ByID;

// A null buffer removes the id, so the map holds no null pointers and a lookup returns null only
// for an id that is not in it.
void RegisterDeviceBuffer(ComputeBufferID id, GfxBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(s_ByIDMutex);
    if (buffer != nullptr)
        s_ByID[id] = buffer;
    else
        s_ByID.erase(id);
}

// The device takes 32-bit sizes and offsets: anything wider would be cut and address the wrong bytes.
bool FitsDeviceRange(uint64_t value)
{
    return value <= UINT32_MAX;
}
} // namespace

ComputeBuffer::ComputeBuffer(uint64_t count, uint64_t stride, uint32_t type)
    : m_Count(count), m_Stride(stride), m_Type(type)
{
    CreateBuffer();
}

ComputeBuffer::~ComputeBuffer()
{
    ReleaseBuffer();
    if (m_BufferID != 0 && IsGfxDevice())
        GetRealGfxDevice().ReleaseBufferID(static_cast<int32_t>(m_BufferID));
}

uint32_t ComputeBuffer::GetDeviceTargetFlags(uint32_t type)
{
    uint32_t flags = 0;
    if ((type & kTypeRaw) != 0)
        flags |= 0x20;
    if ((type & kTypeAppend) != 0)
        flags |= 0x40;
    if ((type & kTypeCounter) != 0)
        flags |= 0x80;
    if ((type & kTypeIndirectArguments) != 0)
        flags |= 0x100;
    // Bit 0x10 is set only when neither raw nor indirect arguments is asked for, while append and
    // counter add to either: type 0x2 gives 0x50, 0x5 gives 0xA0 and 0x100 gives 0x100.
    if ((type & (kTypeRaw | kTypeIndirectArguments)) == 0)
        flags |= 0x10;
    return flags;
}

void ComputeBuffer::CreateBuffer()
{
    if (m_Buffer != nullptr || !IsGfxDevice() || !HasComputeSupport())
        return;
    // A byte size the device cannot describe would give a smaller buffer than the elements need.
    const uint64_t size = m_Count * m_Stride;
    // The division catches a product that wrapped: 2^62 elements of 4 bytes multiply to 0, and 0 /
    // 4 is not 2^62. A zero stride skips the division.
    if ((m_Stride != 0 && size / m_Stride != m_Count) || !FitsDeviceRange(size) || !FitsDeviceRange(m_Stride))
        return;
    if (m_BufferID == 0)
        m_BufferID = static_cast<ComputeBufferID>(GetRealGfxDevice().CreateBufferID());
    GfxBufferDesc desc;
    desc.size = static_cast<uint32_t>(size);
    desc.stride = static_cast<uint32_t>(m_Stride);
    desc.target = GetDeviceTargetFlags(m_Type);
    desc.usage = 0;
    desc.bufferID = m_BufferID;
    GfxDevice& device = GetGfxDevice();
    m_Buffer = device.CreateBuffer(desc);
    if (m_Buffer != nullptr)
    {
        device.InitBuffer(m_Buffer, nullptr);
        RegisterDeviceBuffer(m_BufferID, m_Buffer);
    }
}

GfxBuffer* ComputeBuffer::FindDeviceBuffer(ComputeBufferID id)
{
    if (id == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(s_ByIDMutex);
    const auto found = s_ByID.find(id);
    return found != s_ByID.end() ? found->second : nullptr;
}

void ComputeBuffer::ReleaseBuffer()
{
    if (m_Buffer == nullptr)
        return;
    // Removed from the map before deletion, so a lookup that starts later cannot return the freed
    // buffer.
    RegisterDeviceBuffer(m_BufferID, nullptr);
    GetGfxDevice().DeleteBuffer(m_Buffer);
    m_Buffer = nullptr;
}

void ComputeBuffer::SetData(GfxDevice& device, const void* data, uint64_t byteSize, uint64_t byteOffset)
{
    if (data == nullptr || byteSize == 0 || m_Buffer == nullptr)
        return;
    if (!FitsDeviceRange(byteSize) || !FitsDeviceRange(byteOffset))
        return;
    device.SetComputeBufferData(m_Buffer, static_cast<uint32_t>(byteSize), static_cast<uint32_t>(byteOffset), data);
}

void ComputeBuffer::SetCounterValue(uint32_t value)
{
    if (m_Buffer == nullptr || !HasCounter())
        return;
    GetGfxDevice().SetComputeBufferCounterValue(m_Buffer, value);
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Buffer == nullptr || destination->m_Buffer == nullptr)
        return;
    if ((destinationOffset & 3) != 0)
        WarningString("dstOffsetBytes must be a multiple of 4");
    if (source->HasCounter())
        GetGfxDevice().CopyComputeBufferCount(source->m_Buffer, destination->m_Buffer, destinationOffset);
}
