/*
 * Packs one run of vertices into a tight destination layout, choosing among three routes by the
 * request's flag bits and the strides. TransformVerticesForBatching splits the request into flags
 * and colour, tries the fixed-layout sprite kernels, then the tables of strided kernels, and
 * leaves everything else to the scalar loop in TransformGeneric. That loop moves one write pointer
 * through the small store helpers, so the order of its flag tests is the destination layout.
 * GetBatchVertexDestinationStride adds up the same channels, so a channel added to the loop needs
 * its bytes added there too.
 */
#include "Runtime/Math/TransformVerticesForBatching.h"
#include <cstring>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Goes through memcpy because p is a byte address inside a vertex and need not be aligned for
// float.
Vector3f Load3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Returns the address just past the 12 bytes written, which lets calls nest or chain along the
// packed vertex.
uint8_t* Store3(uint8_t* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof(v));
    return p + sizeof(v);
}

uint8_t* StoreFloat(uint8_t* p, float f)
{
    std::memcpy(p, &f, sizeof(f));
    return p + sizeof(f);
}

// Same multiply-add order as Matrix4x4f::MultiplyVector3, so both normal matrices round alike.
Vector3f Multiply(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.m_Data[0] * v.x + m.m_Data[3] * v.y + m.m_Data[6] * v.z,
                    m.m_Data[1] * v.x + m.m_Data[4] * v.y + m.m_Data[7] * v.z,
                    m.m_Data[2] * v.x + m.m_Data[5] * v.y + m.m_Data[8] * v.z);
}

// Negating a whole matrix column has the same effect on a point as negating its source x or y.
// With kBatchMirrorX, a point with x = 2 lands where x = -2 lands under the unmirrored matrix.
// Works on a copy, so the caller's matrix keeps its signs.
Matrix4x4f MirroredMatrix(const Matrix4x4f& matrix, uint32_t flags)
{
    Matrix4x4f mirrored = matrix;
    for (int column = 0; column < 2; ++column)
        if (flags & (column == 0 ? kBatchMirrorX : kBatchMirrorY))
            for (int row = 0; row < 4; ++row)
                mirrored.m_Data[4 * column + row] = -mirrored.m_Data[4 * column + row];
    return mirrored;
}

// The sprite kernels hard-code a negated normal, a tangent w of -1 and a 20-byte source step,
// hence the demand for kBatchMirrored and that exact stride. A copySize of 8 to 11 rounds down to
// the two words they copy. A generated tangent without a generated normal is refused, as no sprite
// kernel has that layout.
bool SpriteFastPath(uint32_t flags, uint32_t sourceStride, const void* copySource, uint32_t copyStride,
                    uint32_t copySize)
{
    // The sprite kernels write no trailing zeros, so a request for them takes the generic road.
    return (flags & kBatchMirrored) != 0 &&
           (flags & (kBatchTransformNormal | kBatchTransformTangent | kBatchWriteZeros)) == 0 &&
           sourceStride == 20 && copySize >= 8 && copySize <= 11 &&
           (copySource == nullptr || copyStride == sourceStride) && (flags & kBatchWriteColour) != 0 &&
           !((flags & kBatchGenerateTangent) != 0 && (flags & kBatchGenerateNormal) == 0);
}

// Every request that no four-wide kernel covers: one scalar loop, channels in destination order.
void TransformGeneric(uint8_t* dst, const Matrix4x4f& matrix, uint32_t count, const uint8_t* src,
                      uint32_t sourceStride, const uint8_t* copy, uint32_t copyStride, uint32_t copySize,
                      uint32_t flags, uint32_t colour)
{
    const Matrix4x4f positions = MirroredMatrix(matrix, flags);
    Matrix3x3f normals(matrix);
    if (flags & kBatchInverseTransposeNormals)
        normals.InvertTranspose();
    const float sign = (flags & kBatchMirrored) ? -1.0f : 1.0f;
    // The same for the whole run: the normal matrix applied to (0, 0, 1), or to (0, 0, -1) when
    // mirrored.
    const Vector3f generatedNormal = normals.GetColumn(2) * sign;
    const Vector3f generatedTangent(matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2]);
    // A source normal takes 12 bytes whether it is transformed or skipped, so the tangent starts
    // at byte 24 with one and at byte 12 without.
    const uint32_t sourceNormal = (flags & (kBatchTransformNormal | kBatchSkipSourceNormal)) ? 12 : 0;
    const uint32_t tangentOffset = 12 + sourceNormal;
    // Copies whole words: a copySize of 10 gives 8 bytes.
    const uint32_t copyBytes = copy != nullptr ? copySize / 4 * 4 : 0;
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* s = src + size_t(v) * sourceStride;
        dst = Store3(dst, positions.MultiplyPoint3(Load3(s)));
        if (flags & kBatchTransformNormal)
            dst = Store3(dst, Multiply(normals, Load3(s + 12)));
        else if (flags & kBatchGenerateNormal)
            dst = Store3(dst, generatedNormal);
        if (flags & kBatchTransformTangent)
        {
            dst = Store3(dst, matrix.MultiplyVector3(Load3(s + tangentOffset)));
            // The tangent's fourth component is no part of the direction, so it is carried over
            // bit for bit.
            std::memcpy(dst, s + tangentOffset + 12, 4);
            dst += 4;
        }
        else if (flags & kBatchGenerateTangent)
            dst = StoreFloat(Store3(dst, generatedTangent), sign);
        if (flags & kBatchWriteColour)
        {
            std::memcpy(dst, &colour, 4);
            dst += 4;
        }
        if (copyBytes != 0)
        {
            std::memcpy(dst, copy + size_t(v) * copyStride, copyBytes);
            dst += copyBytes;
        }
        if (flags & kBatchWriteZeros)
        {
            std::memset(dst, 0, 8);
            dst += 8;
        }
    }
}
} // namespace

