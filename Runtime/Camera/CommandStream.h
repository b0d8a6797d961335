#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// The byte stream of a command buffer: each command is a 32-bit id at a 4-aligned offset followed by
// its payload at the payload's alignment. No header and no terminator; readers stop at the used size.
class CommandStream
{
public:
    enum
    {
        kInitialCapacity = 256,
        kGrowthStep = 8192,
        kBlockAlignment = 64,
    };

    explicit CommandStream(MemLabelId label);
    ~CommandStream();
    CommandStream(const CommandStream&) = delete;
    CommandStream& operator=(const CommandStream&) = delete;

    // Takes the other's bytes, capacity, step and mode (a new block under the other's label).
    void CopyFrom(const CommandStream& other);

    // Appends the id, then the payload (size and alignment from the command table).
    void WriteCommand(int32_t id, const void* payload, uint32_t payloadSize);
    template <typename T>
    void Write(int32_t id, const T& payload)
    {
        WriteCommand(id, &payload, sizeof(T));
    }

    void ResetUsedSize() { m_Used = 0; }
    uint32_t GetUsedSize() const { return m_Used; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetData() const { return m_Data; }
    // 0: grow by the step only; 1: grow by the step, then double.
    void SetGrowthMode(int32_t mode) { m_GrowthMode = mode; }

private:
    void Append(const void* bytes, uint32_t size, uint32_t alignment);
    void Grow(uint32_t itemSize);

    MemLabelId m_Label;
    uint8_t* m_Data;
    uint32_t m_Capacity;
    uint32_t m_Used;
    uint32_t m_GrowthStep;
    int32_t m_GrowthMode;
};
