/*
 * Checks the batching vertex transform by comparing its output, byte for byte, with a vertex
 * stream built one channel at a time. A row of kCases gives the flags, strides and copy range; the
 * test builds random streams from it, asks Reference for the expected bytes, and runs the real
 * function into a guarded buffer. The stride reported by GetBatchVertexDestinationStride must
 * agree with the size of the reference output before the bytes are compared.
 */
#include "Runtime/Math/TransformVerticesForBatching.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Math/Matrix3x3.h"
#include "Tests/Runtime/Math/MathTestSupport.h"

namespace
{
Vector3f Get3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void Append(std::vector<uint8_t>& out, const void* p, size_t bytes)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + bytes);
}

void Append3(std::vector<uint8_t>& out, const Vector3f& v) { Append(out, &v, sizeof(v)); }

// The destination vertex written out channel by channel, as the request describes it.
std::vector<uint8_t> Reference(const Matrix4x4f& m, uint32_t count, const uint8_t* src, uint32_t stride,
                               const uint8_t* copy, uint32_t copyStride, uint32_t copySize, uint32_t flags,
                               uint32_t colour, bool spriteKernel)
{
    // Negating column 0 or 1 has the same effect as negating the source x or y before the
    // transform. All four rows are negated, so the column is mirrored as a whole.
    Matrix4x4f mirrored = m;
    for (int column = 0; column < 2; ++column)
        if (flags & (column == 0 ? kBatchMirrorX : kBatchMirrorY))
            for (int row = 0; row < 4; ++row)
                mirrored.Get(row, column) = -mirrored.Get(row, column);
    // Built from m and not from mirrored, so the x and y mirror flags leave normals alone. Only
    // the separate kBatchMirrored flag turns a generated normal round.
    Matrix3x3f n(m);
    if (flags & kBatchInverseTransposeNormals)
        n.InvertTranspose();
    const bool mirror = (flags & kBatchMirrored) != 0;
    // A generated tangent follows the mirrored x axis in the sprite kernels but the plain one
    // elsewhere.
    const Matrix4x4f& tangentBasis = spriteKernel ? mirrored : m;
    // The source tangent comes after the normal at byte 24 if the source has one, even when it is
    // skipped, and otherwise directly after the position at byte 12.
    const uint32_t tangentAt = (flags & (kBatchTransformNormal | kBatchSkipSourceNormal)) ? 24 : 12;
    std::vector<uint8_t> out;
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* s = src + v * stride;
        Append3(out, mirrored.MultiplyPoint3(Get3(s)));
        // The order of the appends from here on is the destination layout. Transforming a source
        // normal takes precedence over generating one, and the tangent follows the same rule.
        if (flags & kBatchTransformNormal)
            Append3(out, n.MultiplyVector3(Get3(s + 12)));
        else if (flags & kBatchGenerateNormal)
            Append3(out, mirror ? -n.GetColumn(2) : n.GetColumn(2));
        if (flags & kBatchTransformTangent)
        {
            Append3(out, m.MultiplyVector3(Get3(s + tangentAt)));
            // The tangent's w is copied from the source as it is; kBatchMirrored affects only the
            // w of a generated tangent.
            Append(out, s + tangentAt + 12, 4);
        }
        else if (flags & kBatchGenerateTangent)
        {
            Append3(out, tangentBasis.GetAxisX());
            const float w = mirror ? -1.0f : 1.0f;
            Append(out, &w, 4);
        }
        if (flags & kBatchWriteColour)
            Append(out, &colour, 4);
        // Sprite kernels take 8 bytes at source offset 12 and ignore the copy arguments. Other
        // paths copy whole 4-byte words, so a copySize of 10 would append 8 bytes.
        if (spriteKernel)
            Append(out, s + 12, 8);
        else if (copy != nullptr && copySize >= 4)
            Append(out, copy + v * copyStride, copySize / 4 * 4);
        if (flags & kBatchWriteZeros)
            out.insert(out.end(), 8, 0);
    }
    return out;
}

// One test row. The flags are raw bit values passed on to the request unchanged, and path only
// labels failures.
struct Case
{
    const char* path;
    uint32_t flags;
    uint32_t sourceStride;
    // 0: no copy stream; else the copy stream's stride.
    uint32_t copyStride;
    // Used only when copyStride equals sourceStride, in which case the copied bytes lie inside the
    // source vertices.
    uint32_t copyOffset;
    uint32_t copySize;
    // Tells Reference which rules to expect. The function under test is not given this, so a row
    // with the wrong value fails on the bytes.
    bool spriteKernel;
};

