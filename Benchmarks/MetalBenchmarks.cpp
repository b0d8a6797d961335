/*
 * Exercises the Metal device's state cache, scratch memory, buffers, constant store and screenshot
 * readback on small shells, with simple loops of equal size beside them. Benchmarks that need a
 * whole device install a print hook and a shell, create the device, and undo all of it at the end,
 * so the next one starts without a device. They share the globals gMetalDevice, gMetalFrameCounter
 * and gLastCompletedFrame. The loops move the two frame numbers themselves, standing for a GPU
 * that finishes frames, and that is what makes scratch memory reusable.
 */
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
#include "Platform/Metal/MetalDrawable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalConstantBufferStore.h"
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

// Makes distinct keys from made-up addresses that this file never dereferences: n = 3 gives 0x1030
// and 0x8030. The keys are hashed and compared as raw bytes below, so the same n has to yield the
// same bytes each time.
DepthStencilKey Key(int n)
{
    DepthStencilKey key;
    key.depth = reinterpret_cast<const DeviceDepthState*>(uintptr_t(0x1000 + 16 * n));
    key.stencil = reinterpret_cast<const DeviceStencilState*>(uintptr_t(0x8000 + 16 * n));
    key.hasDepth = 1;
    return key;
}

constexpr int kKeys = 12;
// Static, so the pointers stored in the cache and the map stay valid for as long as either exists.
Value s_Values[kKeys];

void BM_DoubleCacheHit(benchmark::State& state)
{
    GfxDoubleCache<DepthStencilKey, Value> cache;
    // The callback supplies the value for a key that is not there yet, so this loop fills the
    // cache before timing starts.
    for (int i = 0; i < kKeys; ++i)
        cache.Get(Key(i), [i](const DepthStencilKey&) { return &s_Values[i]; });
    std::vector<DepthStencilKey> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(Key(i));
    size_t n = 0;
    for (auto _ : state)
    {
        // Each key was added above, so the lookup should hit and the null-returning callback is
        // only there to satisfy the signature.
        Value* value = cache.Get(keys[n], [](const DepthStencilKey&) { return static_cast<Value*>(nullptr); });
        benchmark::DoNotOptimize(value);
        // Steps through the keys in turn, from 11 back to 0, without the division a modulo could
        // cost. The hash and map benchmarks use the same step, so its cost is equal in all three.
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

// Hashes the object's raw bytes. KeyEqual compares those same bytes, which keeps the rule that
// equal keys have equal hashes; change one and the other must follow.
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

void BM_UnorderedMapDepthStencilHit(benchmark::State& state)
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
        // The result of find is dereferenced without a check against end, which holds because each
        // key was inserted above.
        benchmark::DoNotOptimize(map.find(keys[n])->second);
        n = n + 1 == kKeys ? 0 : n + 1;
    }
}
BENCHMARK(BM_UnorderedMapDepthStencilHit);

constexpr uint32_t kAllocationSize = 256;
constexpr uint32_t kScratchSize = 4 * 1024 * 1024;
// 4 MiB in blocks of 256 bytes is 16,384 allocations to a frame.
constexpr uint32_t kAllocationsPerFrame = kScratchSize / kAllocationSize;

