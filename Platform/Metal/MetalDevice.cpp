/*
 * Creates the device's objects and plays the part of the GPU by running committed command buffers.
 * Creation methods that find a fault return null: those for buffers, textures and heaps send a
 * validation report, those for pipelines and libraries fill the caller's error string. Queues pass
 * buffers to SubmitToTimeline, which appends them to m_Ready; the timeline thread takes them from
 * there, or in manual mode a caller of CompleteNextCommandBuffer does. m_Mutex guards that list,
 * the running count and the mode flags, and is released while a buffer executes. Draw records have
 * a mutex of their own.
 */
#include "Platform/Metal/MetalDevice.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalPixelFormats.h"
#include "Platform/Metal/MetalValidation.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

MTLDevice::MTLDevice(const MTLDeviceSettings& settings) : m_Settings(settings), m_Manual(settings.manualCompletion)
{
    // Started in the body and not in the initializer list, because the new thread uses the other
    // members at once and some of them are declared after m_Timeline.
    m_Timeline = std::thread([this] { TimelineLoop(); });
}

MTLDevice::~MTLDevice()
{
    // The GPU finishes what was committed, even what a test left waiting.
    SetManualCompletion(false);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock so that the timeline thread cannot miss it between testing its
        // condition and going to sleep. The join then waits until the ready list has been worked
        // off.
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Timeline.join();
}

MTLSize MTLDevice::maxThreadsPerThreadgroup() const
{
    // The limit for each axis is also the limit for the total: with 512, a group of 512x1x1 fits
    // but 512x2x1 exceeds MaxTotalThreadsPerThreadgroup.
    const uint32_t limit = m_Settings.maxThreadsPerThreadgroup;
    return MTLSize{limit, limit, limit};
}

std::shared_ptr<MTLCommandQueue> MTLDevice::newCommandQueue()
{
    // The queue keeps a plain pointer to the device, so the device has to outlive it.
    return std::make_shared<MTLCommandQueue>(this);
}

std::shared_ptr<MTLBuffer> MTLDevice::newBufferWithLength(size_t length, MTLResourceOptions options)
{
    if (length == 0)
    {
        ReportMTLValidationError("newBufferWithLength: length is 0");
        return nullptr;
    }
    return std::make_shared<MTLBuffer>(this, length, options);
}

std::shared_ptr<MTLBuffer> MTLDevice::newBufferWithBytes(const void* bytes, size_t length, MTLResourceOptions options)
{
    // A length of 0 is reported there and comes back as null. Null bytes skip the copy and still
    // return the buffer; otherwise bytes must hold at least length bytes.
    std::shared_ptr<MTLBuffer> buffer = newBufferWithLength(length, options);
    if (buffer && bytes)
        std::memcpy(buffer->GpuMemory(), bytes, length);
    return buffer;
}

std::shared_ptr<MTLTexture> MTLDevice::newTextureWithDescriptor(const MTLTextureDescriptor& descriptor)
{
    std::string fault;
    // Longest side, which decides the length of the mip chain. Depth joins in only for 3D
    // textures, since only there does it shrink from level to level.
    const uint32_t largest = std::max(descriptor.width, std::max(descriptor.height,
        descriptor.textureType == MTLTextureType3D ? descriptor.depth : 1u));
    // Counts the halvings until nothing is left: 256 gives 9 levels (256 down to 1), 5 gives 3 (5,
    // 2, 1), and 1 gives 1.
    uint32_t maxLevels = 1;
    while ((largest >> maxLevels) != 0)
        ++maxLevels;
    const bool multisample = descriptor.textureType == MTLTextureType2DMultisample;
    // The first fault found is the one reported. The sample count is checked twice: the device
    // must support it, with 0 taken as 1, and it must fit the type, so a plain 2D texture with 4
    // samples fails just as a multisample one with 1 does.
    if (GetMTLPixelFormatInfo(descriptor.pixelFormat).bytesPerBlock == 0)
        fault = "unknown pixel format " + std::to_string(descriptor.pixelFormat);
    else if (descriptor.width == 0 || descriptor.height == 0 || descriptor.depth == 0)
        fault = "empty size";
    else if (descriptor.mipmapLevelCount > maxLevels)
        fault = "too many mipmap levels";
    else if (!supportsTextureSampleCount(descriptor.sampleCount ? descriptor.sampleCount : 1))
        fault = "unsupported sample count " + std::to_string(descriptor.sampleCount);
    else if (multisample != (descriptor.sampleCount > 1))
        fault = "sample count does not fit the texture type";
    else if (multisample && descriptor.mipmapLevelCount > 1)
        fault = "multisampled texture with mipmaps";
    else if (descriptor.storageMode == MTLStorageModeMemoryless && !(descriptor.usage & MTLTextureUsageRenderTarget))
        fault = "memoryless texture that is not a render target";
    if (!fault.empty())
    {
        ReportMTLValidationError("newTextureWithDescriptor: " + fault);
        return nullptr;
    }
    return std::make_shared<MTLTexture>(this, descriptor);
}

