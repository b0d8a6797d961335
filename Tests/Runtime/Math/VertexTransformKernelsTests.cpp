/*
 * Checks the vertex transform kernels against a scalar recomputation, byte for byte. The strided
 * kernels come in tables indexed by the number of extra 4-byte words carried behind the
 * transformed channels; the sprite kernels read 20-byte vertices and write a colour plus, by
 * variant, a normal and a tangent. Source buffers end at an unreadable page and destinations carry
 * guards, so out-of-range reads and writes are covered as well as values. Random input comes from
 * fixed seeds, so a failure repeats.
 */
#include "Runtime/Math/VertexTransformKernels.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "Tests/Runtime/Math/MathTestSupport.h"

using mathtest::GuardedDestination;
using mathtest::PageEndBuffer;

namespace
{
struct Table
{
    // Indexed by extra words, not bytes: kernels[2] copies 8 extra bytes per vertex.
    const TransformVerticesStridedFunc* kernels;
    int channelBytes; // position, normal, tangent part of the vertex
    const char* name;
};
// 12 bytes are a three-float position, 24 add a three-float normal, and 40 add a four-float
// tangent.
const Table kTables[] = {{kTransformVerticesStridedP, 12, "P"},
                         {kTransformVerticesStridedPN, 24, "PN"},
                         {kTransformVerticesStridedPNT, 40, "PNT"}};

// Both helpers copy through memcpy, since a byte pointer promises neither Vector3f's alignment nor
// its type.
void Put(uint8_t* p, const Vector3f& v) { std::memcpy(p, &v, sizeof(v)); }
Vector3f Get3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// The scalar statement of each kernel: the same multiply-add order, so results are exact.
std::vector<uint8_t> Reference(const Table& t, int extraBytes, const Matrix4x4f& m, const uint8_t* src,
                               const uint8_t* extra, int stride, int count)
{
    // The destination is packed, so source padding is not carried over. PN with 4 extra bytes and
    // 8 of padding is read every 36 bytes and written every 28.
    const int destStride = t.channelBytes + extraBytes;
    std::vector<uint8_t> out(destStride * count);
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* s = src + i * stride;
        uint8_t* d = out.data() + i * destStride;
        Put(d, m.MultiplyPoint3(Get3(s)));
        if (t.channelBytes >= 24)
            Put(d + 12, m.MultiplyVector3(Get3(s + 12)));
        if (t.channelBytes == 40)
        {
            Put(d + 24, m.MultiplyVector3(Get3(s + 24)));
            // The tangent's w is copied as bits and never meets the matrix.
            std::memcpy(d + 36, s + 36, 4);
        }
        // extra advances by the source stride, so it must point at the extra bytes of the first
        // vertex.
        std::memcpy(d + t.channelBytes, extra + i * stride, extraBytes);
    }
    return out;
}
}

TEST(VertexTransformKernels, EveryStridedKernelMatchesReferenceWithinBounds)
{
    std::mt19937 rng(5);
    for (const Table& t : kTables)
    {
        for (int words = 0; words < kTransformVerticesMaxExtraWords; ++words)
        {
            const int extraBytes = 4 * words;
            // The vertex stream: channels, the extra bytes, then (for one stride) unrelated bytes.
            for (int padding : {0, 8})
            {
                const int stride = t.channelBytes + extraBytes + padding;
                for (int count : {1, 2, 7})
                {
                    // The source ends at an unreadable page, so any read past the last vertex faults.
                    PageEndBuffer source(stride * count);
                    mathtest::FillRandomFloats(rng, source.data(), source.size());
                    const uint8_t* extra = source.data() + t.channelBytes;
                    const Matrix4x4f m = mathtest::RandomAffine(rng);
                    const int destStride = t.channelBytes + extraBytes;
                    GuardedDestination dest(destStride * count);

                    const void* end = source.data() + stride * count;
                    EXPECT_EQ(end, t.kernels[words](source.data(), end, extra, m, dest.data(), stride));
                    const std::vector<uint8_t> expected = Reference(t, extraBytes, m, source.data(), extra, stride, count);
                    // Comparing bytes is stricter than comparing floats: 0 and -0 differ here.
                    EXPECT_EQ(0, std::memcmp(expected.data(), dest.data(), expected.size()))
                        << t.name << " extra " << extraBytes << " stride " << stride << " count " << count;
                    EXPECT_TRUE(dest.GuardsIntact()) << t.name << " extra " << extraBytes << " count " << count;
                }
            }
        }
    }
}