// Frames of a full backing buffer each; the previous frame counts as completed, so records recycle.
void BM_ScratchAllocate(benchmark::State& state)
{
    // The global device is set before the scratch buffer is constructed, since no device is passed
    // to it.
    gMetalDevice = std::make_shared<MTLDevice>();
    gMetalFrameCounter = 1;
    gLastCompletedFrame = 0;
    {
        // The inner block ends the scratch buffer's life before the retired records are purged and
        // the device is released.
        MetalScratchBuffer scratch(0, kScratchSize, 16, 4);
        MetalScratchAllocation allocation;
        uint32_t inFrame = 0;
        for (auto _ : state)
        {
            // Asks for 64-byte alignment. As 256 is a multiple of 64, no padding is needed between
            // blocks, so the frame size computed above fits the buffer exactly.
            benchmark::DoNotOptimize(scratch.Allocate(kAllocationSize, &allocation, 64));
            if (++inFrame == kAllocationsPerFrame)
            {
                inFrame = 0;
                // The current frame is marked completed before the counter moves on: from frame 1,
                // completed becomes 1 and the counter 2. Update comes after both, so it sees the
                // old frame as finished. This turn is timed, but its cost is spread over 16,384
                // allocations.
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
        // Rounds up to a multiple of 64, so 65 would become 128. Offsets here are multiples of 256
        // already; the rounding stays in as part of the work an aligned allocator does.
        offset = (offset + 63) & ~63u;
        // Wraps when a whole block no longer fits. At offset 4,194,304 the buffer is full and the
        // next block starts at 0.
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
        // Freed in the same pass, so memory use stays flat however many iterations run, and the
        // figure covers the malloc and free pair.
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
    // m_Device is declared before m_Queue and so is constructed first, which the queue's
    // initializer relies on. Swapping the two members would call newCommandQueue through an empty
    // pointer.
    BenchmarkShell() : m_Device(std::make_shared<MTLDevice>()), m_Queue(m_Device->newCommandQueue()) {}
    std::shared_ptr<MTLDevice> MetalDevice() override { return m_Device; }
    std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() override { return m_Queue; }
    // No drawable, as the buffer and constant benchmarks never present; DisplayShell overrides
    // this for the screenshot.
    std::shared_ptr<MTLTexture> NextDrawableTexture() override { return nullptr; }
    void NotifyPresent(const VuruzFrameStats*) override {}
    void GetMainDisplaySize(int32_t& width, int32_t& height) override { width = height = 64; }
    int32_t GetOSVersionNumbers() override { return 130000; }
    int32_t GetGraphicsMemoryMB() override { return 1024; }

private:
    std::shared_ptr<MTLDevice> m_Device;
    std::shared_ptr<MTLCommandQueue> m_Queue;
};

// Ignores the message. It is installed before a device is created and removed after the device is
// deleted, so messages from both ends pass through it.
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
    // The shell is registered before the device is created, and the pointer refers to a local
    // object, so it has to be cleared before this function returns.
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
        // The copy is timed together with the begin and end calls, so the gap to BM_Memcpy64K is
        // the cost of those calls.
        std::memcpy(target, source.data(), kWriteSize);
        device->EndBufferWrite(buffer, kWriteSize);
        if (desc.usage != 0)
        {
            // Completion is kept behind the write: with the counter at 5, completed becomes 4 and
            // the counter 6. The region written in frame 5 is then still in flight at the next
            // write, while regions from frame 4 and earlier count as finished.
            gLastCompletedFrame = gMetalFrameCounter.load() - 1;
            ++gMetalFrameCounter;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWriteSize);
    // The buffer is deleted while its device still exists, and the device while the shell is still
    // registered.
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

// A 1024 x 768 display whose drawable becomes the back buffer.
class DisplayShell : public BenchmarkShell
{
public:
    // The layer takes its device by reference, so m_DisplayDevice has to be declared ahead of
    // m_Layer. The base class makes a device and queue too, but the overrides return the ones
    // here, so the drawable's texture belongs to the device being measured.
    DisplayShell() : m_Layer(*m_DisplayDevice, 1024, 768, 80) {}
    std::shared_ptr<MTLDevice> MetalDevice() override { return m_DisplayDevice; }
    std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() override { return m_DisplayQueue; }
    std::shared_ptr<MTLTexture> NextDrawableTexture() override
    {
        // The drawable is taken once and kept, so repeated calls return the same texture. If the
        // layer gives none, the result is null and the next call asks again.
        if (!m_Drawable)
            m_Drawable = m_Layer.nextDrawable();
        return m_Drawable ? m_Drawable->texture() : nullptr;
    }
    void GetMainDisplaySize(int32_t& width, int32_t& height) override
    {
        // Must agree with the layer's size and with the rectangle BM_CaptureScreenshot reads.
        width = 1024;
        height = 768;
    }

private:
    std::shared_ptr<MTLDevice> m_DisplayDevice = std::make_shared<MTLDevice>();
    std::shared_ptr<MTLCommandQueue> m_DisplayQueue = m_DisplayDevice->newCommandQueue();
    MTLDisplayLayer m_Layer;
    std::shared_ptr<MTLDrawable> m_Drawable;
};

// Deletes the device before unregistering the shell it was created with. Call it while the local
// shell is still in scope, because the global pointer refers to that object until it is cleared.
void DestroyBenchmarkDevice(GfxDeviceMetal* device)
{
    VZ_DELETE(device, kMemGfxDevice);
    SetMetalShell(nullptr);
    gMetalDevice.reset();
    PurgeRetiredScratchRecords(true);
    SetPrintHook(nullptr);
}

// range(0): bytes written; range(1): 0 writes the bytes already there (after a bind: a compare),
// 1 writes changed bytes (after a bind: the block moves on). Every 4096 writes a frame ends, so
// scratch memory is recycled as in a running game.
void BM_ConstantStoreWrite(benchmark::State& state)
{
    SetPrintHook(Quiet);
    BenchmarkShell shell;
    SetMetalShell(&shell);
    GfxDeviceMetal* device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetalBackend());
    MetalConstantBufferStore& store = device->GetConstantBufferStore();
    const uint32_t size = uint32_t(state.range(0));
    const bool changing = state.range(1) != 0;
    // Two blocks that differ in each byte, so switching between them is a change wherever a
    // compare looks.
    std::vector<uint8_t> data[2] = {std::vector<uint8_t>(size, 0x11), std::vector<uint8_t>(size, 0x22)};
    const uint64_t key = MetalConstantBufferStore::MakeKey(7, size);
    // Opens a compute set, adds the entry and fills it with block 0, so the loop starts from known
    // contents. The set is begun anew after each frame, so the returned entry replaces the old
    // one.
    auto begin = [&]() {
        store.BeginComputeSet();
        const int32_t entry = store.AddEntry(key, size, 0, 1, 0);
        store.Write(entry, 0, data[0].data(), size);
        return entry;
    };
    int32_t entry = begin();
    uint32_t n = 0;
    for (auto _ : state)
    {
        store.BindAll(*device);
        // With changes on, n = 0, 1, 2 picks blocks 1, 0, 1, so each write differs from the one
        // before, starting with the block 0 that begin wrote. With changes off it is block 0
        // throughout.
        store.Write(entry, 0, data[changing ? (n & 1) ^ 1 : 0].data(), size);
        // The frame change is untimed. The counters move before StartFrameResources, so finished
        // memory can be reclaimed there, and n returns to 0 because begin has written block 0
        // again; the next write therefore picks block 1 and still counts as a change.
        if (++n % 4096 == 0)
        {
            state.PauseTiming();
            gLastCompletedFrame = gMetalFrameCounter.load();
            ++gMetalFrameCounter;
            device->StartFrameResources();
            entry = begin();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    DestroyBenchmarkDevice(device);
}
BENCHMARK(BM_ConstantStoreWrite)->Args({64, 0})->Args({64, 1})->Args({1024, 1});

// The store's work without the store: one copy of the block.
void BM_MemcpyBlock(benchmark::State& state)
{
    const size_t size = size_t(state.range(0));
    // Allocated once, so the loop measures the copy alone at the sizes the constant store is
    // given.
    std::vector<uint8_t> source(size, 0x5A), destination(size);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MemcpyBlock)->Arg(64)->Arg(1024);

// Four bytes per pixel: 3,145,728 in all.
constexpr size_t kScreenshotBytes = 1024 * 768 * 4;

void BM_CaptureScreenshot(benchmark::State& state)
{
    SetPrintHook(Quiet);
    DisplayShell shell;
    SetMetalShell(&shell);
    GfxDeviceMetal* device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetalBackend());
    // Starts the frame on the shell's drawable; the capture needs that back buffer.
    device->StartFrameOnSurfaces();
    std::vector<uint8_t> pixels(kScreenshotBytes);
    for (auto _ : state)
    {
        // On failure the loop is left with break, not return, so the device is still destroyed
        // below.
        if (!device->CaptureScreenshot(0, 0, 1024, 768, pixels.data()))
        {
            state.SkipWithError("no back buffer to read");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenshotBytes));
    DestroyBenchmarkDevice(device);
}
BENCHMARK(BM_CaptureScreenshot);

void BM_MemcpyScreenshot(benchmark::State& state)
{
    // Buffers of the screenshot's size, filled before timing, so page faults from first use stay
    // out of the loop.
    std::vector<uint8_t> source(kScreenshotBytes, 0x5A), destination(kScreenshotBytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), kScreenshotBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenshotBytes));
}
BENCHMARK(BM_MemcpyScreenshot);
} // namespace
