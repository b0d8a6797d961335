/*
 * Keeps a list of command buffers for each event, beside a parallel list of pass masks, and runs
 * the matching buffers of one event on request. Entry j of an event's buffers belongs to entry j
 * of its masks, so the two lists must grow and shrink together. Adding a buffer takes a reference
 * that clearing or destruction gives back, while copying the lists makes new buffers instead of
 * sharing them.
 */
#include "Runtime/Camera/CommandBufferEventLists.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/GPUFencePool.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"

CommandBufferEventLists::CommandBufferEventLists(int32_t eventCount)
    : m_Buffers(new dynamic_array<RenderingCommandBuffer*>[eventCount]), m_Masks(new dynamic_array<int32_t>[eventCount]),
      m_EventCount(eventCount)
{
}

CommandBufferEventLists::CommandBufferEventLists(const CommandBufferEventLists& other)
    : CommandBufferEventLists(other.m_EventCount)
{
    for (int32_t event = 0; event < m_EventCount; ++event)
    {
        // Pushed without AddRef, unlike in AddBuffer: the reference the new copy comes with is the
        // one ClearEvent later releases.
        for (RenderingCommandBuffer* buffer : other.m_Buffers[event])
            m_Buffers[event].push_back(RenderingCommandBuffer::CreateCopy(buffer->GetMemoryLabel(), *buffer));
        m_Masks[event].assign(other.m_Masks[event].begin(), other.m_Masks[event].end());
    }
}

CommandBufferEventLists::~CommandBufferEventLists()
{
    // Has to run before the arrays go: they hold raw pointers, so deleting them would release no
    // buffer.
    ClearAll();
    delete[] m_Buffers;
    delete[] m_Masks;
}

void CommandBufferEventLists::AddBuffer(int32_t event, RenderingCommandBuffer* buffer, int32_t mask)
{
    // An unknown event or a null buffer is ignored without a message, and no reference is taken.
    if (event < 0 || event >= m_EventCount || buffer == nullptr)
        return;
    buffer->AddRef();
    m_Buffers[event].push_back(buffer);
    m_Masks[event].push_back(mask);
}

void CommandBufferEventLists::ClearEvent(int32_t event)
{
    if (event < 0 || event >= m_EventCount)
        return;
    for (RenderingCommandBuffer* buffer : m_Buffers[event])
        buffer->Release();
    m_Buffers[event].clear_dealloc();
    m_Masks[event].clear_dealloc();
}

void CommandBufferEventLists::ClearAll()
{
    for (int32_t event = 0; event < m_EventCount; ++event)
        ClearEvent(event);
}

int32_t CommandBufferEventLists::CountAll() const
{
    int32_t count = 0;
    for (int32_t event = 0; event < m_EventCount; ++event)
        count += static_cast<int32_t>(m_Buffers[event].size());
    return count;
}

void CommandBufferEventLists::Execute(int32_t event, int32_t mask, ShaderPassContext& context,
                                      RenderNodeQueue* nodeQueue) const
{
    if (event < 0 || event >= m_EventCount)
        return;
    const dynamic_array<RenderingCommandBuffer*>& buffers = m_Buffers[event];
    for (size_t j = 0; j < buffers.size(); ++j)
    {
        // A mask of 6 runs an entry stored with 4 and skips one stored with 9. AddBuffer's default
        // of -1 has all bits set, so it matches any mask but 0.
        if ((mask & m_Masks[event][j]) == 0)
            continue;
        RenderingCommandBuffer& buffer = *buffers[j];
        // The device's fence and queue operations are empty on both back ends; the record still
        // goes through the pool so it is retired like any other.
        GPUFencePool* pool = buffer.GetQueueType() != kQueueGraphics ? GetGPUFencePool() : nullptr;
        GPUFenceRecord* fence = pool != nullptr ? pool->Acquire() : nullptr;
        // With keepState 0 the device state is put back after each buffer, and with no shared list
        // a buffer's leftover temporaries are released before the next one runs.
        ExecuteCommandBuffer(buffer, context, 0, nullptr, buffer.GetQueueType(), nullptr, nodeQueue);
        if (fence != nullptr)
            pool->Release(fence);
    }
}