std::shared_ptr<MTLHeap> MTLDevice::newHeapWithDescriptor(const MTLHeapDescriptor& descriptor)
{
    if (descriptor.size == 0)
    {
        ReportMTLValidationError("newHeapWithDescriptor: size is 0");
        return nullptr;
    }
    return std::make_shared<MTLHeap>(this, descriptor);
}

std::shared_ptr<MTLSamplerState> MTLDevice::newSamplerStateWithDescriptor(const MTLSamplerDescriptor& descriptor)
{
    return std::make_shared<MTLSamplerState>(descriptor);
}

std::shared_ptr<MTLDepthStencilState> MTLDevice::newDepthStencilStateWithDescriptor(
    const MTLDepthStencilDescriptor& descriptor)
{
    return std::make_shared<MTLDepthStencilState>(descriptor);
}

std::shared_ptr<MTLRenderPipelineState> MTLDevice::newRenderPipelineStateWithDescriptor(
    const MTLRenderPipelineDescriptor& descriptor, std::string* error)
{
    std::string fault;
    // The null test comes first because the later branches call through vertexFunction. A missing
    // fragment function is accepted, and the tessellation range matters only for vertex functions
    // that take patches.
    if (!descriptor.vertexFunction)
        fault = "no vertex function";
    else if (descriptor.vertexFunction->functionType() != MTLFunctionTypeVertex)
        fault = "vertex function is not a vertex function";
    else if (descriptor.fragmentFunction && descriptor.fragmentFunction->functionType() != MTLFunctionTypeFragment)
        fault = "fragment function is not a fragment function";
    else if (!supportsTextureSampleCount(descriptor.sampleCount ? descriptor.sampleCount : 1))
        fault = "unsupported sample count";
    else if (descriptor.vertexFunction->patchType() != MTLPatchTypeNone &&
             (descriptor.maxTessellationFactor == 0 || descriptor.maxTessellationFactor > 16))
        fault = "maximum tessellation factor outside 1 to 16";
    if (!fault.empty())
    {
        // The error pointer is optional, and the string is written only on failure, so callers
        // should judge success by the returned pointer.
        if (error)
            *error = fault;
        return nullptr;
    }
    return std::make_shared<MTLRenderPipelineState>(descriptor);
}

std::shared_ptr<MTLComputePipelineState> MTLDevice::newComputePipelineStateWithFunction(
    const std::shared_ptr<MTLFunction>& function, std::string* error)
{
    if (!function || function->functionType() != MTLFunctionTypeKernel)
    {
        if (error)
            *error = "no kernel function";
        return nullptr;
    }
    return std::make_shared<MTLComputePipelineState>(*function, m_Settings.maxThreadsPerThreadgroup);
}

std::shared_ptr<MTLComputePipelineState> MTLDevice::newComputePipelineStateWithDescriptor(
    const MTLComputePipelineDescriptor& descriptor, std::string* error)
{
    const std::shared_ptr<MTLFunction>& function = descriptor.computeFunction;
    if (!function || function->functionType() != MTLFunctionTypeKernel)
    {
        if (error)
            *error = "no kernel function";
        return nullptr;
    }
    // Hands over a raw pointer that is null when the kernel has no stage input; the descriptor
    // still owns the object.
    return std::make_shared<MTLComputePipelineState>(*function, m_Settings.maxThreadsPerThreadgroup,
                                                     descriptor.stageInputDescriptor.get());
}