// One row per kernel the request can reach.
const Case kCases[] = {
    {"sprite P", 0x110, 20, 20, 12, 8, true},
    {"sprite PN", 0x118, 20, 20, 12, 8, true},
    {"sprite PNT", 0x158, 20, 0, 0, 10, true},
    {"strided P, no copy", 0, 16, 0, 0, 0, false},
    {"strided P, 1 word", 0, 16, 16, 12, 4, false},
    {"strided P, 2 words", 0, 20, 20, 12, 8, false},
    {"strided P, 3 words", 0, 24, 24, 12, 12, false},
    {"strided P, 4 words", 0, 28, 28, 12, 16, false},
    {"strided P, 5 words", 0, 32, 32, 12, 20, false},
    {"strided PN, 2 words", 0x1, 32, 32, 24, 8, false},
    {"strided PNT, 3 words", 0x3, 52, 52, 40, 12, false},
    {"generic P, other copy stride", 0, 20, 12, 0, 8, false},
    {"generic PN, 6 words", 0x1, 48, 48, 24, 24, false},
    {"generic T after a skipped normal", 0x6, 48, 48, 40, 8, false},
    {"generic T without a normal", 0x2, 36, 36, 28, 8, false},
    {"generic PNT inverse transpose", 0x83, 52, 52, 40, 12, false},
    {"generic generated N, T, colour, zeros", 0x178, 20, 20, 12, 8, false},
    {"generic transformed N, generated T", 0x151, 32, 32, 24, 8, false},
    {"generic generated N, transformed T", 0x3A, 36, 36, 28, 8, false},
    {"generic all transformed, colour", 0x93, 52, 52, 40, 12, false},
    {"generic mirrored x and y", 0x608, 20, 20, 12, 8, false},
    {"sprite layout without colour", 0x148, 20, 20, 12, 8, false},
};
} // namespace

TEST(TransformVerticesForBatching, EveryPathMatchesTheScalarStatementBitForBit)
{
    std::mt19937 rng(83);
    const uint32_t colour = 0xA1B2C3D4u;
    for (const Case& c : kCases)
    {
        for (uint32_t count : {1u, 5u})
        {
            // The source ends at an unreadable page, so a wide load that runs past the last vertex
            // faults.
            mathtest::PageEndBuffer source(c.sourceStride * count);
            mathtest::FillRandomFloats(rng, source.data(), source.size());
            std::vector<uint8_t> copyBytes;
            const uint8_t* copy = nullptr;
            // In these rows offset plus size equals the stride, such as 12 + 8 = 20, so the copied
            // bytes of the last vertex end right at that page.
            if (c.copyStride == c.sourceStride)
                copy = source.data() + c.copyOffset;
            else if (c.copyStride != 0)
            {
                copyBytes.resize(c.copyStride * count);
                mathtest::FillRandomFloats(rng, copyBytes.data(), copyBytes.size());
                copy = copyBytes.data();
            }
            const Matrix4x4f m = mathtest::RandomAffine(rng);
            const std::vector<uint8_t> expected = Reference(m, count, source.data(), c.sourceStride, copy, c.copyStride,
                                                            c.copySize, c.flags, colour, c.spriteKernel);
            // Sprite rows count as having copied data even without a copy stream, because their 8
            // bytes come from the source vertex.
            const uint32_t stride = GetBatchVertexDestinationStride(c.flags, copy != nullptr || c.spriteKernel,
                                                                    c.copySize);
            // With flags 0 and two copied words, a vertex has 12 + 8 = 20 bytes, so five make 100.
            // A mismatch stops the test here, before the function writes to a buffer of the wrong
            // size.
            ASSERT_EQ(expected.size(), size_t(stride) * count) << c.path;
            mathtest::GuardedDestination dest(expected.size());
            TransformVerticesForBatching(dest.data(), m, count, source.data(), c.sourceStride, copy, c.copyStride,
                                         c.copySize, MakeBatchVertexRequest(c.flags, colour));
            EXPECT_TRUE(dest.GuardsIntact()) << c.path;
            EXPECT_EQ(0, std::memcmp(expected.data(), dest.data(), expected.size())) << c.path << " x" << count;
        }
    }
}

TEST(TransformVerticesForBatching, NoVerticesWriteNothing)
{
    const float source[5] = {};
    // A destination of zero bytes puts the guards next to each other, so a single vertex written
    // for a count of 0 is caught.
    mathtest::GuardedDestination dest(0);
    TransformVerticesForBatching(dest.data(), Matrix4x4f::identity, 0, source, 20, source + 3, 20, 8,
                                 MakeBatchVertexRequest(0x110, 0));
    EXPECT_TRUE(dest.GuardsIntact());
}
