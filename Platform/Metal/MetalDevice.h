#pragma once
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class MTLCommandBuffer;
class MTLCommandQueue;

// What the stand-in's GPU can do. The defaults describe the GPU of an "iPhone10,3".
struct MTLDeviceSettings
{
    std::string name = "Apple A11 GPU";
    std::set<uint32_t> featureSets = {0, 1, 2, 3, 4, 5, 6, 7};
    std::set<uint32_t> sampleCounts = {1, 2, 4};
    uint32_t maxThreadsPerThreadgroup = 512;
    // Committed command buffers wait until the test completes them, instead of running on the GPU
    // timeline thread.
    bool manualCompletion = false;
};

// One recorded draw or dispatch, with the state bound for it.
struct MTLDrawRecord
{
    enum Kind
    {
        kDraw,
        kDrawIndexed,
        kDrawIndirect,
        kDrawIndexedIndirect,
        kDispatch,
        kDispatchIndirect,
        kDrawPatches
    };
    Kind kind = kDraw;
    MTLPrimitiveType primitiveType = MTLPrimitiveTypeTriangle;
    uint32_t vertexStart = 0, vertexCount = 0;
    uint32_t indexCount = 0;
    MTLIndexType indexType = MTLIndexTypeUInt16;
    uint32_t instanceCount = 1, baseInstance = 0;
    int32_t baseVertex = 0;
    MTLSize threadgroups, threadsPerThreadgroup;
    MTLRegion stageInRegion; // of a dispatch
    // Of a patch draw: vertexCount holds the control points, vertexStart the first patch.
    uint32_t patchCount = 0;
    size_t tessellationFactorOffset = 0, tessellationFactorInstanceStride = 0;
    float tessellationFactorScale = 1.0f;
    std::string pipelineKey;
    const MTLDepthStencilState* depthStencilState = nullptr;
    uint32_t vertexBufferCount = 0, fragmentBufferCount = 0; // bound slots
    uint32_t vertexTextureCount = 0, fragmentTextureCount = 0;
    uint32_t sampleCount = 1;
    MTLViewport viewport;
    MTLScissorRect scissor;
    MTLCullMode cullMode = MTLCullModeNone;
    MTLWinding winding = MTLWindingClockwise;
    MTLTriangleFillMode fillMode = MTLTriangleFillModeFill;
    uint32_t stencilReference = 0;
    std::string commandBufferLabel, encoderLabel;
};

// A text that makes the stand-in's compiler fail, so that compile errors can be shown.
constexpr const char* kMTLCompileErrorMarker = "VURUZ_STANDIN_COMPILE_ERROR";

class MTLDevice : public MTLObject
{
public:
    explicit MTLDevice(const MTLDeviceSettings& settings = MTLDeviceSettings());
    ~MTLDevice() override;

    virtual const std::string& name() const { return m_Settings.name; }
    virtual bool supportsFeatureSet(uint32_t featureSet) const { return m_Settings.featureSets.count(featureSet) != 0; }
    virtual bool supportsTextureSampleCount(uint32_t count) const { return m_Settings.sampleCounts.count(count) != 0; }
    virtual MTLSize maxThreadsPerThreadgroup() const;
    uint32_t MaxTotalThreadsPerThreadgroup() const { return m_Settings.maxThreadsPerThreadgroup; }

    virtual std::shared_ptr<MTLCommandQueue> newCommandQueue();
    // Null, with a validation report, for a length of 0.
    virtual std::shared_ptr<MTLBuffer> newBufferWithLength(size_t length, MTLResourceOptions options);
    virtual std::shared_ptr<MTLBuffer> newBufferWithBytes(const void* bytes, size_t length, MTLResourceOptions options);
    virtual std::shared_ptr<MTLTexture> newTextureWithDescriptor(const MTLTextureDescriptor& descriptor);
    virtual std::shared_ptr<MTLHeap> newHeapWithDescriptor(const MTLHeapDescriptor& descriptor);
    virtual std::shared_ptr<MTLSamplerState> newSamplerStateWithDescriptor(const MTLSamplerDescriptor& descriptor);
    virtual std::shared_ptr<MTLDepthStencilState> newDepthStencilStateWithDescriptor(
        const MTLDepthStencilDescriptor& descriptor);
    virtual std::shared_ptr<MTLRenderPipelineState> newRenderPipelineStateWithDescriptor(
        const MTLRenderPipelineDescriptor& descriptor, std::string* error);
    virtual std::shared_ptr<MTLComputePipelineState> newComputePipelineStateWithFunction(
        const std::shared_ptr<MTLFunction>& function, std::string* error);
    virtual std::shared_ptr<MTLComputePipelineState> newComputePipelineStateWithDescriptor(
        const MTLComputePipelineDescriptor& descriptor, std::string* error);
    // Null with an error for a source without entry points or with kMTLCompileErrorMarker in it.
    virtual std::shared_ptr<MTLLibrary> newLibraryWithSource(const std::string& source, const MTLCompileOptions* options,
        std::string* error);

    // Completion control for tests.
    void SetManualCompletion(bool manual);
    bool IsManualCompletion() const;
    // In manual mode: runs the oldest committed command buffer on the calling thread. False when none waits.
    bool CompleteNextCommandBuffer();
    void CompleteAllCommandBuffers();
    size_t GetPendingCommandBufferCount() const;
    // Blocks until every committed command buffer has completed (never in manual mode with work waiting).
    void WaitUntilIdle();

    // Draws and dispatches recorded since the last clear.
    std::vector<MTLDrawRecord> GetDrawRecords() const;
    void ClearDrawRecords();
    void AddDrawRecord(const MTLDrawRecord& record);

    // Called by the queues for a command buffer whose turn has come.
    void SubmitToTimeline(const std::shared_ptr<MTLCommandBuffer>& commandBuffer);

private:
    void TimelineLoop();

    MTLDeviceSettings m_Settings;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<std::shared_ptr<MTLCommandBuffer>> m_Ready;
    size_t m_Running = 0;
    bool m_Manual;
    bool m_Quit = false;
    std::thread m_Timeline;
    mutable std::mutex m_RecordMutex;
    std::vector<MTLDrawRecord> m_Records;
};
