#pragma once
#include "Platform/Metal/MetalObject.h"

#include <deque>
#include <memory>
#include <mutex>

class MTLCommandBuffer;
class MTLDevice;

// Command buffers run in the order they were enqueued: a committed buffer waits for every buffer
// enqueued before it to be committed.
class MTLCommandQueue : public MTLObject
{
public:
    explicit MTLCommandQueue(MTLDevice* device) : m_Device(device) {}

    MTLDevice* device() const { return m_Device; }
    virtual std::shared_ptr<MTLCommandBuffer> commandBuffer();

    void Enqueue(const std::shared_ptr<MTLCommandBuffer>& commandBuffer);
    void Committed();

private:
    MTLDevice* m_Device;
    std::recursive_mutex m_Mutex;
    std::deque<std::shared_ptr<MTLCommandBuffer>> m_Enqueued;
};