std::shared_ptr<MTLLibrary> MTLDevice::newLibraryWithSource(const std::string& source, const MTLCompileOptions* options,
    std::string* error)
{
    // Sources carrying the marker fail as a compile error would.
    if (source.find(kMTLCompileErrorMarker) != std::string::npos)
    {
        if (error)
            *error = "compilation failed: error marker in the source";
        return nullptr;
    }
    // Fast math is on unless options are given that turn it off. The entry points are known only
    // once the library exists, so the check for an empty list follows its construction.
    auto library = std::make_shared<MTLLibrary>(source, options == nullptr || options->fastMathEnabled);
    if (library->functionNames().empty())
    {
        if (error)
            *error = "no entry points in the source";
        return nullptr;
    }
    return library;
}

void MTLDevice::SetManualCompletion(bool manual)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Manual = manual;
    }
    // Leaving manual mode lets the timeline thread run the buffers held so far, so it has to be
    // woken to look at the list again.
    m_Wake.notify_all();
}

bool MTLDevice::IsManualCompletion() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Manual;
}

bool MTLDevice::CompleteNextCommandBuffer()
{
    std::shared_ptr<MTLCommandBuffer> next;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Also false outside manual mode, even with buffers waiting, because those belong to the
        // timeline thread.
        if (!m_Manual || m_Ready.empty())
            return false;
        next = m_Ready.front();
        m_Ready.pop_front();
        // Raised under the same lock as the pop, so the buffer moves from waiting to running
        // without a moment in which the device looks idle.
        ++m_Running;
    }
    // Runs without m_Mutex, which is not recursive: a handler or step that calls back into the
    // device, for instance to read the pending count, would otherwise deadlock.
    next->MarkScheduled();
    next->Execute();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        --m_Running;
    }
    m_Idle.notify_all();
    return true;
}

void MTLDevice::CompleteAllCommandBuffers()
{
    // Also picks up buffers that become ready during the loop, such as one committed by a
    // completion handler.
    while (CompleteNextCommandBuffer())
    {
    }
}

size_t MTLDevice::GetPendingCommandBufferCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Includes buffers being executed right now: two waiting and one running give 3.
    return m_Ready.size() + m_Running;
}

void MTLDevice::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // An empty list is not enough, since the last buffer has left it while it still executes.
    m_Idle.wait(lock, [this] { return m_Ready.empty() && m_Running == 0; });
}

std::vector<MTLDrawRecord> MTLDevice::GetDrawRecords() const
{
    std::lock_guard<std::mutex> lock(m_RecordMutex);
    // Returns a copy made under the lock, so the caller can go through it while further draws are
    // recorded.
    return m_Records;
}

void MTLDevice::ClearDrawRecords()
{
    std::lock_guard<std::mutex> lock(m_RecordMutex);
    m_Records.clear();
}

void MTLDevice::AddDrawRecord(const MTLDrawRecord& record)
{
    std::lock_guard<std::mutex> lock(m_RecordMutex);
    m_Records.push_back(record);
}

void MTLDevice::SubmitToTimeline(const std::shared_ptr<MTLCommandBuffer>& commandBuffer)
{
    bool manual;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Ready.push_back(commandBuffer);
        // Read under the same lock as the push, so the choice below matches the mode in force when
        // the buffer joined the list.
        manual = m_Manual;
    }
    // A held buffer counts as scheduled: its work is waiting for the GPU, not for the CPU.
    if (manual)
        commandBuffer->MarkScheduled();
    // In manual mode the woken thread finds its condition still false and goes back to sleep.
    m_Wake.notify_all();
}

void MTLDevice::TimelineLoop()
{
    pthread_setname_np(pthread_self(), "MetalGPUTimeline");
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        // The wait releases m_Mutex while asleep and holds it again on return, so the list and
        // flags can be read directly afterwards.
        m_Wake.wait(lock, [this] { return m_Quit || (!m_Manual && !m_Ready.empty()); });
        // Quitting comes second to work: if two buffers are ready when m_Quit is set outside
        // manual mode, both run, and the thread returns on the pass that finds the list empty.
        if (m_Ready.empty() || m_Manual)
        {
            if (m_Quit)
                return;
            continue;
        }
        std::shared_ptr<MTLCommandBuffer> next = m_Ready.front();
        m_Ready.pop_front();
        ++m_Running;
        lock.unlock();
        next->MarkScheduled();
        next->Execute();
        // Drops this thread's reference before locking, so if it is the last one, the buffer and
        // what it holds are destroyed without m_Mutex held and before the device counts as idle.
        next.reset();
        lock.lock();
        --m_Running;
        m_Idle.notify_all();
    }
}
