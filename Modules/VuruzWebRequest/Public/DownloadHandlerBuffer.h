#pragma once
#include <atomic>
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Runtime/Utilities/DynamicArray.h"

// Keeps the body in memory, reserved once at the announced length. Size and capacity are
// mirrored in atomics, since the main thread reads progress while the transport appends.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    DownloadHandlerBuffer();
    static DownloadHandlerBuffer* Create(ScriptingObjectPtr managed);

    uint64_t ReceiveData(const void* bytes, uint64_t length) override;
    void ReceiveContentLength(uint64_t length) override;
    void CompleteContent() override { SetComplete(); }
    const uint8_t* GetData() const override { return m_Body.data(); }
    uint64_t GetCapacity() const override { return m_Capacity.load(std::memory_order_acquire); }
    uint64_t GetDataSize() const override { return m_Size.load(std::memory_order_acquire); }
    float GetProgress() const override;

private:
    void Publish();

    dynamic_array<uint8_t> m_Body;
    std::atomic<uint64_t> m_Size{0};
    std::atomic<uint64_t> m_Capacity{0};
};
