// The managed sprite's vertex and UV array getters against a memcpy of the same bytes. The sprite is
// a tight mesh traced from a readable texture, so the arrays are long enough to be more than the
// call; "vertices" reports their length and "allocs" the managed allocations per call.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "VuruzEngine/CoreModule/Sprite.h"

namespace
{
// Getter times one managed array getter on a shared sprite, and BM_MemcpySameBytes times a copy of
// the same length as the baseline. The sprite is built once, on first use, from a generated image,
// and its managed wrapper is what the getters receive. The managed runtime has to be running
// before that wrapper can be made, so each benchmark goes through REQUIRE_SPRITE first. Sizes and
// allocation counts are sampled outside the timed loops.
constexpr int32_t kSize = 256;

// A gear: a disc with notches, whose outline keeps the tessellation busy. Never destroyed.
VuruzEngine_Sprite* GearSprite()
{
    // The initializer runs on the first call only; later benchmarks get the same wrapper and so
    // the same mesh.
    static VuruzEngine_Sprite* sprite = []
    {
        GetGraphicsCapsForUpdate().maxTextureSize = 16384;
        Texture2D& texture = *static_cast<Texture2D*>(
            Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        texture.InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, 1);
        std::vector<ColorRGBA32> pixels(size_t(kSize) * kSize);
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const float dx = x - kSize * 0.5f, dy = y - kSize * 0.5f;
                // The cosine gives twelve teeth, with a radius between 256 * 0.30 = 76.8 and 256 *
                // 0.46 = 117.76 pixels. The tips stay within the half size of 128, so the shape
                // never touches the edge of the image.
                const float radius = kSize * (0.38f + 0.08f * std::cos(12.0f * std::atan2(dy, dx)));
                pixels[size_t(y) * kSize + x] =
                    ColorRGBA32(255, 255, 255, dx * dx + dy * dy < radius * radius ? 255 : 0);
            }
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture.SetIsReadable(true);
        // Full outline detail: the mesh the getters copy is as long as a traced sprite's gets.
        Sprite* native = static_cast<Sprite*>(
            Produce(Sprite::GetStaticType(), Sprite::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        native->ResetFields();
        native->Initialize(&texture, Rectf{0, 0, float(kSize), float(kSize)}, Vector2f(0.5f, 0.5f), 1,
                           kSpriteMeshTypeTight, Vector4f(0, 0, 0, 0), false, 100, 1.0f, nullptr, nullptr, false);
        native->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(native);
        // The handle is deliberately dropped and never freed, so it keeps the wrapper alive for
        // the whole process. The static above stores only a raw address.
        scripting_gchandle_new(wrapper, true);
        return reinterpret_cast<VuruzEngine_Sprite*>(wrapper);
    }();
    return sprite;
}

// Declares the sprite variable in the calling function and returns from that function when the
// runtime reports a failure text, so it fits only functions returning void, and once per scope. A
// null result means the runtime is up.
#define REQUIRE_SPRITE(state, sprite)                                                                                  \
    if (const char* failure = StartManagedBenchmarkRuntime())                                                          \
    {                                                                                                                  \
        (state).SkipWithError(failure);                                                                                \
        return;                                                                                                        \
    }                                                                                                                  \
    VuruzEngine_Sprite* sprite = GearSprite();

// Fetches a whole vertex array just to read its length, so it allocates and belongs outside
// anything measured.
size_t VertexCount(VuruzEngine_Sprite* sprite)
{
    return size_t(scripting_array_length_u32(Sprite_get_vertices(sprite)));
}

void Getter(benchmark::State& state, ScriptingArray* (*get)(VuruzEngine_Sprite*))
{
    REQUIRE_SPRITE(state, sprite);
    const size_t count = VertexCount(sprite);
    // Taken after VertexCount, so the array fetched there is not charged to the loop.
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(get(sprite));
    // The vertex count serves the UV getter too, since a sprite has one UV per vertex and both
    // arrays hold two-component vectors.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * sizeof(VuruzEngine_Vector2)));
    state.counters["vertices"] = double(count);
    // An average over the run: 1000 iterations that made 1000 allocations report 1.
    state.counters["allocs"] =
        benchmark::Counter(double(GarbageCollector::GetThreadAllocationCount() - before) / double(state.iterations()));
}

void BM_SpriteVertices(benchmark::State& state)
{
    Getter(state, &Sprite_get_vertices);
}

void BM_SpriteUV(benchmark::State& state)
{
    Getter(state, &Sprite_get_uv);
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    REQUIRE_SPRITE(state, sprite);
    const size_t bytes = VertexCount(sprite) * sizeof(VuruzEngine_Vector2);
    // Both buffers are filled here, so their memory is already touched when timing starts.
    std::vector<char> from(bytes, 0x3f), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        // Tells the compiler that memory may be read at this point, so repeated copies of
        // identical bytes are not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
} // namespace

BENCHMARK(BM_SpriteVertices);
BENCHMARK(BM_SpriteUV);
BENCHMARK(BM_MemcpySameBytes);
