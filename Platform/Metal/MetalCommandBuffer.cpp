/*
 * Gathers work for the GPU, then runs it as a list of steps on the CPU. Recording fills the steps,
 * handlers and retained objects until commit; MarkScheduled and Execute then carry the buffer
 * through its later statuses and call the handlers. m_Mutex guards those lists, the times and
 * m_Done, and m_Changed wakes the waiters. Steps and handlers run with the lock released, so they
 * can call back into the buffer.
 */
#include "Platform/Metal/MetalCommandBuffer.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalValidation.h"

#include <chrono>

namespace
{
// A steady clock never runs backwards, so an end time is never before its start. Its origin is
// arbitrary: use the values for differences, not as dates.
double TimelineSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

MTLCommandBuffer::MTLCommandBuffer(std::shared_ptr<MTLCommandQueue> queue) : m_Queue(std::move(queue))
{
}

MTLCommandBuffer::~MTLCommandBuffer() = default;

MTLDevice* MTLCommandBuffer::device() const
{
    return m_Queue->device();
}

void MTLCommandBuffer::SetStatus(MTLCommandBufferStatus status)
{
    {
        // The status is atomic, yet it is stored under the lock: otherwise a waiter that had just
        // tested it and not yet gone to sleep could miss the notification.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Status.store(status);
    }
    m_Changed.notify_all();
}

void MTLCommandBuffer::enqueue()
{
    // commit calls this as well, so a buffer enqueued earlier by hand keeps its place and is not
    // added twice.
    if (status() != MTLCommandBufferStatusNotEnqueued)
        return;
    SetStatus(MTLCommandBufferStatusEnqueued);
    m_Queue->Enqueue(SharedAs<MTLCommandBuffer>());
}

void MTLCommandBuffer::commit()
{
    // This and the other status checks rely on the enum values rising in the order a buffer goes
    // through them.
    if (status() >= MTLCommandBufferStatusCommitted)
        return ReportMTLValidationError("commit: command buffer already committed");
    if (m_OpenEncoder)
    {
        ReportMTLValidationError("commit: an encoder is still open");
        // The open encoder is reported but does not stop the commit.
        m_OpenEncoder = nullptr;
    }
    enqueue();
    // Set before the queue is told: stored afterwards, it could overwrite a later status the
    // buffer had already reached.
    SetStatus(MTLCommandBufferStatusCommitted);
    m_Queue->Committed();
}

void MTLCommandBuffer::addScheduledHandler(Handler handler)
{
    // Once committed, the handler list may already have been taken and run, so a late handler
    // might never be called.
    if (status() >= MTLCommandBufferStatusCommitted)
        return ReportMTLValidationError("addScheduledHandler: after commit");
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Scheduled.push_back(std::move(handler));
}

void MTLCommandBuffer::addCompletedHandler(Handler handler)
{
    if (status() >= MTLCommandBufferStatusCommitted)
        return ReportMTLValidationError("addCompletedHandler: after commit");
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Completed.push_back(std::move(handler));
}

void MTLCommandBuffer::presentDrawable(const std::shared_ptr<MTLDrawable>& drawable)
{
    if (!drawable)
        return ReportMTLValidationError("presentDrawable: no drawable");
    // The capture keeps the drawable alive until it is presented. After commit the handler is
    // refused, and so nothing is presented.
    addScheduledHandler([drawable](MTLCommandBuffer&) { drawable->present(); });
}

void MTLCommandBuffer::waitUntilScheduled()
{
    if (status() < MTLCommandBufferStatusCommitted)
        return ReportMTLValidationError("waitUntilScheduled: command buffer not committed");
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Testing for at least scheduled lets a buffer that has already completed through as well.
    m_Changed.wait(lock, [this] { return m_Status.load() >= MTLCommandBufferStatusScheduled; });
}

void MTLCommandBuffer::waitUntilCompleted()
{
    if (status() < MTLCommandBufferStatusCommitted)
        return ReportMTLValidationError("waitUntilCompleted: command buffer not committed");
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Woken only after the completed handlers ran and the held objects were let go.
    m_Changed.wait(lock, [this] { return m_Done; });
}

double MTLCommandBuffer::GPUStartTime() const
{
    // Asked on every call, so hiding the method in the bundle takes effect on existing buffers
    // too; the result is then 0.
    if (!MTLBundle::MetalFramework().ProtocolDeclaresMethod("MTLCommandBuffer", "GPUStartTime"))
    {
        ReportMTLValidationError("MTLCommandBuffer does not respond to GPUStartTime");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_StartTime;
}

double MTLCommandBuffer::GPUEndTime() const
{
    if (!MTLBundle::MetalFramework().ProtocolDeclaresMethod("MTLCommandBuffer", "GPUEndTime"))
    {
        ReportMTLValidationError("MTLCommandBuffer does not respond to GPUEndTime");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_EndTime;
}

// An enqueued buffer may still be recorded into; only commit closes it.
bool MTLCommandBuffer::CheckRecording(const char* what)
{
    if (status() >= MTLCommandBufferStatusCommitted)
    {
        ReportMTLValidationError(std::string(what) + ": command buffer already committed");
        return false;
    }
    if (m_OpenEncoder)
    {
        ReportMTLValidationError(std::string(what) + ": another encoder is still open");
        return false;
    }
    return true;
}

// The new encoder is the buffer's open one until it ends.
template <class Encoder, class... Arguments>
std::shared_ptr<Encoder> MTLCommandBuffer::OpenEncoder(const char* what, const Arguments&... arguments)
{
    if (!CheckRecording(what))
        return nullptr;
    auto encoder = std::make_shared<Encoder>(SharedAs<MTLCommandBuffer>(), arguments...);
    // A plain pointer that does not keep the encoder alive; here it is only tested and compared.
    // Callers get null when recording is not allowed.
    m_OpenEncoder = encoder.get();
    return encoder;
}

std::shared_ptr<MTLRenderCommandEncoder> MTLCommandBuffer::renderCommandEncoderWithDescriptor(
    const MTLRenderPassDescriptor& descriptor)
{
    return OpenEncoder<MTLRenderCommandEncoder>("renderCommandEncoderWithDescriptor", descriptor);
}

std::shared_ptr<MTLComputeCommandEncoder> MTLCommandBuffer::computeCommandEncoder()
{
    return OpenEncoder<MTLComputeCommandEncoder>("computeCommandEncoder");
}

std::shared_ptr<MTLBlitCommandEncoder> MTLCommandBuffer::blitCommandEncoder()
{
    return OpenEncoder<MTLBlitCommandEncoder>("blitCommandEncoder");
}

// Keeps the object alive until Execute has run the completed handlers; null is ignored.
void MTLCommandBuffer::Retain(std::shared_ptr<const MTLObject> object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Retained.push_back(std::move(object));
}

void MTLCommandBuffer::AddStep(std::function<void()> step)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Steps.push_back(std::move(step));
}

void MTLCommandBuffer::EncoderEnded(MTLCommandEncoder* encoder)
{
    // An encoder that ends late, after commit has dropped it, must not clear anything but itself.
    if (m_OpenEncoder == encoder)
        m_OpenEncoder = nullptr;
}

size_t MTLCommandBuffer::GetRetainedCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Retained.size();
}

void MTLCommandBuffer::MarkScheduled()
{
    std::vector<Handler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Makes a second call do nothing, so the scheduled handlers run once.
        if (m_Status.load() >= MTLCommandBufferStatusScheduled)
            return;
        m_Status.store(MTLCommandBufferStatusScheduled);
        // Taken out under the lock and called after it is released; a handler that used the
        // buffer's locking methods would otherwise deadlock.
        handlers.swap(m_Scheduled);
    }
    m_Changed.notify_all();
    for (Handler& handler : handlers)
        handler(*this);
}

