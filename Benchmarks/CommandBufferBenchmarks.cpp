// Command buffers: recording 10,000 draw-mesh commands against appending the same payloads to a
// std::vector<uint8_t>, and executing 10,000 viewport commands and 10,000 global-texture commands
// against a bare switch over the ids that does the same device and sheet work.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/GPUFencePool.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Both sides of each command-buffer pair handle this many commands per iteration, and no item
// count is reported, so a printed time covers the whole batch: 1 ms means 100 ns per command.
const int kCommands = 10000;

void RecordDrawMeshes(benchmark::State& state)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    for (auto _ : state)
    {
        // Without the clear each iteration would append another 10,000 commands to the stream, and
        // the time would depend on how many iterations had already run.
        buffer->ClearCommands();
        for (int i = 0; i < kCommands; ++i)
            buffer->AddDrawMesh(matrix, nullptr, nullptr, i & 3, 0, nullptr);
        // Keeps the compiler from treating the recorded bytes as unused and dropping work that led
        // to them.
        benchmark::DoNotOptimize(buffer->GetStream().GetData());
    }
    buffer->Release();
}
BENCHMARK(RecordDrawMeshes);

// The same bytes and side-list entries appended to plain vectors.
void RecordDrawMeshesIntoVectors(benchmark::State& state)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Declared outside the timed loop: clear() leaves a vector's capacity alone, so after the
    // first iteration the appends find their memory already there and the loop measures writing
    // instead of allocation.
    std::vector<uint8_t> bytes;
    std::vector<int32_t> materials;
    std::vector<NodeRequest> requests;
    for (auto _ : state)
    {
        bytes.clear();
        materials.clear();
        requests.clear();
        for (int i = 0; i < kCommands; ++i)
        {
            DrawMeshCommand command;
            command.matrix = matrix;
            command.sheetIndex = -1;
            // Each index is read before its push, so it names the entry about to be added. For i =
            // 5 both lists hold five entries, giving materialIndex 5 and requestIndex 5, while
            // subMesh is 5 & 3 = 1.
            command.materialIndex = static_cast<int32_t>(materials.size());
            materials.push_back(0);
            command.requestIndex = static_cast<int32_t>(requests.size());
            // Copies the material index set just above, so this line has to stay after that
            // assignment.
            requests.push_back(NodeRequest{0, 0, command.materialIndex, 0});
            command.subMesh = static_cast<int16_t>(i & 3);
            command.pass = 0;
            const int32_t id = kDrawMesh;
            // The old size is where this command starts. It is taken before the resize, and the
            // pointer is fetched again through data() afterwards, because growing may move the
            // bytes.
            const size_t offset = bytes.size();
            bytes.resize(offset + sizeof(id) + sizeof(command));
            // The id goes first and the payload straight after it. Both are copied with memcpy, as
            // a position in a byte vector need not have the alignment the structs ask for.
            std::memcpy(bytes.data() + offset, &id, sizeof(id));
            std::memcpy(bytes.data() + offset + sizeof(id), &command, sizeof(command));
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(RecordDrawMeshesIntoVectors);

// Installs a local device as both the current and the real graphics device for the length of a
// benchmark. It must be the first local of its function, so that it is destroyed last and
// everything that draws through it goes before it.
struct DeviceScope
{
    DeviceScope()
    {
        RunStaticInitializers();
        // Set before the device is installed, so the flag already holds for the first call that
        // arrives through the global pointers.
        device.recordCalls = false;
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
    }
    ~DeviceScope()
    {
        // The destructor body runs before the device member is destroyed, so neither global
        // pointer is left aimed at a dead object.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }
    RecordingGfxDevice device;
};

// Builds the stream that both viewport benchmarks run, so that they differ only in how it is
// walked. The caller owns the returned buffer and gives it back with Release.
RenderingCommandBuffer* MakeViewportBuffer()
{
    RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    for (int i = 0; i < kCommands; ++i)
    {
        // x cycles through 0 to 7, so two neighbouring commands never carry the same rectangle.
        const RectCommand rect{i & 7, 0, 64, 64};
        buffer->AddCommand(kViewport, &rect, sizeof(rect));
    }
    return buffer;
}

void ExecuteViewports(benchmark::State& state)
{
    DeviceScope scope;
    ShaderPassContext context;
    // Recorded once before the timed loop: the iterations replay the same stream and pay nothing
    // for recording.
    RenderingCommandBuffer* buffer = MakeViewportBuffer();
    for (auto _ : state)
        ExecuteCommandBuffer(*buffer, context, 0, nullptr, kQueueGraphics, nullptr);
    buffer->Release();
}
BENCHMARK(ExecuteViewports);

// The bare walk of a stream of 4-aligned payloads: each id and its payload go to the switch, which
// answers the payload size, or 0 to stop.
template <typename Switch> void WalkStream(const RenderingCommandBuffer& buffer, Switch runCommand)
{
    const uint8_t* data = buffer.GetStream().GetData();
    const uint32_t used = buffer.GetStream().GetUsedSize();
    // The offset alternates between id and payload. With 16-byte payloads the ids stand at 0, 20
    // and 40, since each step adds 4 for the id and then the size the switch answers. The walk
    // relies on the stream ending exactly at the end of a command.
    uint32_t offset = 0;
    while (offset < used)
    {
        int32_t id;
        std::memcpy(&id, data + offset, sizeof(id));
        offset += sizeof(id);
        const uint32_t size = runCommand(id, data + offset);
        // An id the switch doesn't know has no known length, so the start of the next command
        // can't be found and the walk has to end.
        if (size == 0)
            break;
        offset += size;
    }
}

// The same stream walked by a bare switch that makes the same device calls.
void ExecuteViewportsBareSwitch(benchmark::State& state)
{
    DeviceScope scope;
    RenderingCommandBuffer* buffer = MakeViewportBuffer();
    // Fetched once, after the scope has installed its device, so the lambda makes its calls
    // through a reference without a lookup for each command.
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
        WalkStream(*buffer,
                   [&device](int32_t id, const uint8_t* payload) -> uint32_t
                   {
                       switch (id)
                       {
                       case kViewport:
                       {
                           RectCommand rect;
                           std::memcpy(&rect, payload, sizeof(rect));
                           device.SetViewport(GfxRectInt{rect.x, rect.y, rect.width, rect.height});
                           // Has to equal the size given to AddCommand in MakeViewportBuffer,
                           // because the walk uses it to reach the next id.
                           return sizeof(rect);
                       }
                       default:
                           return 0;
                       }
                   });
    buffer->Release();
}
BENCHMARK(ExecuteViewportsBareSwitch);

// Eight textures under eight names, each set 1,250 times: the object unit, the classes and the
// property names are up for the textures' lifetime.
struct GlobalTextureScope
{
    enum
    {
        kTextures = 8
    };
    GlobalTextureScope()
    {
        // The order matters from here on: the object unit is brought up before the classes are
        // registered, the types are initialised before their class callbacks run, and all of it
        // precedes the first Produce. The device member is already installed, since members are
        // constructed before this body.
        TakeBenchmarkObjectModel(__FILE__);
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        RegisterShaderPropertyLookup();
        buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
        for (int i = 0; i < kTextures; ++i)
        {
            Texture2D* texture = static_cast<Texture2D*>(
                Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
            texture->ResetFields();
            texture->InitTexture(4, 4, kTexFormatRGBA32);
            textures[i] = texture;
            // Commands don't hold a texture or its instance ID, only this index into the buffer's
            // own list of IDs.
            indices[i] = buffer->AddTextureID(texture->GetInstanceID());
            // The longest name, "_Global7", takes 9 bytes with its terminator, so 16 are enough.
            char name[16];
            std::snprintf(name, sizeof(name), "_Global%d", i);
            names[i] = FastPropertyName(name).index;
        }
        for (int i = 0; i < kCommands; ++i)
        {
            // The mask 7 works as a modulo only because kTextures is 8, a power of two; changing
            // one means changing the other. Command 13 uses name and texture 5.
            const GlobalTextureCommand command = {names[i & 7], indices[i & 7], {-1, -1}};
            buffer->AddCommand(kGlobalTexture, &command, sizeof(command));
        }
    }
    ~GlobalTextureScope()
    {
        // Teardown mirrors the setup: the buffer and the textures go while the object unit and the
        // classes are still up. The device member is destroyed after this body, so it is still
        // installed while the textures are deleted.
        buffer->Release();
        for (Texture2D* texture : textures)
            DeleteObject(texture);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }
    DeviceScope device;
    RenderingCommandBuffer* buffer = nullptr;
    Texture2D* textures[kTextures] = {};
    int32_t indices[kTextures] = {};
    int32_t names[kTextures] = {};
};

void ExecuteGlobalTextures(benchmark::State& state)
{
    GlobalTextureScope scope;
    ShaderPassContext context;
    for (auto _ : state)
        ExecuteCommandBuffer(*scope.buffer, context, 0, nullptr, kQueueGraphics, nullptr);
}
BENCHMARK(ExecuteGlobalTextures);

// The same stream walked by a bare switch that sets the same textures in the same sheet; the
// textures are found once, as a run's preparation finds them.
void ExecuteGlobalTexturesBareSwitch(benchmark::State& state)
{
    GlobalTextureScope scope;
    ShaderPassContext context;
    // The sheet belongs to the context, so the context must live as long as this reference. It
    // also persists across iterations: later passes overwrite the same eight names.
    ShaderPropertySheet& sheet = context.GetProperties();
    for (auto _ : state)
    {
        // Resolved inside the timed loop, so each pass pays for eight object lookups against
        // 10,000 sets. The array is indexed by the command's textureIndex, which therefore has to
        // stay below 8.
        Texture* resolved[GlobalTextureScope::kTextures];
        const dynamic_array<int32_t>& ids = scope.buffer->GetTextureIDs();
        for (int i = 0; i < GlobalTextureScope::kTextures; ++i)
            resolved[i] = dynamic_cast<Texture*>(InstanceIDToObject(ids[i]));
        WalkStream(*scope.buffer,
                   [&sheet, &resolved](int32_t id, const uint8_t* payload) -> uint32_t
                   {
                       switch (id)
                       {
                       case kGlobalTexture:
                       {
                           GlobalTextureCommand command;
                           std::memcpy(&command, payload, sizeof(command));
                           FastPropertyName name;
                           // The stored index is put back directly, which avoids looking the name
                           // up again from its text.
                           name.index = command.nameID;
                           TexturePropertyNames names(name);
                           sheet.SetTexture(names, resolved[command.textureIndex]);
                           return sizeof(command);
                       }
                       default:
                           return 0;
                       }
                   });
    }
}
BENCHMARK(ExecuteGlobalTexturesBareSwitch);

// A frame's worth of fences: each one acquired, dropped by its holder, then retired as passed.
constexpr int kFencesPerRound = 16;

// Runs the same rounds on either pool. A pool needs a constructor taking the device, plus Acquire,
// Release and RetirePassed. The device is declared before the pool so that it outlives it.
template <typename Pool> void FenceRounds(benchmark::State& state)
{
    RecordingGfxDevice device;
    device.recordCalls = false;
    Pool pool(device);
    GPUFenceRecord* held[kFencesPerRound];
    for (auto _ : state)
    {
        // Iterates by reference to the pointers, so that each acquired record is stored in the
        // array and the second loop can release it.
        for (GPUFenceRecord*& record : held)
            record = pool.Acquire();
        for (GPUFenceRecord* record : held)
            pool.Release(record);
        pool.RetirePassed();
    }
}

void FencePoolRounds(benchmark::State& state)
{
    FenceRounds<GPUFencePool>(state);
}
BENCHMARK(FencePoolRounds);

// The earlier pair: Acquire left only the pending stack's reference and the caller added its own
// afterwards; the last release fenced separately.
class EarlierFencePool
{
public:
    explicit EarlierFencePool(GfxDevice& device) : m_Device(device), m_Free(CreateAtomicStack()), m_Pending(CreateAtomicStack())
    {
        // The records are members and thus already constructed when the body pushes them. Their
        // nodes are embedded, so the stacks link the pool's own storage.
        for (GPUFenceRecord& record : m_Records)
        {
            record.refCount.store(0, std::memory_order_relaxed);
            record.nativeFence = 0;
            m_Free->Push(&record.node);
        }
    }
    ~EarlierFencePool()
    {
        DestroyAtomicStack(m_Free);
        DestroyAtomicStack(m_Pending);
    }
    // With the reference the caller then added itself.
    GPUFenceRecord* Acquire()
    {
        // The cast from node to record is valid only while node is the first member of
        // GPUFenceRecord. The count then goes from 0 to 1 for the pending stack and to 2 for the
        // caller; the holder's Release leaves 1, and retiring takes it to 0.
        GPUFenceRecord* record = reinterpret_cast<GPUFenceRecord*>(m_Free->Pop());
        GPUFencePool::AddRef(record);
        m_Pending->Push(&record->node);
        GPUFencePool::AddRef(record);
        return record;
    }
    void Release(GPUFenceRecord* record)
    {
        // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
        // release order, paired with the acquire fence below, makes the other holders' writes
        // visible before the record is recycled.
        if (record->refCount.fetch_sub(1, std::memory_order_release) != 1)
            return;
        std::atomic_thread_fence(std::memory_order_acquire);
        m_Device.ReleaseGpuFence(record->nativeFence);
        // Cleared before the push, because from the push on another Acquire may own the record.
        record->nativeFence = 0;
        m_Free->Push(&record->node);
    }
    void RetirePassed()
    {
        while (AtomicNode* node = m_Pending->Pop())
        {
            GPUFenceRecord* record = reinterpret_cast<GPUFenceRecord*>(node);
            if (m_Device.HasGpuFencePassed(record->nativeFence))
            {
                // Raised while the pending reference is still held: the Release that follows may
                // put the record back on the free stack.
                record->generation.fetch_add(1, std::memory_order_relaxed);
                Release(record);
            }
        }
    }

private:
    GfxDevice& m_Device;
    AtomicStack* m_Free;
    AtomicStack* m_Pending;
    // One record for each fence of a round, so a round uses the whole free stack and the next can
    // start only after these records have come back.
    GPUFenceRecord m_Records[kFencesPerRound];
};

void EarlierFencePoolRounds(benchmark::State& state)
{
    FenceRounds<EarlierFencePool>(state);
}
BENCHMARK(EarlierFencePoolRounds);
} // namespace