uint32_t GetBatchVertexDestinationStride(uint32_t flags, bool hasCopySource, uint32_t copySize)
{
    // A transformed normal, a colour and a copy source with copySize 10 give 12 + 12 + 4 + 8 = 36.
    // Transforming and generating fill the same slot, so a channel with both flags still counts
    // once.
    uint32_t stride = 12;
    if (flags & (kBatchTransformNormal | kBatchGenerateNormal))
        stride += 12;
    if (flags & (kBatchTransformTangent | kBatchGenerateTangent))
        stride += 16;
    if (flags & kBatchWriteColour)
        stride += 4;
    if (hasCopySource)
        stride += copySize / 4 * 4;
    if (flags & kBatchWriteZeros)
        stride += 8;
    return stride;
}

void TransformVerticesForBatching(void* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                  const void* source, uint32_t sourceStride, const void* copySource,
                                  uint32_t copyStride, uint32_t copySize, uint64_t request)
{
    if (vertexCount == 0)
        return;
    // The cast keeps the low half: 0x1122334400000018 gives flags 0x18 (generated normal and
    // colour) and colour 0x11223344.
    const uint32_t flags = uint32_t(request);
    const uint32_t colour = uint32_t(request >> 32);
    const uint8_t* src = static_cast<const uint8_t*>(source);
    const uint8_t* end = src + size_t(vertexCount) * sourceStride;

    if (SpriteFastPath(flags, sourceStride, copySource, copyStride, copySize))
    {
        const Matrix4x4f mirrored = MirroredMatrix(matrix, flags);
        if ((flags & kBatchGenerateTangent) && (flags & kBatchGenerateNormal))
            TransformSpriteVerticesPNT(src, end, mirrored, destination, colour);
        else if (flags & kBatchGenerateNormal)
            TransformSpriteVerticesPN(src, end, mirrored, destination, colour);
        else
            TransformSpriteVerticesP(src, end, mirrored, destination, colour);
        return;
    }

    // Positions with an optional transformed normal, or normal and tangent, packed at the start of the
    // source and followed by whole copied words from a stream of the same stride: the strided kernels.
    const uint32_t copyWords = copySource != nullptr ? copySize / 4 : 0;
    // The strided kernels advance source and copy pointer by one shared stride, so differing
    // strides must go to the generic loop.
    const bool sameStride = copySource == nullptr || copyStride == sourceStride;
    const uint32_t transformFlags = kBatchTransformNormal | kBatchTransformTangent;
    if ((flags & ~transformFlags) == 0 && (flags != kBatchTransformTangent) && sameStride &&
        copyWords < kTransformVerticesMaxExtraWords)
    {
        // The test above ruled out a tangent alone, since the PNT kernels expect a normal before
        // it. That leaves no flag, the normal, or both.
        const TransformVerticesStridedFunc* table = flags == 0                      ? kTransformVerticesStridedP
                                                    : flags == kBatchTransformNormal ? kTransformVerticesStridedPN
                                                                                     : kTransformVerticesStridedPNT;
        // The kernel advances its extra pointer even when it copies nothing, so src stands in when
        // there are no words to copy. This also keeps a null copySource out of the pointer
        // arithmetic.
        table[copyWords](src, end, copyWords != 0 ? copySource : src, matrix, destination, int(sourceStride));
        return;
    }

    TransformGeneric(static_cast<uint8_t*>(destination), matrix, vertexCount, src, sourceStride,
                     static_cast<const uint8_t*>(copySource), copyStride, copySize, flags, colour);
}
