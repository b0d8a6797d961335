#pragma once
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalTypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MTLBlitCommandEncoder;
class MTLCommandEncoder;
class MTLCommandQueue;
class MTLComputeCommandEncoder;
class MTLDevice;
class MTLDrawable;
class MTLRenderCommandEncoder;

// Records the work of its encoders as steps that the GPU timeline runs after commit, and holds every
// object they use until it has completed.
class MTLCommandBuffer : public MTLObject
{
public:
    typedef std::function<void(MTLCommandBuffer&)> Handler;

    explicit MTLCommandBuffer(std::shared_ptr<MTLCommandQueue> queue);
    ~MTLCommandBuffer() override;

    MTLDevice* device() const;
    const std::shared_ptr<MTLCommandQueue>& commandQueue() const { return m_Queue; }
    virtual MTLCommandBufferStatus status() const { return MTLCommandBufferStatus(m_Status.load()); }

    virtual void enqueue();
    virtual void commit();
    virtual void addScheduledHandler(Handler handler);
    virtual void addCompletedHandler(Handler handler);
    // Shows the drawable once the buffer is scheduled; the buffer holds it until then.
    virtual void presentDrawable(const std::shared_ptr<MTLDrawable>& drawable);
    virtual void waitUntilScheduled();
    virtual void waitUntilCompleted();
    // Seconds on the GPU timeline; optional methods.
    virtual double GPUStartTime() const;
    virtual double GPUEndTime() const;

    // Null, with a validation report, while another encoder is open or after commit.
    virtual std::shared_ptr<MTLRenderCommandEncoder> renderCommandEncoderWithDescriptor(
        const MTLRenderPassDescriptor& descriptor);
    virtual std::shared_ptr<MTLComputeCommandEncoder> computeCommandEncoder();
    virtual std::shared_ptr<MTLBlitCommandEncoder> blitCommandEncoder();

    // For encoders: keep an object alive until completion, add a step, end the open encoder.
    void Retain(std::shared_ptr<const MTLObject> object);
    void AddStep(std::function<void()> step);
    void EncoderEnded(MTLCommandEncoder* encoder);
    bool IsEncoderOpen() const { return m_OpenEncoder != nullptr; }

    // Called when the buffer's turn on the timeline comes: scheduled handlers, the steps, completion.
    void MarkScheduled();
    void Execute();

    // Objects held for the GPU (for tests of the retention).
    size_t GetRetainedCount() const;

private:
    bool CheckRecording(const char* what);
    template <class Encoder, class... Arguments>
    std::shared_ptr<Encoder> OpenEncoder(const char* what, const Arguments&... arguments);
    void SetStatus(MTLCommandBufferStatus status);

    std::shared_ptr<MTLCommandQueue> m_Queue;
    std::atomic<uint32_t> m_Status{MTLCommandBufferStatusNotEnqueued};
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Handler> m_Scheduled, m_Completed;
    std::vector<std::function<void()>> m_Steps;
    std::vector<std::shared_ptr<const MTLObject>> m_Retained;
    MTLCommandEncoder* m_OpenEncoder = nullptr;
    double m_StartTime = 0, m_EndTime = 0;
    bool m_Done = false;
};
