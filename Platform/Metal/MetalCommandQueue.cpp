#include "Platform/Metal/MetalCommandQueue.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"

std::shared_ptr<MTLCommandBuffer> MTLCommandQueue::commandBuffer()
{
    return std::make_shared<MTLCommandBuffer>(SharedAs<MTLCommandQueue>());
}

void MTLCommandQueue::Enqueue(const std::shared_ptr<MTLCommandBuffer>& commandBuffer)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Enqueued.push_back(commandBuffer);
}

void MTLCommandQueue::Committed()
{
    // Hand over, in queue order, every buffer that is committed and has none uncommitted before it.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    while (!m_Enqueued.empty() && m_Enqueued.front()->status() >= MTLCommandBufferStatusCommitted)
    {
        m_Device->SubmitToTimeline(m_Enqueued.front());
        m_Enqueued.pop_front();
    }
}
