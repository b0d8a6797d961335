#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Runtime/Allocator/MemoryLabels.h"

// The in-memory stream the kit cooks into and loads from. Over caller bytes it only reads, never
// past `size`; with no buffer given it owns and grows its own.
class MemoryStream : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    MemoryStream(uint8_t* buffer, uint32_t size, MemLabelId label);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint32_t write(const void* source, uint32_t count) override;
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetLength() const { return m_Length; }
    int32_t GetCapacity() const { return m_Capacity; }

private:
    bool m_OwnsBuffer;
    MemLabelId m_Label;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Length = 0;
    int32_t m_Capacity;
    uint8_t* m_Buffer;
};
