// Vertex transform and skinning kernels in vertices per second, next to a plain memcpy of the same
// bytes: the kernels should run close to memory bandwidth once the stream leaves the caches.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Math/TransformVerticesForBatching.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
struct Streams
{
    std::vector<float> source;
    std::vector<float> destination;
    Matrix4x4f matrix;

    Streams(size_t sourceBytes, size_t destinationBytes) : source(sourceBytes / 4), destination(destinationBytes / 4 + 4)
    {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (float& f : source)
            f = d(rng);
        matrix.SetIdentity();
        for (int i = 0; i < 12; ++i)
            matrix[i] = d(rng);
    }
};

// args: vertex count, channel table (0 P, 1 PN, 2 PNT), extra words
void BM_TransformVerticesStrided(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    const int table = (int)state.range(1);
    const int words = (int)state.range(2);
    const int channelBytes = table == 0 ? 12 : table == 1 ? 24 : 40;
    const int stride = channelBytes + 4 * words;
    const TransformVerticesStridedFunc fn =
        (table == 0 ? kTransformVerticesStridedP : table == 1 ? kTransformVerticesStridedPN : kTransformVerticesStridedPNT)[words];
    Streams s(stride * count, stride * count);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(s.source.data());
    for (auto _ : state)
    {
        fn(begin, begin + stride * count, begin + channelBytes, s.matrix, s.destination.data(), stride);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * stride);
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    const int stride = (int)state.range(1);
    Streams s(stride * count, stride * count);
    for (auto _ : state)
    {
        std::memcpy(s.destination.data(), s.source.data(), stride * count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * stride);
}

void BM_TransformSpriteVerticesPNT(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    Streams s(20 * count, 52 * count);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(s.source.data());
    for (auto _ : state)
    {
        TransformSpriteVerticesPNT(begin, begin + 20 * count, s.matrix, s.destination.data(), 0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// args: vertex count, bones per vertex (1, 2, 4)
void BM_SkinVerticesPNT(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    const int bonesPerVertex = (int)state.range(1);
    const SkinVerticesFunc fn =
        bonesPerVertex == 1 ? SkinVertices1BonePNT : bonesPerVertex == 2 ? SkinVertices2BonesPNT : SkinVertices4BonesPNT;
    Streams s(40 * count, 40 * count);
    std::vector<Matrix4x4f> bones(64, s.matrix);
    std::vector<SkinInfluence4> influences4(count);
    std::vector<SkinInfluence2> influences2(count);
    std::vector<SkinInfluence1> influences1(count);
    std::mt19937 rng(2);
    for (size_t i = 0; i < count; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            influences4[i].weight[k] = 0.25f;
            influences4[i].boneIndex[k] = rng() % 64;
        }
        influences2[i] = {{0.5f, 0.5f}, {influences4[i].boneIndex[0], influences4[i].boneIndex[1]}};
        influences1[i] = {influences4[i].boneIndex[0]};
    }
    const void* influences = bonesPerVertex == 1 ? (const void*)influences1.data()
                             : bonesPerVertex == 2 ? (const void*)influences2.data()
                                                   : (const void*)influences4.data();
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(s.source.data());
    for (auto _ : state)
    {
        fn(bones.data(), begin, begin + 40 * count, influences, s.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A batched mesh of position, normal and two UV words (32 bytes) into world space.
// args: vertex count, request (0: transformed normal, strided kernel; 1: generated normal and colour, generic loop)
void BM_TransformVerticesForBatching(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    const uint32_t flags = state.range(1) == 0 ? kBatchTransformNormal : kBatchSkipSourceNormal | kBatchGenerateNormal | kBatchWriteColour;
    const uint32_t stride = 32;
    Streams s(stride * count, (stride + 4) * count);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(s.source.data());
    for (auto _ : state)
    {
        TransformVerticesForBatching(s.destination.data(), s.matrix, uint32_t(count), begin, stride, begin + 24, stride, 8,
                                     MakeBatchVertexRequest(flags, 0xFFFFFFFFu));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same work as a plain loop: a full 4x4 product per position and a 3x3 one per normal.
void BM_ScalarTransform4x4(benchmark::State& state)
{
    const size_t count = (size_t)state.range(0);
    const uint32_t stride = 32;
    Streams s(stride * count, stride * count);
    const float* m = s.matrix.m_Data;
    for (auto _ : state)
    {
        const float* src = s.source.data();
        float* dst = s.destination.data();
        for (size_t v = 0; v < count; ++v, src += 8, dst += 8)
        {
            for (int row = 0; row < 4; ++row)
            {
                const float r = m[row] * src[0] + m[4 + row] * src[1] + m[8 + row] * src[2] + m[12 + row];
                if (row < 3)
                    dst[row] = r;
            }
            for (int row = 0; row < 3; ++row)
                dst[3 + row] = m[row] * src[3] + m[4 + row] * src[4] + m[8 + row] * src[5];
            std::memcpy(dst + 6, src + 6, 8);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
}

// 4096 vertices stay in the caches; 1M vertices stream from memory.
BENCHMARK(BM_TransformVerticesStrided)->ArgsProduct({{4096, 1 << 20}, {0}, {0, 2}});
BENCHMARK(BM_TransformVerticesStrided)->ArgsProduct({{4096, 1 << 20}, {1, 2}, {2}});
BENCHMARK(BM_MemcpySameBytes)->ArgsProduct({{4096, 1 << 20}, {12, 20, 32, 48}});
BENCHMARK(BM_TransformSpriteVerticesPNT)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_TransformVerticesForBatching)->ArgsProduct({{100000}, {0, 1}});
BENCHMARK(BM_ScalarTransform4x4)->Arg(100000);
BENCHMARK(BM_SkinVerticesPNT)->ArgsProduct({{4096, 1 << 20}, {1, 2, 4}});
