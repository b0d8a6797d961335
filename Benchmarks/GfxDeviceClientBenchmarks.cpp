#include <benchmark/benchmark.h>
#include <semaphore.h>
#include <sys/resource.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// Small state commands: recorded on this thread and executed by the render thread (mode 2), against
// the same calls made straight on the device (mode 0). The device only counts, so the measure is the
// cost of carrying a call.
// Batched sprites likewise: mode 2 carries every sprite's vertices and indices to the render thread,
// which batches them; mode 0 batches them here.
namespace
{
class CountingDevice : public RecordingGfxDevice
{
public:
    void SetViewport(const GfxRectInt& rect) override { viewports += rect.width; }
    void SetScissorRect(const GfxRectInt& rect) override { scissors += rect.height; }
    void FinishRendering() override {}
    // The upload benchmark measures carrying the bytes; the device only looks at them.
    void UpdateBuffer(GfxBuffer*, const void* data) override { touched += static_cast<const uint8_t*>(data)[0]; }
    // Batching runs the device's own code without the recording of each call.
    void BeginDynamicBatching(uint32_t channelMask, uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                              GfxPrimitiveType topology) override
    {
        GfxDevice::BeginDynamicBatching(channelMask, stride, maxVertices, maxIndices, topology);
    }
    void DynamicBatchMesh(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform, uint32_t firstVertex,
                          uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount) override
    {
        GfxDevice::DynamicBatchMesh(mesh, transform, firstVertex, vertexCount, firstIndex, indexCount);
    }
    void EndDynamicBatching() override { GfxDevice::EndDynamicBatching(); }
    int64_t viewports = 0;
    int64_t scissors = 0;
    int64_t touched = 0;
};

// Chunks from memory that is kept and never drawn from: the batch benchmarks measure handing the
// meshes over and batching them, not a buffer.
class ScratchDynamicVBO : public DynamicVBO
{
public:
    explicit ScratchDynamicVBO(GfxDevice& device) : DynamicVBO(device) {}
    bool GetChunk(uint32_t vertexStride, uint32_t vertexCount, uint32_t indexStride, uint32_t indexCount,
                  GfxPrimitiveType, void** outVertices, void** outIndices) override
    {
        m_Vertices.resize(size_t(vertexStride) * vertexCount);
        m_Indices.resize(size_t(indexStride) * indexCount);
        *outVertices = m_Vertices.data();
        *outIndices = indexCount > 0 ? m_Indices.data() : nullptr;
        return true;
    }
    void ReleaseChunk(uint32_t usedVertexCount, uint32_t) override { verticesReleased += usedVertexCount; }
    void DrawChunk(VertexDeclaration*) override {}
    static DynamicVBO* Create(GfxDevice& device)
    {
        return VZ_NEW(ScratchDynamicVBO, device.GetMemoryLabel())(device);
    }
    int64_t verticesReleased = 0;

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint8_t> m_Indices;
};

// A client in mode 2 over a counting device, with its worker running.
class ThreadedClient
{
public:
    ThreadedClient()
        : m_Mode(GetCurrentGfxThreadingMode())
    {
        SetGfxThreadingMode(kGfxThreadingModeThreaded);
        client = VZ_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, 32)(kMemGfxDevice, 0, 0x800000, nullptr);
        device = VZ_NEW(CountingDevice, kMemGfxDevice)();
        device->SetDynamicVBOFactory(&ScratchDynamicVBO::Create);
        client->AttachRealDevice(device);
        SetRealGfxDevice(device);
        client->GetWorker()->Startup();
    }
    ~ThreadedClient()
    {
        VZ_DELETE(client, kMemGfxDevice);
        SetGfxThreadingMode(m_Mode);
    }
    GfxDeviceClient* client = nullptr;
    CountingDevice* device = nullptr;

private:
    int32_t m_Mode;
};

const int kCallsPerBatch = 1000;

void Issue(GfxDevice& device)
{
    GfxRectInt rect;
    for (int i = 0; i < kCallsPerBatch / 2; ++i)
    {
        rect.width = i;
        rect.height = i;
        device.SetViewport(rect);
        device.SetScissorRect(rect);
    }
    device.FinishRendering();
}

// Mode 0: the caller holds the real device itself.
void BM_DirectDeviceSmallCommands(benchmark::State& state)
{
    CountingDevice* device = VZ_NEW(CountingDevice, kMemGfxDevice)();
    // Hidden from the optimiser, so that the calls stay virtual as they are for a caller of the device.
    GfxDevice* target = device;
    benchmark::DoNotOptimize(target);
    for (auto _ : state)
        Issue(*target);
    benchmark::DoNotOptimize(device->viewports);
    state.SetItemsProcessed(state.iterations() * kCallsPerBatch);
    VZ_DELETE(device, kMemGfxDevice);
}
// Wall time on both sides, so that the two rates compare.
BENCHMARK(BM_DirectDeviceSmallCommands)->UseRealTime();

// Mode 2: the same calls recorded here and run by the render thread; every batch ends with the
// worker's answer, so the rate counts calls carried all the way.
void BM_ThreadedClientSmallCommands(benchmark::State& state)
{
    ThreadedClient threaded;
    for (auto _ : state)
        Issue(*threaded.client);
    state.SetItemsProcessed(state.iterations() * kCallsPerBatch);
}
BENCHMARK(BM_ThreadedClientSmallCommands)->UseRealTime();

// Sprites as the sprite batcher hands them over: position, colour and texture coordinates 0 baked
// into one scratch buffer that is refilled for every sprite.
const int kSpritesPerRun = 1000;
const uint32_t kSpriteStride = 24;
const uint32_t kSpriteChannels = (1u << 0) | (1u << 3) | (1u << 4);

