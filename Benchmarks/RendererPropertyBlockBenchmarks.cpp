// A property block handed to a renderer through the managed API against hashing the block's bytes
// alone: the renderer keeps a copy only when the hash changed, so an unchanged block costs the hash
// plus the call, and a changed one adds the copy.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include <xxhash.h>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/Renderer.h"

// The managed block: its first field is the sheet, as the engine reads it.
struct RendererBench_Block
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(RendererBench_Block);
VO2ROD_CLASS_BEGIN(RendererBench_Block, "RendererBench.dll", "Bench", "Block", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
VO2ROD_CLASS_END()

namespace
{
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// Eight floats, four vectors and two matrices: a block as scripts tint and move things with.
ShaderPropertySheet* NewSheet(float seed)
{
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemShader);
    const char* const floats[] = {"_A", "_B", "_C", "_D", "_E", "_F", "_G", "_H"};
    for (int i = 0; i < 8; ++i)
        sheet->SetFloat(FastPropertyName(floats[i]), 0, seed + static_cast<float>(i));
    const char* const vectors[] = {"_Color", "_Tint", "_Offset", "_Scale"};
    for (int i = 0; i < 4; ++i)
        sheet->SetVector(FastPropertyName(vectors[i]), Vector4f(seed, 1, 2, static_cast<float>(i)), 0);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    sheet->SetMatrix(FastPropertyName("_World"), matrix, 0);
    sheet->SetMatrix(FastPropertyName("_Uv"), matrix, 0);
    return sheet;
}

struct Scene
{
    VuruzEngine_Renderer* renderer = nullptr;
    ShaderPropertySheet* sheets[2] = {};
    VuruzEngine_MaterialPropertyBlock* blocks[2] = {};
    uint32_t handles[2] = {};
};

const Scene* GetScene()
{
    static const Scene* scene = []() -> const Scene* {
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        if (!EnsureScriptingTestRuntime() || CreateDefaultTestMonoManager() == nullptr)
            return nullptr;
        SetPrintHook(nullptr);
        static Scene made;
        GameObject& gameObject = CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr);
        made.renderer = reinterpret_cast<VuruzEngine_Renderer*>(
            GetOrCreateScriptingWrapper(gameObject.QueryComponent<MeshRenderer>()));
        for (int i = 0; i < 2; ++i)
        {
            made.sheets[i] = NewSheet(static_cast<float>(i));
            auto* block = reinterpret_cast<RendererBench_Block*>(scripting_object_new(VO2ROD_CLASS(RendererBench_Block)));
            block->m_Ptr = reinterpret_cast<intptr_t>(made.sheets[i]);
            made.blocks[i] = reinterpret_cast<VuruzEngine_MaterialPropertyBlock*>(block);
            made.handles[i] = scripting_gchandle_new(&block->header, false);
        }
        return made.renderer != nullptr ? &made : nullptr;
    }();
    return scene;
}

#define REQUIRE_SCENE(state, scene)                      \
    const Scene* scene = GetScene();                     \
    if (scene == nullptr)                                \
    {                                                    \
        (state).SkipWithError("scripting start-up");     \
        return;                                          \
    }

// The same block every time: hashed, found equal, not copied.
void BM_SetPropertyBlockUnchanged(benchmark::State& state)
{
    REQUIRE_SCENE(state, scene);
    for (auto _ : state)
        Renderer_SetPropertyBlock(scene->renderer, scene->blocks[0]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene->sheets[0]->GetFlattenedSize()));
}
BENCHMARK(BM_SetPropertyBlockUnchanged);

// Two blocks in turn: every call copies.
void BM_SetPropertyBlockAlternating(benchmark::State& state)
{
    REQUIRE_SCENE(state, scene);
    size_t next = 0;
    for (auto _ : state)
    {
        Renderer_SetPropertyBlock(scene->renderer, scene->blocks[next]);
        next ^= 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scene->sheets[0]->GetFlattenedSize()));
}
BENCHMARK(BM_SetPropertyBlockAlternating);

// The reference: XXH32 straight over the block's bytes (names, layout and values, flattened once).
void BM_XXH32OfTheSheet(benchmark::State& state)
{
    REQUIRE_SCENE(state, scene);
    std::vector<uint8_t> bytes(scene->sheets[0]->GetFlattenedSize());
    scene->sheets[0]->Flatten(bytes.data());
    for (auto _ : state)
    {
        uint32_t hash = XXH32(bytes.data(), bytes.size(), 0);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_XXH32OfTheSheet);
} // namespace
