// Render loops: the forward loop's CPU cost per draw for 100, 1,000 and 10,000 nodes of one material
// with batching off, against a raw loop that applies the pass once and issues the same per-node draws
// on the same device; and the opaque item sort against std::sort of plain 64-bit keys over the same
// items, at 1,000, 10,000 and 100,000 nodes. The instanced pair draws the same nodes with a material that has instancing on
// through a node type whose batch callback draws instanced runs: once with instancing (runs of up to
// 128 instances), once from a camera of type 4, which turns instancing off, so that the same batch
// callback draws every node alone. Every row runs over the main thread's allocators, as the player's
// frames do (the file comes last in its program for that).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/InstancedBatchDraw.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
const uint32_t kNodeCount = 1000;
const int32_t kInstancesPerBuffer = 128;
int64_t s_Draws = 0;
int64_t s_Instances = 0;

GpuProgram* BenchProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput& output)
{
    output.vertexChannelMask = 1;
    return new GpuProgram();
}

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

void CountDraw(const RenderNodeQueue&, uint32_t, int32_t, void*)
{
    ++s_Draws;
}

void CountInstancedDraw(void*, const RenderNodeQueue&, const RenderNodeSubset&, uint32_t, uint32_t instanceCount,
                        uint32_t)
{
    ++s_Draws;
    s_Instances += instanceCount;
}

// The batch callback of the instanced node type: instanced runs go to the shared instanced draw, any
// other run draws its nodes one by one.
void DrawInstancedOrAlone(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                          void* argument)
{
    const DrawBatchRun& run = *static_cast<const DrawBatchRun*>(argument);
    GfxDevice& device = GetGfxDevice();
    if (run.layout != nullptr)
    {
        InstancedBatchCallbacks callbacks;
        callbacks.drawInstances = &CountInstancedDraw;
        DrawInstancedBatchRun(device, queue, subsets, count, run, callbacks);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = queue.GetNode(subsets[i].nodeIndex);
        device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
        ++s_Draws;
    }
}

Shader* MakeForwardShader(const char* name, bool instanced)
{
    SerializedShader serialized;
    serialized.m_Name = name;
    SerializedPass pass;
    SerializedSubProgram variant;
    variant.m_GpuProgramType = 24;
    if (instanced)
    {
        // Each instance reads its object matrix from a buffer of kInstancesPerBuffer.
        variant.AddConstantBuffer("VuruzInstancing_PerDraw0", kInstancesPerBuffer * 64);
        variant.AddStructParam("vuruz_Builtins0Array", 0, kInstancesPerBuffer, 64);
        variant.AddMatrixParam("vuruz_Builtins0Array.vuruz_ObjectToWorldArray", 0, 0, 0, 4);
        pass.m_HasInstancingVariant = true;
    }
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms.push_back(variant);
    pass.progFragment.m_SubPrograms.push_back(variant);
    pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID("FORWARDBASE");
    SerializedSubShader subShader;
    subShader.m_Passes.push_back(pass);
    serialized.m_SubShaders.push_back(subShader);
    Shader* shader = static_cast<Shader*>(
        Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
    shader->ResetFields();
    *shader->GetParsedFormForEditing() = serialized;
    shader->Parse();
    shader->UpdateShadowCasterPass();
    return shader;
}

// One list of kNodeCount nodes of one material, its queue and the camera context that draws it.
struct NodeSet
{
    RenderNodeQueue queue{kMemTempJobAlloc};
    std::vector<RenderNodeMaterial> materials;
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    CameraLoopContext* context = nullptr;

    void Fill(SharedMaterialData* shared, uint32_t typeFlags, RenderNodeDrawBatchFunction drawBatch,
              uint32_t count = kNodeCount)
    {
        materials.assign(count, RenderNodeMaterial{shared, -1});
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-50.0f, 50.0f);
        queue.ResizeNodes(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            RenderNode& node = queue.GetNodes()[i];
            std::memset(static_cast<void*>(&node), 0, sizeof(node));
            const Vector3f at(position(random), position(random), 10.0f + position(random) + 50.0f);
            node.worldMatrix.SetTranslate(at);
            node.worldAABB.center = at;
            node.worldAABB.extent = Vector3f(0.5f, 0.5f, 0.5f);
            node.lightmapIndex = 0xFFFF;
            node.realtimeLightmapIndex = 0xFFFF;
            node.sortingGroup = 0xFFFFFu << 12;
            node.lightProbeProxyVolumeIndex = 0xFFFF;
            node.materialCount = 1;
            node.materials = &materials[i];
            node.drawNode = &CountDraw;
            node.drawBatch = drawBatch;
            node.typeFlags = typeFlags;
        }
        queue.rendererNodeCount = count;
        context = CreateCameraLoopContext(nullptr, nullptr, holder);
        context->nodeQueue = &queue;
        context->worldToCamera.SetIdentity();
        context->transparencySortMode = kTransparencySortPerspective;
        BuildDrawLists(*context, nullptr, 0);
    }
};

