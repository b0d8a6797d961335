// A sliced and a tiled image's geometry (a 400 x 400 image of a 64-pixel sprite with 8-pixel borders)
// against a memcpy of the same number of vertex bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

namespace
{
// The image and vertex helper that every benchmark here shares. EnsureScene makes them once and
// they last until the process ends, so a benchmark inherits the image type set by the one before
// it.
struct Scene
{
    VuruzEngine_UI_Image* image = nullptr;
    VuruzEngine_UI_VertexHelper* vh = nullptr;
};

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

// The static initialiser runs on the first call and its result is kept, a null one included. A
// failed start-up is therefore not tried again, and each later benchmark skips with an error.
Scene* EnsureScene()
{
    static Scene* scene = []() -> Scene*
    {
        // The start call returns null on success, so a non-null result means failure.
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return nullptr;
        SetIsPlaying(true);
        FinalizeEngineMessages();
        GameObject& gameObject = CreateGameObject("Image", "RectTransform", "CanvasRenderer", nullptr);
        gameObject.QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(400.0f, 400.0f));
        Texture2D& texture = *static_cast<Texture2D*>(
            Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        if (!texture.InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 1))
            return nullptr;
        auto* made = new Scene();
        made->image = reinterpret_cast<VuruzEngine_UI_Image*>(
            AddBenchmarkScript(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Image)));
        if (made->image == nullptr)
            return nullptr;
        // Borders of 8 on a 64-pixel side leave a 48 x 48 centre (64 - 8 - 8), the part that
        // slicing stretches and tiling repeats.
        VuruzEngine_Sprite* sprite =
            Sprite_Create(reinterpret_cast<VuruzEngine_Texture2D*>(GetOrCreateScriptingWrapper(&texture)),
                          VuruzEngine_Rect{0, 0, 64, 64}, VuruzEngine_Vector2{0.5f, 0.5f}, 100.0f, 0, 0,
                          VuruzEngine_Vector4{8, 8, 8, 8});
        Image_set_sprite(made->image, sprite);
        made->vh = VertexHelper_New();
        return made;
    }();
    return scene;
}

// Runs one untimed pass and returns its vertex count. A geometry benchmark and its memcpy partner
// both call this with the same type, so the two work on the same number of bytes.
int32_t Generate(Scene* scene, int32_t type)
{
    // The type must be set before the mesh is filled, because the shared image still holds the
    // previous benchmark's type.
    Image_set_type(scene->image, type);
    Image_OnPopulateMesh(scene->image, scene->vh);
    return VertexHelper_get_currentVertexCount(scene->vh);
}

void ImageGeometry(benchmark::State& state, int32_t type)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError("scripting start-up");
    // This pass also takes first-use costs out of the timed loop.
    const int32_t vertices = Generate(scene, type);
    for (auto _ : state)
    {
        Image_OnPopulateMesh(scene->image, scene->vh);
        // Makes the compiler treat memory as read, so it can't drop the writes.
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = vertices;
    state.SetBytesProcessed(state.iterations() * vertices * static_cast<int64_t>(sizeof(VuruzEngine_UIVertex)));
}

void MemcpyVertexBytes(benchmark::State& state, int32_t type)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError("scripting start-up");
    // The size follows the mesh really generated, not a constant, so it stays right if the
    // geometry changes.
    const size_t bytes = static_cast<size_t>(Generate(scene, type)) * sizeof(VuruzEngine_UIVertex);
    // Filling both buffers touches their pages before timing starts.
    std::vector<char> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_SlicedImageGeometry(benchmark::State& state)
{
    ImageGeometry(state, kImageTypeSliced);
}
// Benchmarks run in registration order, so each memcpy figure comes right after the geometry it is
// compared with.
BENCHMARK(BM_SlicedImageGeometry);

void BM_MemcpySlicedVertexBytes(benchmark::State& state)
{
    MemcpyVertexBytes(state, kImageTypeSliced);
}
BENCHMARK(BM_MemcpySlicedVertexBytes);

void BM_TiledImageGeometry(benchmark::State& state)
{
    ImageGeometry(state, kImageTypeTiled);
}
BENCHMARK(BM_TiledImageGeometry);

void BM_MemcpyTiledVertexBytes(benchmark::State& state)
{
    MemcpyVertexBytes(state, kImageTypeTiled);
}
BENCHMARK(BM_MemcpyTiledVertexBytes);
} // namespace
