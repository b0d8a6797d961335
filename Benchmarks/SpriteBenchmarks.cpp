// Sprite geometry next to plain references: sliced and tiled mesh generation against memcpy of the
// same vertex and index bytes, and outline tracing with tessellation against libtess2 alone on the
// same contours.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/SpriteTiling.h"

// Generate times building a sprite mesh, and Copy times a memcpy whose length is taken from a mesh
// made by Generate9Slice; both use one shared bordered sprite and end in ReleaseMeshReference. The
// outline pair feeds one synthetic image to the tracer: BM_TraceAndTessellate256 times tracing,
// point conversion and tessellation together, while BM_Libtess2Alone256 traces beforehand and
// times only the library calls. The library functions are declared by hand here with C linkage.
extern "C"
{
typedef struct TESStesselator TESStesselator;
typedef struct TESSalloc TESSalloc;
// C symbols carry no parameter types, so a signature that differs from the library's would still
// link. These have to be kept in step with it by hand.
TESStesselator* tessNewTess(TESSalloc* alloc);
void tessDeleteTess(TESStesselator* tess);
void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count);
int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);
int tessGetElementCount(TESStesselator* tess);
}

namespace
{
// Drops whatever reference the job still holds, then the one the caller has from creating the
// mesh. The caller must not touch the mesh afterwards.
void ReleaseMeshReference(SpriteTilingJobData& job, SharedMeshData* mesh)
{
    if (job.mesh != nullptr)
        job.mesh->Release();
    mesh->Release();
}

Sprite& BorderedSprite()
{
    // Never destroyed: the benchmark process ends first.
    static Sprite* sprite = [] {
        Sprite* s = new Sprite(kMemSprites, kCreateObjectDefault);
        // No texture is needed, as only geometry is built. A border of 20 on each side of the 100
        // x 100 rectangle leaves a 60 x 60 centre.
        s->Initialize(nullptr, Rectf{0, 0, 100, 100}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(20, 20, 20, 20), false, 100, -1, nullptr, nullptr, false);
        return s;
    }();
    return *sprite;
}

void Generate(benchmark::State& state, int32_t drawMode, Vector2f size)
{
    Sprite& sprite = BorderedSprite();
    SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites);
    mesh->indexFormat = kIndexFormat16;
    SpriteTilingJobData job;
    for (auto _ : state)
    {
        // One reference is added for every Generate9Slice call, as in Copy. The loop itself
        // releases none.
        mesh->AddRef();
        // A true result means the job has been prepared and GenerateTiled must finish the mesh; on
        // false there is no second step.
        if (Generate9Slice(mesh, size, drawMode, false, sprite, job, 0.5f))
        {
            job.drawMode = drawMode;
            GenerateTiled(job);
        }
        benchmark::DoNotOptimize(mesh->indexBuffer.data());
    }
    // Every iteration builds the same geometry, so the size of the last mesh times the iteration
    // count gives the total.
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(mesh->vertexData.GetDataSize() + mesh->indexBuffer.size()));
    ReleaseMeshReference(job, mesh);
}

// The mesh is generated once, before timing, purely to get a byte count. The bytes copied are
// filler, as memcpy speed does not depend on their values.
void Copy(benchmark::State& state, int32_t drawMode, Vector2f size)
{
    Sprite& sprite = BorderedSprite();
    SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites);
    mesh->indexFormat = kIndexFormat16;
    SpriteTilingJobData job;
    mesh->AddRef();
    Generate9Slice(mesh, size, drawMode, false, sprite, job, 0.5f);
    const size_t bytes = mesh->vertexData.GetDataSize() + mesh->indexBuffer.size();
    std::vector<uint8_t> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    ReleaseMeshReference(job, mesh);
}

void BM_SlicedGeometry(benchmark::State& state)
{
    Generate(state, kSpriteDrawModeSliced, Vector2f(3, 2));
}
void BM_SlicedGeometryMemcpy(benchmark::State& state)
{
    Copy(state, kSpriteDrawModeSliced, Vector2f(3, 2));
}
void BM_TiledGeometry(benchmark::State& state)
{
    Generate(state, kSpriteDrawModeTiled, Vector2f(12, 8));
}
void BM_TiledGeometryMemcpy(benchmark::State& state)
{
    Copy(state, kSpriteDrawModeTiled, Vector2f(12, 8));
}