struct World
{
    RecordingGfxDevice device;
    Shader* shader = nullptr;
    Material* material = nullptr;
    SharedMaterialData* shared = nullptr;
    NodeSet plain;
    Shader* instancedShader = nullptr;
    Material* instancedMaterial = nullptr;
    // Mergeable nodes that ask for instancing (type flags 3).
    NodeSet instanced;
    // Plain sets of other sizes, made on first use.
    std::map<uint32_t, std::unique_ptr<NodeSet>> sized;

    NodeSet& Plain(uint32_t count)
    {
        if (count == kNodeCount)
            return plain;
        std::unique_ptr<NodeSet>& set = sized[count];
        if (!set)
        {
            set.reset(new NodeSet());
            set->Fill(shared, 0u, nullptr, count);
        }
        return *set;
    }
};

World& GetWorld()
{
    static World* s_World = []
    {
        SetPrintHook(&Quiet);
        TakeBenchmarkObjectModel(__FILE__);
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        ResetGraphicsCaps();
        World* world = new World();
        world->device.recordCalls = false;
        SetGfxDevice(&world->device);
        SetRealGfxDevice(&world->device);
        // Let go of the device unless a later file installed its own.
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
                if (GetUncheckedRealGfxDevice() == device)
                    SetRealGfxDevice(nullptr);
            });
        SetMetalGpuProgramFactory(&BenchProgramFactory);
        InitializePassApplication();
        RegisterShaderPropertyLookup();
        InitializeInstancingBuiltins();
        GraphicsCaps caps;
        caps.hasInstancing = true;
        caps.maxConstantBufferSize = 0;
        Instancing::InitializeCaps(caps, 0);

        world->shader = MakeForwardShader("Bench/Forward", false);
        world->material = static_cast<Material*>(
            Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        world->material->ResetFields();
        world->material->SetShader(world->shader);
        world->shared = world->material->GetSharedMaterialData();
        // Type flags 0: no merging, every node is its own draw.
        world->plain.Fill(world->shared, 0u, nullptr);

        world->instancedShader = MakeForwardShader("Bench/ForwardInstanced", true);
        world->instancedMaterial = static_cast<Material*>(
            Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        world->instancedMaterial->ResetFields();
        world->instancedMaterial->SetShader(world->instancedShader);
        world->instancedMaterial->SetEnableInstancingVariants(true);
        world->instanced.Fill(world->instancedMaterial->GetSharedMaterialData(), 3u, &DrawInstancedOrAlone);
        return world;
    }();
    return *s_World;
}

