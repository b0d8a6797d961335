#pragma once
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

class GfxDeviceMetalBase;
class MTLCommandBuffer;

// The Metal GfxBuffer. Its memory always comes from a scratch buffer of its own (or, for dynamic
// vertex chunks, from outside), so a buffer the GPU may still read moves to fresh memory instead of
// being overwritten.
class BufferMetal : public GfxBuffer
{
public:
    // Target bits: any of kComputeTargets makes a compute buffer, which has a hidden 32-bit counter
    // header; append and counter buffers use that counter.
    enum
    {
        kComputeTargets = 0x1F0,
        kAppendTarget = 0x40,
        kCounterTarget = 0x80,
    };
    // Usage modes: 0 static, 4 write-combined, everything else dynamic.
    enum
    {
        kModeStatic = 0,
        kModeWriteCombined = 4,
    };

    BufferMetal(const GfxBufferDesc& desc, uint32_t computeBufferID);
    ~BufferMetal() override;

    // Releases the memory, the writers and the own scratch buffer; a compute buffer leaves the
    // device's registry.
    void Reset();
    void SetName(const char* name);
    void ApplyLabel();
    // Before the CPU reads or overwrites what the GPU last wrote. A writer still being recorded is
    // submitted first, its open pass ended as every pass end does (resolves, mips).
    void WaitForDataWrites(GfxDeviceMetalBase& device);
    void WaitForCounterWrites(GfxDeviceMetalBase& device);
    void WaitForCommandBuffer(std::shared_ptr<MTLCommandBuffer>& commandBuffer, GfxDeviceMetalBase& device);

    // Bytes the allocation can hold from its start (the own scratch buffer's minimum size, else the
    // allocation's size).
    uint64_t GetStorageLength() const;
    uint8_t* GetData() const { return memory.contents != nullptr ? memory.contents + memory.offset : nullptr; }
    GfxBufferDesc& GetDescForUpdate() { return m_Desc; }
    uint32_t GetComputeBufferID() const { return m_ComputeBufferID; }
    bool IsCompute() const { return (m_Desc.target & kComputeTargets) != 0; }

    MetalScratchAllocation memory;
    MetalScratchBuffer* scratch = nullptr;
    uint64_t writeOffset = uint64_t(-1), writeLength = uint64_t(-1);
    bool dataMoved = false;
    std::string name;
    bool dynamic = false;
    bool ownsStorage = true;
    uint32_t counterHeaderSize = 0;
    std::shared_ptr<MTLCommandBuffer> dataWriter, counterWriter;
    bool gpuWritePending = false;
    bool hasCounter = false;

private:
    uint32_t m_ComputeBufferID;
};
