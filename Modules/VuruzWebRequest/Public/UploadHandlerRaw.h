#pragma once
#include <atomic>
#include "Modules/VuruzWebRequest/Public/UploadHandler.h"
#include "Runtime/Utilities/DynamicArray.h"

// Sends a copy of a byte array; pieces are handed out as pointers into that copy.
class UploadHandlerRaw : public UploadHandler
{
public:
    UploadHandlerRaw(const void* bytes, size_t length);
    // The bytes are copied; none leaves the body empty.
    static UploadHandlerRaw* Create(ScriptingObjectPtr managed, const void* bytes, size_t length);

    void Reset() override { m_Position.store(0, std::memory_order_release); }
    uint64_t Read(void* destination, uint64_t elementSize, uint64_t count) override;
    const uint8_t* PeekChunk(uint64_t& size) override;
    void Advance(uint64_t count) override { m_Position.fetch_add(count, std::memory_order_acq_rel); }
    uint64_t GetRemaining() const override;
    const uint8_t* GetData() const override { return m_Body.empty() ? nullptr : m_Body.data(); }
    uint64_t GetSentBytes() const override { return m_Position.load(std::memory_order_acquire); }
    float GetProgress() const override;

private:
    dynamic_array<uint8_t> m_Body;
    // Read from the main thread for progress while the transport advances it.
    std::atomic<uint64_t> m_Position{0};
};
