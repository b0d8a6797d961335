#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Float4.h"

using namespace math;

namespace
{
struct Columns
{
    float4 c[4];
};

inline Columns LoadColumns(const float* m)
{
    return {{Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)}};
}

// Column j of a * b is the sum over i of column i of a times b(i, j).
inline float4 ProductColumn(const Columns& a, const float* bColumn)
{
    float4 r = a.c[0] * Splat(bColumn[0]);
    r = MulAdd(a.c[1], Splat(bColumn[1]), r);
    r = MulAdd(a.c[2], Splat(bColumn[2]), r);
    r = MulAdd(a.c[3], Splat(bColumn[3]), r);
    return r;
}

// All of a is in registers before out is written, and column j of b is read before column j of out
// is stored, so out may be a or b.
inline void Multiply(const Columns& a, const float* b, float* out)
{
    for (int j = 0; j < 4; ++j)
        Store4(out + 4 * j, ProductColumn(a, b + 4 * j));
}
}

void CopyMatrix4x4(const float* source, float* destination)
{
    const Columns m = LoadColumns(source);
    for (int j = 0; j < 4; ++j)
        Store4(destination + 4 * j, m.c[j]);
}

void TransposeMatrix4x4(const float* source, float* destination)
{
    float t[16];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            t[4 * r + c] = source[4 * c + r];
    }
    CopyMatrix4x4(t, destination);
}

void MultiplyMatrices4x4Ref(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    Multiply(LoadColumns(a->m_Data), b->m_Data, out->m_Data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        Multiply(LoadColumns(a[k].m_Data), b[k].m_Data, out[k].m_Data);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, size_t count)
{
    const Columns baseColumns = LoadColumns(base->m_Data);
    for (size_t k = 0; k < count; ++k)
    {
        float ba[16];
        Multiply(baseColumns, a[k].m_Data, ba);
        Multiply(LoadColumns(ba), b[k].m_Data, out[k].m_Data);
    }
}
