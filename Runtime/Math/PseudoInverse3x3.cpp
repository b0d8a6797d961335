#include "Runtime/Math/PseudoInverse3x3.h"
#include <cmath>
#include "Runtime/Math/Float4.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"

// Singular value decomposition after McAdams, Selle, Tamstorf, Teran and Sifakis (2011): Jacobi
// eigenanalysis of AtA with approximate Givens rotations, column sorting, then QR by Givens rotations.
// Data-dependent choices are selects, so every matrix takes the same path.
namespace
{
struct M3
{
    float e[3][3]; // e[row][column]
};

M3 Multiply(const M3& a, const M3& b)
{
    M3 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            r.e[i][j] = a.e[i][0] * b.e[0][j] + a.e[i][1] * b.e[1][j] + a.e[i][2] * b.e[2][j];
    }
    return r;
}

M3 Transposed(const M3& a)
{
    M3 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            r.e[i][j] = a.e[j][i];
    }
    return r;
}

M3 Identity()
{
    M3 r = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return r;
}

// Rotation by the angle whose half-angle cosine and sine are (ch, sh), in the plane of axes p and q:
// e_p goes to c e_p + s e_q.
M3 PlaneRotation(int p, int q, float ch, float sh)
{
    const float c = ch * ch - sh * sh;
    const float s = 2.0f * sh * ch;
    M3 g = Identity();
    g.e[p][p] = c;
    g.e[q][q] = c;
    g.e[q][p] = s;
    g.e[p][q] = -s;
    return g;
}

inline float Select(bool b, float x, float y)
{
    return b ? x : y;
}

void ConditionalSwapNegate(bool swap, M3& m, int i, int j)
{
    for (int r = 0; r < 3; ++r)
    {
        const float a = m.e[r][i], b = m.e[r][j];
        m.e[r][i] = Select(swap, b, a);
        m.e[r][j] = Select(swap, -a, b);
    }
}

// Half-angle pair of the rotation that zeroes a2 against the pivot a1.
void QRGivens(float a1, float a2, float& ch, float& sh)
{
    const float epsilon = 1e-15f;
    const float rho = std::sqrt(a1 * a1 + a2 * a2);
    sh = Select(rho > epsilon, a2, 0.0f);
    ch = std::fabs(a1) + std::fmax(rho, epsilon);
    const bool negativePivot = a1 < 0.0f;
    const float t = ch;
    ch = Select(negativePivot, sh, ch);
    sh = Select(negativePivot, t, sh);
    const float w = 1.0f / std::sqrt(ch * ch + sh * sh);
    ch *= w;
    sh *= w;
}
}

void PseudoInverse3x3(const Vector4f& c0, const Vector4f& c1, const Vector4f& c2, Vector4f& out0, Vector4f& out1,
                      Vector4f& out2)
{
    M3 a;
    const Vector4f* columns[3] = {&c0, &c1, &c2};
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            a.e[r][c] = (*columns[c])[r];
    }

    // 1-2. Jacobi eigenanalysis of the symmetric S = AtA; V accumulates as a quaternion.
    M3 s = Multiply(Transposed(a), a);
    Quaternionf v(0.0f, 0.0f, 0.0f, 1.0f);
    const int pairs[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    for (int sweep = 0; sweep < 5; ++sweep)
    {
        for (const auto& pair : pairs)
        {
            const int p = pair[0], q = pair[1], k = pair[2];
            float ch = 2.0f * (s.e[p][p] - s.e[q][q]);
            float sh = s.e[p][q];
            // Beyond a rotation of pi/4 the first-order angle is useless; use the fixed pi/8 half angle.
            const bool accurate = 5.8284273f * sh * sh < ch * ch;
            const float w = 1.0f / std::sqrt(ch * ch + sh * sh);
            ch = Select(accurate, w * ch, 0.9238795f);
            sh = Select(accurate, w * sh, 0.38268343f);

            const M3 g = PlaneRotation(p, q, ch, sh);
            s = Multiply(Transposed(g), Multiply(s, g));
            Quaternionf r(0.0f, 0.0f, 0.0f, ch);
            r[k] = sh;
            v = v * r;
        }
    }
    Matrix3x3f vm;
    QuaternionToMatrix(Normalize(v), vm);
    M3 vMat;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            vMat.e[r][c] = vm.Get(r, c);
    }

    // 3. Order B = AV's columns by decreasing length; a swap with one negation keeps V a rotation.
    M3 b = Multiply(a, vMat);
    float rho[3];
    for (int c = 0; c < 3; ++c)
        rho[c] = b.e[0][c] * b.e[0][c] + b.e[1][c] * b.e[1][c] + b.e[2][c] * b.e[2][c];
    const int swaps[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& sw : swaps)
    {
        const bool swap = rho[sw[0]] < rho[sw[1]];
        ConditionalSwapNegate(swap, b, sw[0], sw[1]);
        ConditionalSwapNegate(swap, vMat, sw[0], sw[1]);
        const float t = rho[sw[0]];
        rho[sw[0]] = Select(swap, rho[sw[1]], t);
        rho[sw[1]] = Select(swap, t, rho[sw[1]]);
    }

    // 4. QR of B by Givens rotations: R = G3 G2 G1 B, U = (G3 G2 G1)t.
    M3 u = Identity();
    const int eliminations[3][2] = {{0, 1}, {0, 2}, {1, 2}}; // pivot row, row to clear
    for (const auto& el : eliminations)
    {
        const int p = el[0], q = el[1];
        float ch, sh;
        QRGivens(b.e[p][p], b.e[q][p], ch, sh);
        // Rows: p' = c p + s q, q' = -s p + c q, which is the transpose of the plane rotation.
        const M3 g = PlaneRotation(p, q, ch, sh);
        b = Multiply(Transposed(g), b);
        u = Multiply(u, g);
    }

    // 5. A+ = V S+ Ut; reciprocals from the hardware estimate, zero for vanishing singular values.
    const math::float4 sigma = math::Set(b.e[0][0], b.e[1][1], b.e[2][2], 1.0f);
    const math::float4 reciprocal = math::Reciprocal(sigma);
    float inverseSigma[3] = {math::GetLane<0>(reciprocal), math::GetLane<1>(reciprocal), math::GetLane<2>(reciprocal)};
    for (int i = 0; i < 3; ++i)
        inverseSigma[i] = Select(std::fabs(b.e[i][i]) >= 1e-6f, inverseSigma[i], 0.0f);

    Vector4f* out[3] = {&out0, &out1, &out2};
    for (int c = 0; c < 3; ++c)
    {
        Vector4f& column = *out[c];
        for (int r = 0; r < 3; ++r)
        {
            column[r] = vMat.e[r][0] * inverseSigma[0] * u.e[c][0] + vMat.e[r][1] * inverseSigma[1] * u.e[c][1] +
                        vMat.e[r][2] * inverseSigma[2] * u.e[c][2];
        }
        column.w = 0.0f;
    }
}
