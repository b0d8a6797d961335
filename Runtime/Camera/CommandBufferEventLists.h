#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class RenderNodeQueue;
class RenderingCommandBuffer;
class ShaderPassContext;

// The command buffers attached to a camera's (25) or a light's (6) events, each with a pass mask.
// Every listed buffer holds one reference.
class CommandBufferEventLists
{
public:
    enum
    {
        kCameraEventCount = 25,
        kLightEventCount = 6,
    };

    explicit CommandBufferEventLists(int32_t eventCount);
    // Deep copy: every buffer copied into a new buffer under the source buffer's label.
    CommandBufferEventLists(const CommandBufferEventLists& other);
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;
    ~CommandBufferEventLists();

    // Adds a reference to the buffer.
    void AddBuffer(int32_t event, RenderingCommandBuffer* buffer, int32_t mask = -1);
    void ClearEvent(int32_t event);
    void ClearAll();
    int32_t CountAll() const;
    int32_t GetEventCount() const { return m_EventCount; }
    const dynamic_array<RenderingCommandBuffer*>& GetBuffers(int32_t event) const { return m_Buffers[event]; }

    // Runs, in order, every buffer of the event whose mask shares a bit with `mask`.
    void Execute(int32_t event, int32_t mask, ShaderPassContext& context, RenderNodeQueue* nodeQueue = nullptr) const;

private:
    dynamic_array<RenderingCommandBuffer*>* m_Buffers;
    dynamic_array<int32_t>* m_Masks;
    int32_t m_EventCount;
};
