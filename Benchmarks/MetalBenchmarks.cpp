#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <xxhash.h>

#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"
#include "Runtime/Logging/LogAssert.h"

// The Metal back end's hot paths against plain references: a concurrent-cache hit against XXH32 of
// the key alone and std::unordered_map, scratch allocation against a bump pointer and malloc, and a
// 64 KiB buffer write against memcpy of the same bytes.
namespace
{
struct Value
{
    int payload;
};

DepthStencilKey Key(int n)
{
    DepthStencilKey key;
    key.depth = reinterpret_cast<const DeviceDepthState*>(uintptr_t(0x1000 + 16 * n));
    key.stencil = reinterpret_cast<const DeviceStencilState*>(uintptr_t(0x8000 + 16 * n));
    key.hasDepth = 1;
    return key;
}

constexpr int kKeys = 12;
Value s_Values[kKeys];

void BM_DoubleCacheHit(benchmark::State& state)
{
    GfxDoubleCache<DepthStencilKey, Value> cache;
    for (int i = 0; i < kKeys; ++i)
        cache.Get(Key(i), [i](const DepthStencilKey&) { return &s_Values[i]; });
    std::vector<DepthStencilKey> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(Key(i));
    size_t n = 0;
    for (auto _ : state)
    {
        Value* value = cache.Get(keys[n], [](const DepthStencilKey&) { return static_cast<Value*>(nullptr); });
        benchmark::DoNotOptimize(value);
        n = n + 1 == kKeys ? 0 : n + 1;
    }
}
BENCHMARK(BM_DoubleCacheHit);

void BM_XXH32OfKey(benchmark::State& state)
{
    std::vector<DepthStencilKey> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(Key(i));
    size_t n = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(XXH32(&keys[n], sizeof(DepthStencilKey), 0x8F37154Bu));
        n = n + 1 == kKeys ? 0 : n + 1;
    }
}
BENCHMARK(BM_XXH32OfKey);

struct KeyHash
{
    size_t operator()(const DepthStencilKey& key) const
    {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&key), sizeof(key)));
    }
};
struct KeyEqual
{
    bool operator()(const DepthStencilKey& a, const DepthStencilKey& b) const { return std::memcmp(&a, &b, sizeof(a)) == 0; }
};

void BM_UnorderedMapHit(benchmark::State& state)
{
    std::unordered_map<DepthStencilKey, Value*, KeyHash, KeyEqual> map;
    std::vector<DepthStencilKey> keys;
    for (int i = 0; i < kKeys; ++i)
    {
        keys.push_back(Key(i));
        map[Key(i)] = &s_Values[i];
    }
    size_t n = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(keys[n])->second);
        n = n + 1 == kKeys ? 0 : n + 1;
    }
}
BENCHMARK(BM_UnorderedMapHit);

constexpr uint32_t kAllocationSize = 256;
constexpr uint32_t kScratchSize = 4 * 1024 * 1024;
constexpr uint32_t kAllocationsPerFrame = kScratchSize / kAllocationSize;

// Frames of a full backing buffer each; the previous frame counts as completed, so records recycle.
void BM_ScratchAllocate(benchmark::State& state)
{
    gMetalDevice = std::make_shared<MTLDevice>();
    gMetalFrameCounter = 1;
    gLastCompletedFrame = 0;
    {
        MetalScratchBuffer scratch(0, kScratchSize, 16, 4);
        MetalScratchAllocation allocation;
        uint32_t inFrame = 0;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(scratch.Allocate(kAllocationSize, &allocation, 64));
            if (++inFrame == kAllocationsPerFrame)
            {
                inFrame = 0;
                gLastCompletedFrame = gMetalFrameCounter.load();
                ++gMetalFrameCounter;
                scratch.Update();
            }
        }
    }
    PurgeRetiredScratchRecords(true);
    gMetalDevice.reset();
}
BENCHMARK(BM_ScratchAllocate);

void BM_BumpPointer(benchmark::State& state)
{
    std::vector<uint8_t> memory(kScratchSize);
    uint32_t offset = 0;
    for (auto _ : state)
    {
        offset = (offset + 63) & ~63u;
        if (offset + kAllocationSize > kScratchSize)
            offset = 0;
        benchmark::DoNotOptimize(memory.data() + offset);
        offset += kAllocationSize;
    }
}
BENCHMARK(BM_BumpPointer);

void BM_Malloc(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* p = std::malloc(kAllocationSize);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_Malloc);

// A shell with a device and a queue, enough for the device to be made.
class BenchmarkShell : public MetalShell
{
public:
    BenchmarkShell() : m_Device(std::make_shared<MTLDevice>()), m_Queue(m_Device->newCommandQueue()) {}
    std::shared_ptr<MTLDevice> MetalDevice() override { return m_Device; }
    std::shared_ptr<MTLCommandQueue> MainDisplayCommandQueue() override { return m_Queue; }
    std::shared_ptr<MTLTexture> NextDrawableTexture() override { return nullptr; }
    void NotifyPresent(const VuruzFrameStats*) override {}
    void GetMainDisplaySize(int32_t& width, int32_t& height) override { width = height = 64; }
    int32_t GetOSVersionNumbers() override { return 130000; }
    int32_t GetGraphicsMemoryMB() override { return 1024; }

private:
    std::shared_ptr<MTLDevice> m_Device;
    std::shared_ptr<MTLCommandQueue> m_Queue;
};

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

constexpr uint32_t kWriteSize = 64 * 1024;

// range(0): usage mode (0 static, written in place; 1 dynamic, a frame per write, so each write
// finds its region still in flight and moves).
void BM_BufferWrite(benchmark::State& state)
{
    SetPrintHook(Quiet);
    BenchmarkShell shell;
    SetMetalShell(&shell);
    GfxDeviceMetal* device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetalBackend());
    std::vector<uint8_t> source(kWriteSize, 0x5A);
    GfxBufferDesc desc;
    desc.size = kWriteSize;
    desc.target = 1;
    desc.usage = uint32_t(state.range(0));
    GfxBuffer* buffer = device->CreateBuffer(desc);
    device->InitBuffer(buffer, source.data());
    for (auto _ : state)
    {
        void* target = device->BeginBufferWrite(buffer, 0, kWriteSize);
        std::memcpy(target, source.data(), kWriteSize);
        device->EndBufferWrite(buffer, kWriteSize);
        if (desc.usage != 0)
        {
            gLastCompletedFrame = gMetalFrameCounter.load() - 1;
            ++gMetalFrameCounter;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWriteSize);
    device->DeleteBuffer(buffer);
    VZ_DELETE(device, kMemGfxDevice);
    SetMetalShell(nullptr);
    gMetalDevice.reset();
    PurgeRetiredScratchRecords(true);
    SetPrintHook(nullptr);
}
BENCHMARK(BM_BufferWrite)->Arg(0)->Arg(1);

void BM_Memcpy64K(benchmark::State& state)
{
    std::vector<uint8_t> source(kWriteSize, 0x5A), destination(kWriteSize);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), kWriteSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWriteSize);
}
BENCHMARK(BM_Memcpy64K);
} // namespace

BENCHMARK_MAIN();