// A 256 x 256 sprite: a disc with a square hole and a few islands.
std::vector<ColorRGBA32> SpritePixels()
{
    std::vector<ColorRGBA32> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const float dx = float(x) - 128, dy = float(y) - 128;
            // The disc has radius 110 around (128, 128). The hole takes offsets -29 to 29 on both
            // axes, 59 pixels a side.
            bool on = dx * dx + dy * dy < 110 * 110 && !(std::abs(dx) < 30 && std::abs(dy) < 30);
            // With x above 230 only the 16-pixel tile columns 14 and 15 remain: column 14 is on in
            // rows 0, 7 and 14, column 15 in rows 6 and 13. The block in row 7 overlaps the disc,
            // which reaches x = 237.
            on = on || ((x / 16 + y / 16) % 7 == 0 && x > 230);
            pixels[size_t(y) * 256 + x] = ColorRGBA32(255, 255, 255, on ? 255 : 0);
        }
    return pixels;
}

void BM_TraceAndTessellate256(benchmark::State& state)
{
    const std::vector<ColorRGBA32> pixels = SpritePixels();
    for (auto _ : state)
    {
        SpriteOutlineTracer tracer;
        // BM_Libtess2Alone256 passes the same arguments, which is what gives both benchmarks the
        // same contours. Change them together.
        tracer.Trace(pixels.data(), 256, 256, 0, true, 1, 1, 0.75f);
        OutlinePaths paths;
        // The tracer's points are converted to the vector type TessellateOutlines takes; this
        // copying is part of the measured time.
        for (const SpriteOutlinePath& p : tracer.paths)
        {
            std::vector<Vector2f> points;
            for (const OutlinePoint& q : p.points)
                points.push_back(Vector2f(q.x, q.y));
            paths.push_back(points);
        }
        std::vector<Vector2f> vertices;
        std::vector<uint16_t> indices;
        TessellateOutlines(paths, vertices, indices, true);
        benchmark::DoNotOptimize(indices.data());
    }
}

void BM_Libtess2Alone256(benchmark::State& state)
{
    const std::vector<ColorRGBA32> pixels = SpritePixels();
    SpriteOutlineTracer tracer;
    tracer.Trace(pixels.data(), 256, 256, 0, true, 1, 1, 0.75f);
    std::vector<std::vector<float>> contours;
    for (const SpriteOutlinePath& p : tracer.paths)
    {
        std::vector<float> c;
        for (const OutlinePoint& q : p.points)
        {
            // Coordinates are stored as x, y pairs, so one point spans two floats. A contour of 4
            // points has 8 floats and is passed below with a stride of two floats and a count of
            // 4.
            c.push_back(q.x);
            c.push_back(q.y);
        }
        contours.push_back(c);
    }
    for (auto _ : state)
    {
        // A new tessellator per iteration keeps contours from piling up across iterations; its
        // creation and deletion are therefore timed too. The null allocator selects the library's
        // default one.
        TESStesselator* tess = tessNewTess(nullptr);
        for (const std::vector<float>& c : contours)
            tessAddContour(tess, 2, c.data(), int(sizeof(float) * 2), int(c.size() / 2));
        // Polygons have at most 3 corners, so the output is triangles, with 2 coordinates per
        // vertex. With a null normal the library works out the plane itself.
        tessTesselate(tess, 1, 0, 3, 2, nullptr);
        benchmark::DoNotOptimize(tessGetElementCount(tess));
        tessDeleteTess(tess);
    }
}
} // namespace

BENCHMARK(BM_SlicedGeometry);
BENCHMARK(BM_SlicedGeometryMemcpy);
BENCHMARK(BM_TiledGeometry);
BENCHMARK(BM_TiledGeometryMemcpy);
BENCHMARK(BM_TraceAndTessellate256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libtess2Alone256)->Unit(benchmark::kMicrosecond);
