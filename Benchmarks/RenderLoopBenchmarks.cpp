// Render loops: the forward loop's CPU cost per draw for 1,000 nodes of one material with batching
// off, against a raw loop that applies the pass once and issues the same per-node draws on the same
// device; and the opaque item sort with the loop's comparator against std::sort of plain 64-bit keys
// over the same items.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
const uint32_t kNodeCount = 1000;
int64_t s_Draws = 0;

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

struct World
{
    RecordingGfxDevice device;
    RenderNodeQueue queue{kMemTempJobAlloc};
    Shader* shader = nullptr;
    Material* material = nullptr;
    SharedMaterialData* shared = nullptr;
    std::vector<RenderNodeMaterial> materials;
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    CameraLoopContext* context = nullptr;
};

World& GetWorld()
{
    static World* s_World = []
    {
        SetPrintHook(&Quiet);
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
        SetMetalGpuProgramFactory(&BenchProgramFactory);
        InitializePassApplication();

        SerializedShader serialized;
        serialized.m_Name = "Bench/Forward";
        SerializedPass pass;
        SerializedSubProgram variant;
        variant.m_GpuProgramType = 24;
        pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
        pass.progVertex.m_SubPrograms.push_back(variant);
        pass.progFragment.m_SubPrograms.push_back(variant);
        pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID("FORWARDBASE");
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        world->shader = static_cast<Shader*>(
            Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
        world->shader->ResetFields();
        *world->shader->GetParsedFormForEditing() = serialized;
        world->shader->Parse();
        world->shader->UpdateShadowCasterPass();
        world->material = static_cast<Material*>(
            Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        world->material->ResetFields();
        world->material->SetShader(world->shader);
        world->shared = world->material->GetSharedMaterialData();
        world->materials.assign(kNodeCount, RenderNodeMaterial{world->shared, -1});

        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-50.0f, 50.0f);
        world->queue.ResizeNodes(kNodeCount);
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            RenderNode& node = world->queue.GetNodes()[i];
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
            node.materials = &world->materials[i];
            node.drawNode = &CountDraw;
            // typeFlags 0: no merging, every node is its own draw.
        }
        world->queue.rendererNodeCount = kNodeCount;
        world->context = CreateCameraLoopContext(nullptr, nullptr, world->holder);
        world->context->nodeQueue = &world->queue;
        world->context->worldToCamera.SetIdentity();
        world->context->transparencySortMode = kTransparencySortPerspective;
        BuildDrawLists(*world->context, nullptr, 0);
        return world;
    }();
    return *s_World;
}

void BM_ForwardLoopOpaque(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
        DoForwardShaderRenderLoop(*world.context, world.context->opaqueList, 1, true, false, false, 0);
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    benchmark::DoNotOptimize(s_Draws);
}
BENCHMARK(BM_ForwardLoopOpaque);

// The reference: the pass applied once, then per node its world matrix and its draw callback.
void BM_RawDrawLoop(benchmark::State& state)
{
    World& world = GetWorld();
    ShaderPassContext& context = GetDefaultPassContext();
    ShaderFormPass& pass = *world.shader->GetShaderFormShader()->m_SubShaders[0]->m_Passes[0];
    GfxDevice& device = world.device;
    int32_t passResult = 0;
    for (auto _ : state)
    {
        passResult = ApplyPass(pass, world.shared->m_StatePropertiesHash, &world.shared->GetProperties(), context,
                               world.shader, 0, nullptr, nullptr, nullptr);
        for (const DrawListEntry& entry : world.context->opaqueList)
        {
            const RenderNode& node = world.queue.GetNode(entry.nodeIndex);
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            node.drawNode(world.queue, entry.nodeIndex, entry.subMeshIndex, &passResult);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    benchmark::DoNotOptimize(s_Draws);
}
BENCHMARK(BM_RawDrawLoop);

void BM_OpaqueComparatorSort(benchmark::State& state)
{
    World& world = GetWorld();
    ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(*world.context, world.context->opaqueList, 1, true);
    std::vector<ForwardPassItem> shuffled(loop->items.begin(), loop->items.end());
    if (shuffled.size() != kNodeCount)
        state.SkipWithError("the loop made no item per node");
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (auto _ : state)
    {
        std::copy(shuffled.begin(), shuffled.end(), loop->items.begin());
        SortForwardOpaqueItems(*loop, true);
        benchmark::DoNotOptimize(loop->items.data());
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    loop->Release();
}
BENCHMARK(BM_OpaqueComparatorSort);

// The reference: the same items ordered by a precomputed 64-bit key (queue, distance byte, entry).
void BM_StdSortOfPlainKeys(benchmark::State& state)
{
    World& world = GetWorld();
    const DrawList& list = world.context->opaqueList;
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
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}
BENCHMARK(BM_StdSortOfPlainKeys);
} // namespace

BENCHMARK_MAIN();