struct SpriteRun
{
    SpriteRun()
    {
        mesh.vertexStride = kSpriteStride;
        mesh.vertexCount = 4;
        mesh.channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        mesh.channels.channels[3] = ChannelInfo{0, 12, kVertexFormatUNorm8, 4};
        mesh.channels.channels[4] = ChannelInfo{0, 16, kVertexFormatFloat, 2};
        mesh.indices = indices;
        mesh.indexCount = 6;
    }
    uint8_t scratch[4 * kSpriteStride];
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    DynamicBatchMeshData mesh;
};

void BatchSprites(GfxDevice& device, SpriteRun& run)
{
    device.BeginDynamicBatching(kSpriteChannels, kSpriteStride, 4 * kSpritesPerRun, 6 * kSpritesPerRun,
                                kPrimitiveTriangles);
    Matrix4x4f transform = Matrix4x4f::identity;
    for (int s = 0; s < kSpritesPerRun; ++s)
    {
        for (int v = 0; v < 4; ++v)
        {
            const float vertex[5] = {float(v & 1), float(v >> 1), 0.0f, 0.5f * v, float(s)};
            const uint8_t color[4] = {uint8_t(s), uint8_t(v), 128, 255};
            std::memcpy(run.scratch + v * kSpriteStride, vertex, 12);
            std::memcpy(run.scratch + v * kSpriteStride + 12, color, 4);
            std::memcpy(run.scratch + v * kSpriteStride + 16, vertex + 3, 8);
        }
        run.mesh.vertices = run.scratch;
        transform.SetTranslate(Vector3f(float(s), 0.0f, 0.0f));
        device.DynamicBatchMesh(run.mesh, transform, 0, 4, 0, 6);
    }
    device.EndDynamicBatching();
    device.FinishRendering();
}

// Mode 0: batched on the calling thread.
void BM_DirectDeviceBatchedSprites(benchmark::State& state)
{
    CountingDevice* device = VZ_NEW(CountingDevice, kMemGfxDevice)();
    device->SetDynamicVBOFactory(&ScratchDynamicVBO::Create);
    GfxDevice* target = device;
    benchmark::DoNotOptimize(target);
    SpriteRun run;
    for (auto _ : state)
        BatchSprites(*target, run);
    state.SetItemsProcessed(state.iterations() * kSpritesPerRun);
    VZ_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_DirectDeviceBatchedSprites)->UseRealTime();

// Mode 2: every sprite's mesh travels in the stream and the render thread batches it; each run ends
// with the worker's answer.
void BM_ThreadedClientBatchedSprites(benchmark::State& state)
{
    ThreadedClient threaded;
    SpriteRun run;
    for (auto _ : state)
        BatchSprites(*threaded.client, run);
    state.SetItemsProcessed(state.iterations() * kSpritesPerRun);
}
BENCHMARK(BM_ThreadedClientBatchedSprites)->UseRealTime();

const uint32_t kUploadBytes = 64u << 20;

// A 64 MiB buffer update streamed to the worker in 4 KiB pieces, until the worker has handed it on.
void BM_ThreadedClientUpload64MiB(benchmark::State& state)
{
    ThreadedClient threaded;
    GfxBufferDesc desc;
    desc.size = kUploadBytes;
    GfxBuffer* buffer = threaded.client->CreateBuffer(desc);
    std::vector<uint8_t> data(kUploadBytes, 1);
    for (auto _ : state)
    {
        threaded.client->UpdateBuffer(buffer, data.data());
        threaded.client->FinishRendering();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadBytes));
    threaded.client->DeleteBuffer(buffer);
    threaded.client->FinishRendering();
}
BENCHMARK(BM_ThreadedClientUpload64MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MemcpyUpload64MiB(benchmark::State& state)
{
    std::vector<uint8_t> data(kUploadBytes, 1);
    std::vector<uint8_t> target(kUploadBytes, 0);
    for (auto _ : state)
    {
        std::memcpy(target.data(), data.data(), kUploadBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadBytes));
}
BENCHMARK(BM_MemcpyUpload64MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

// One FinishRendering on an empty stream: the client submits and waits for the worker's answer.
void BM_ThreadedClientFinishRoundTrip(benchmark::State& state)
{
    ThreadedClient threaded;
    for (auto _ : state)
        threaded.client->FinishRendering();
}
BENCHMARK(BM_ThreadedClientFinishRoundTrip)->UseRealTime();

// The floor for that round trip: two threads passing a token through two semaphores.
void BM_SemaphorePingPong(benchmark::State& state)
{
    sem_t ping, pong;
    sem_init(&ping, 0, 0);
    sem_init(&pong, 0, 0);
    bool stop = false;
    std::thread partner([&] {
        for (;;)
        {
            sem_wait(&ping);
            if (stop)
                break;
            sem_post(&pong);
        }
    });
    for (auto _ : state)
    {
        sem_post(&ping);
        sem_wait(&pong);
    }
    stop = true;
    sem_post(&ping);
    partner.join();
    sem_destroy(&ping);
    sem_destroy(&pong);
}
BENCHMARK(BM_SemaphorePingPong)->UseRealTime();

double ProcessCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// CPU the process spends while the worker waits for commands that never come (the main thread only
// sleeps); reported as CPU per wall second.
void BM_IdleWorkerCpu(benchmark::State& state)
{
    ThreadedClient threaded;
    threaded.client->FinishRendering();
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state)
    {
        const double before = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cpu += ProcessCpuSeconds() - before;
        wall += 0.2;
    }
    state.counters["cpu_per_second"] = cpu / wall;
}
BENCHMARK(BM_IdleWorkerCpu)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