TEST(VertexTransformKernels, TranslatedVertexWithTwoExtraWords)
{
    const float src[5] = {1, 2, 3, 0.5f, 0.25f};
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    float dst[5] = {};
    // The end lies one 20-byte stride after the start, so this is a single vertex. Only x moves, 1
    // + 10 = 11, and the two floats from src + 3 arrive unchanged.
    kTransformVerticesStridedP[2](src, src + 5, src + 3, m, dst, 20);
    const float expected[5] = {11, 2, 3, 0.5f, 0.25f};
    EXPECT_EQ(0, std::memcmp(expected, dst, sizeof(dst)));
}

TEST(VertexTransformKernels, NormalsAreNotRenormalised)
{
    // Normal (0, 0, 1) and tangent (1, 0, 0) with w -1: a scale of 2 leaves both directions at
    // length 2.
    const float src[10] = {0, 0, 0, 0, 0, 1, 1, 0, 0, -1};
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 2, 2));
    float dst[10] = {};
    kTransformVerticesStridedPNT[0](src, src + 10, nullptr, m, dst, 40);
    EXPECT_EQ(Vector3f(0, 0, 2), Vector3f(dst[3], dst[4], dst[5]));
    EXPECT_EQ(Vector3f(2, 0, 0), Vector3f(dst[6], dst[7], dst[8]));
    EXPECT_EQ(-1.0f, dst[9]) << "tangent w is copied";
}

TEST(VertexTransformKernels, EmptyRangeWritesNothing)
{
    const float src[3] = {1, 2, 3};
    // There is no room at all, so a kernel that wrote one vertex before testing for the end would
    // disturb the guards.
    GuardedDestination dest(0);
    for (const Table& t : kTables)
        t.kernels[0](src, src, src, Matrix4x4f::identity, dest.data(), 12);
    TransformSpriteVerticesPNT(src, src, Matrix4x4f::identity, dest.data(), 0);
    EXPECT_TRUE(dest.GuardsIntact());
}

TEST(VertexTransformKernels, SpriteKernels)
{
    struct Kernel
    {
        void (*fn)(const void*, const void*, const Matrix4x4f&, void*, uint32_t);
        // 12 bytes of position, then 12 of normal and 16 of tangent where present, then 4 of
        // colour and 8 copied from the source: 24, 36 or 52.
        int destStride;
    };
    const Kernel kernels[] = {{TransformSpriteVerticesP, 24}, {TransformSpriteVerticesPN, 36}, {TransformSpriteVerticesPNT, 52}};
    std::mt19937 rng(8);
    const uint32_t colour = 0x11223344u;
    for (const Kernel& k : kernels)
    {
        for (int count : {1, 3})
        {
            PageEndBuffer source(20 * count);
            mathtest::FillRandomFloats(rng, source.data(), source.size());
            const Matrix4x4f m = mathtest::RandomAffine(rng);
            GuardedDestination dest(k.destStride * count);
            k.fn(source.data(), source.data() + 20 * count, m, dest.data(), colour);
            EXPECT_TRUE(dest.GuardsIntact()) << k.destStride;
            for (int i = 0; i < count; ++i)
            {
                const uint8_t* s = source.data() + 20 * i;
                const uint8_t* d = dest.data() + k.destStride * i;
                EXPECT_EQ(m.MultiplyPoint3(Get3(s)), Get3(d));
                if (k.destStride >= 36)
                {
                    // Sprite input has no normal, so each vertex gets the matrix's negated Z axis.
                    EXPECT_EQ(-m.GetAxisZ(), Get3(d + 12));
                }
                if (k.destStride == 52)
                {
                    EXPECT_EQ(m.GetAxisX(), Get3(d + 24));
                    float w;
                    std::memcpy(&w, d + 36, 4);
                    EXPECT_EQ(-1.0f, w);
                }
                uint32_t c;
                // Colour and copied bytes are the last 12 in each layout, so counting from the end
                // suits all three: the colour sits at offset 12, 24 or 40.
                std::memcpy(&c, d + k.destStride - 12, 4);
                EXPECT_EQ(colour, c);
                EXPECT_EQ(0, std::memcmp(s + 12, d + k.destStride - 8, 8));
            }
        }
    }

    const float sprite[5] = {1, 2, 3, 0.5f, 0.75f};
    // 13 floats are the 52 bytes of one PNT vertex. The identity's Z axis (0, 0, 1) gives the
    // normal (0, 0, -1).
    float out[13];
    TransformSpriteVerticesPNT(sprite, sprite + 5, Matrix4x4f::identity, out, colour);
    EXPECT_EQ(Vector3f(0, 0, -1), Vector3f(out[3], out[4], out[5]));
    EXPECT_EQ(Vector4f(1, 0, 0, -1), Vector4f(out[6], out[7], out[8], out[9]));
}