void BM_ForwardLoopOpaque(benchmark::State& state)
{
    World& world = GetWorld();
    NodeSet& set = world.Plain(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        DoForwardShaderRenderLoop(*set.context, set.context->opaqueList, 1, true, false, false, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(s_Draws);
}
BENCHMARK(BM_ForwardLoopOpaque)->Setup(RouteBenchmarkAllocators)->Arg(100)->Arg(kNodeCount)->Arg(10000);

// The reference: the pass applied once, then per node its world matrix and its draw callback.
void BM_RawDrawLoop(benchmark::State& state)
{
    World& world = GetWorld();
    NodeSet& set = world.Plain(static_cast<uint32_t>(state.range(0)));
    ShaderPassContext& context = GetDefaultPassContext();
    ShaderFormPass& pass = *world.shader->GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    GfxDevice& device = world.device;
    int32_t passResult = 0;
    for (auto _ : state)
    {
        passResult = ApplyPass(pass, world.shared->m_StatePropertiesHash, &world.shared->GetProperties(), context,
                               world.shader, 0, nullptr, nullptr, nullptr);
        for (const DrawListEntry& entry : set.context->opaqueList)
        {
            const RenderNode& node = set.queue.GetNode(entry.nodeIndex);
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            node.drawNode(set.queue, entry.nodeIndex, entry.subMeshIndex, &passResult);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(s_Draws);
}
BENCHMARK(BM_RawDrawLoop)->Setup(RouteBenchmarkAllocators)->Arg(100)->Arg(kNodeCount)->Arg(10000);

// The instanced path: the nodes go to the batch callback as runs that draw 128 instances each.
void BM_ForwardLoopInstanced(benchmark::State& state)
{
    World& world = GetWorld();
    CameraLoopContext& context = *world.instanced.context;
    context.cameraType = 1;
    s_Draws = 0;
    s_Instances = 0;
    for (auto _ : state)
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    if (s_Instances != static_cast<int64_t>(state.iterations()) * kNodeCount)
        state.SkipWithError("the nodes were not drawn instanced");
    state.counters["drawsPerLoop"] = static_cast<double>(s_Draws) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}
BENCHMARK(BM_ForwardLoopInstanced)->Setup(RouteBenchmarkAllocators);

// The same nodes and material from a camera of type 4: no instancing, one draw per node.
void BM_ForwardLoopInstancingOff(benchmark::State& state)
{
    World& world = GetWorld();
    CameraLoopContext& context = *world.instanced.context;
    context.cameraType = 4;
    s_Draws = 0;
    s_Instances = 0;
    for (auto _ : state)
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    if (s_Instances != 0 || s_Draws != static_cast<int64_t>(state.iterations()) * kNodeCount)
        state.SkipWithError("the nodes were not drawn one by one");
    state.counters["drawsPerLoop"] = static_cast<double>(s_Draws) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}
BENCHMARK(BM_ForwardLoopInstancingOff)->Setup(RouteBenchmarkAllocators);

void BM_OpaqueComparatorSort(benchmark::State& state)
{
    World& world = GetWorld();
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    CameraLoopContext& context = *world.Plain(count).context;
    ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
    std::vector<ForwardPassItem> shuffled(loop->items.begin(), loop->items.end());
    if (shuffled.size() != count)
        state.SkipWithError("the loop made no item per node");
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (auto _ : state)
    {
        std::copy(shuffled.begin(), shuffled.end(), loop->items.begin());
        SortForwardOpaqueItems(*loop, true);
        benchmark::DoNotOptimize(loop->items.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    loop->Release();
}
BENCHMARK(BM_OpaqueComparatorSort)->Setup(RouteBenchmarkAllocators)->Arg(kNodeCount)->Arg(10000)->Arg(100000);

// The reference: the same items ordered by a precomputed 64-bit key (queue, distance byte, entry).
void BM_StdSortOfPlainKeys(benchmark::State& state)
{
    World& world = GetWorld();
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    const DrawList& list = world.Plain(count).context->opaqueList;
    std::vector<uint64_t> shuffled;
    for (uint32_t i = 0; i < list.size(); ++i)
        shuffled.push_back((static_cast<uint64_t>(static_cast<uint16_t>(list[i].renderQueue)) << 48) |
                           (static_cast<uint64_t>(DistanceKeyTopByte(list[i].distanceKey)) << 40) | i);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    std::vector<uint64_t> keys;
    for (auto _ : state)
    {
        keys = shuffled;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StdSortOfPlainKeys)->Setup(RouteBenchmarkAllocators)->Arg(kNodeCount)->Arg(10000)->Arg(100000);
} // namespace