void MTLCommandBuffer::Execute()
{
    std::vector<std::function<void()>> steps;
    std::vector<Handler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Copied, not swapped: the originals stay in m_Steps, so whatever they capture lives until
        // the completed handlers have run.
        steps = m_Steps;
        m_StartTime = TimelineSeconds();
    }
    for (const std::function<void()>& step : steps)
        step();
    steps.clear();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_EndTime = TimelineSeconds();
        // Stored before the handlers run, so they read the buffer as completed. waitUntilCompleted
        // goes by m_Done instead, which is still false, so a completed handler must not wait on
        // its own buffer.
        m_Status.store(MTLCommandBufferStatusCompleted);
        handlers = m_Completed;
    }
    for (Handler& handler : handlers)
        handler(*this);
    handlers.clear();
    std::vector<std::function<void()>> oldSteps;
    std::vector<std::shared_ptr<const MTLObject>> retained;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapped into locals so that destructors of the captured and retained objects run without
        // the lock and may use the buffer.
        oldSteps.swap(m_Steps);
        retained.swap(m_Retained);
        m_Completed.clear();
    }
    // The objects go before any waiter wakes, so a waiter sees them released.
    oldSteps.clear();
    retained.clear();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock for the same reason as the status: a waiter between its test and its
        // sleep would miss the wake-up.
        m_Done = true;
    }
    m_Changed.notify_all();
}
