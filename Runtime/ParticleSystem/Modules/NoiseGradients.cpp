/*
 * Computes the slopes of gradient noise, not its value, for four points at once in one, two or
 * three dimensions. A point is scaled by the frequency and split into a lattice cell and a
 * fraction; the permutation table hashes the cell's corners to gradient directions, and the
 * derivative of the faded blend between those corners is formed directly. At most two slopes are
 * returned, along the first two coordinates. The fractal versions add several such layers and
 * divide by their total weight. Nothing is kept between calls.
 */
#include "Runtime/ParticleSystem/Modules/NoiseGradients.h"

#define NOISE_PERMUTATION                                                                                        \
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37,  \
        240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57,  \
        177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166,  \
        77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102,     \
        143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116,   \
        188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118,     \
        126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, \
        152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79,    \
        113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179,     \
        162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176,   \
        115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78,  \
        66, 215, 61, 156, 180

// The 256 entries stand twice in a row so that sums of a hash and a cell index need no wrapping:
// the largest is 255 + 256 = 511, the last element.
const int32_t kNoisePermutation[512] = {NOISE_PERMUTATION, NOISE_PERMUTATION};

namespace
{
// Makes the lattice repeat every 256 cells, for negative cells too: -1 & 255 is 255.
const Lane4i kNoiseLatticeMask = {255, 255, 255, 255};
const float kNoiseGradients1D[2] = {1.0f, -1.0f};
// h is the float with bits 0x3F3504F3.
const float kH = 0.70710677f;
// Eight directions of length 1, along the axes and the diagonals; a hash masked with 7 selects
// one.
const float kNoiseGradients2D[8][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f},
                                       {kH, kH},     {-kH, kH},    {kH, -kH},    {-kH, -kH}};
// Twelve cube-edge directions padded to sixteen, so that the hash needs only a mask.
const float kNoiseGradients3D[16][3] = {{1, 1, 0},  {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                        {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                                        {1, 1, 0},  {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};

// The table look-ups are the only lane-by-lane work.
Lane4i Permute(Lane4i index)
{
    // Indices must lie in 0 to 511; nothing checks them here.
    return Lane4i{kNoisePermutation[index[0]], kNoisePermutation[index[1]], kNoisePermutation[index[2]],
                  kNoisePermutation[index[3]]};
}

// The hash must already be masked to the table's size, 7 for eight rows or 15 for sixteen.
template <int kWidth, int kCount>
Lane4f GradientComponent(const float (&table)[kCount][kWidth], Lane4i hash, int component)
{
    return Lane4f{table[hash[0]][component], table[hash[1]][component], table[hash[2]][component],
                  table[hash[3]][component]};
}

// One coordinate's lattice cell, fraction and fade.
struct Lattice4
{
    // Lower corner of the cell, 0 to 255.
    Lane4i i0;
    // Upper corner, 1 to 256. It is not masked again, because the doubled table gives entry 256
    // the value of entry 0.
    Lane4i i1;
    // Position within the cell, from 0 to 1.
    Lane4f t;
    // Blend weight: t passed through the fade curve.
    Lane4f u;
    // Derivative of u with respect to t, needed for the slopes.
    Lane4f du;
};

Lattice4 MakeLattice(Lane4f coordinate, Lane4f frequency)
{
    // The product must fit a 32-bit integer for the conversion below.
    const Lane4f p = coordinate * frequency;
    Lane4i whole = __builtin_convertvector(p, Lane4i);
    Lane4f q = __builtin_convertvector(whole, Lane4f);
    // Truncation rounds negative values up: step down one cell there (the mask lanes are -1).
    const Lane4i above = q > p;
    // For p = -1.25 truncation gives -1, which is above p, so the cell becomes -2 and the fraction
    // 0.75. The mask then makes i0 254 and i1 255.
    whole += above;
    q = Lane4Select(above, q - Lane4Splat(1.0f), q);
    Lattice4 l;
    l.t = p - q;
    l.i0 = whole & kNoiseLatticeMask;
    l.i1 = l.i0 + 1;
    const Lane4f t = l.t;
    // The fade 6t^5 - 15t^4 + 10t^3 and its derivative 30t^2(t - 1)^2. At t = 0.5 they are 0.5 and
    // 1.875. The derivative is 0 at both ends, so slopes meet without a jump at cell borders.
    l.u = t * t * t * (t * (t * Lane4Splat(6.0f) - Lane4Splat(15.0f)) + Lane4Splat(10.0f));
    l.du = Lane4Splat(30.0f) * t * t * (t * (t - Lane4Splat(2.0f)) + Lane4Splat(1.0f));
    return l;
}

Lane4f Lerp(Lane4f a, Lane4f b, Lane4f t)
{
    return a + t * (b - a);
}

// Passed as a template argument, so each fractal version calls its noise directly and not through
// a runtime pointer.
typedef NoiseSlopes4 (*NoiseFunction)(const NoisePoint4&, Lane4f);

template <NoiseFunction kNoise>
NoiseSlopes4 OctaveSum(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                       Lane4f octaveMultiplier)
{
    NoiseSlopes4 sum = kNoise(point, frequency);
    // One octave, zero or a negative count all give the plain noise.
    if (octaves < 2)
        return sum;
    Lane4f fk = frequency;
    Lane4f amplitude = Lane4Splat(1.0f);
    Lane4f total = Lane4Splat(1.0f);
    for (int32_t octave = 1; octave < octaves; ++octave)
    {
        // With scale 2, multiplier 0.5 and three octaves the frequencies are f, 2f and 4f and the
        // weights 1, 0.5 and 0.25. The total of 1.75 divides the sum at the end, so adding octaves
        // does not by itself raise the overall weight.
        fk = octaveScale * fk;
        amplitude = amplitude * octaveMultiplier;
        total = total + amplitude;
        const NoiseSlopes4 h = kNoise(point, fk);
        sum.g0 = sum.g0 + amplitude * h.g0;
        sum.g1 = sum.g1 + amplitude * h.g1;
    }
    sum.g0 = sum.g0 / total;
    sum.g1 = sum.g1 / total;
    return sum;
}
} // namespace

NoiseSlopes4 NoiseGradient1D(const NoisePoint4& point, Lane4f frequency)
{
    const Lattice4 x = MakeLattice(point.c[0], frequency);
    const Lane4i one = {1, 1, 1, 1};
    // The lowest bit of the hash picks a slope of 1 or -1 for each end of the cell.
    const Lane4i h0 = Permute(x.i0) & one, h1 = Permute(x.i1) & one;
    const Lane4f g0 = {kNoiseGradients1D[h0[0]], kNoiseGradients1D[h0[1]], kNoiseGradients1D[h0[2]],
                       kNoiseGradients1D[h0[3]]};
    const Lane4f g1 = {kNoiseGradients1D[h1[0]], kNoiseGradients1D[h1[1]], kNoiseGradients1D[h1[2]],
                       kNoiseGradients1D[h1[3]]};
    const Lane4f a = g0 * x.t;
    const Lane4f b = g1 * (x.t - Lane4Splat(1.0f));
    // Derivative of a + u * (b - a), where a and b change with slopes g0 and g1. With g0 = 1, g1 =
    // -1 and t = 0.5, a and b are both 0.5 and d is 0, the top of a bump.
    const Lane4f d = x.u * (g1 - g0) + (g0 + x.du * (b - a));
    // One frequency comes from the chain rule, and the doubling is a scale: the bump of 0.5 above
    // becomes 1. The noise does not vary along a second axis, so that slope is 0.
    return NoiseSlopes4{(frequency + frequency) * d, Lane4Splat(0.0f)};
}

NoiseSlopes4 NoiseGradient2D(const NoisePoint4& point, Lane4f frequency)
{
    const Lattice4 x = MakeLattice(point.c[0], frequency);
    const Lattice4 y = MakeLattice(point.c[1], frequency);
    const Lane4i seven = {7, 7, 7, 7};
    const Lane4i px0 = Permute(x.i0), px1 = Permute(x.i1);
    // The x hash is added to the y cell and hashed again, so a corner's direction depends on both.
    // The first digit in each name is the x corner, the second the y corner.
    const Lane4i h00 = Permute(px0 + y.i0) & seven, h10 = Permute(px1 + y.i0) & seven;
    const Lane4i h01 = Permute(px0 + y.i1) & seven, h11 = Permute(px1 + y.i1) & seven;
    Lane4f g00[2], g10[2], g01[2], g11[2];
    for (int c = 0; c < 2; ++c)
    {
        g00[c] = GradientComponent(kNoiseGradients2D, h00, c);
        g10[c] = GradientComponent(kNoiseGradients2D, h10, c);
        g01[c] = GradientComponent(kNoiseGradients2D, h01, c);
        g11[c] = GradientComponent(kNoiseGradients2D, h11, c);
    }
    const Lane4f one = Lane4Splat(1.0f);
    const Lane4f tx1 = x.t - one, ty1 = y.t - one;
    // Each corner's value is its gradient dotted with the offset from that corner to the point,
    // hence t - 1 on the far sides.
    const Lane4f e00 = g00[0] * x.t + g00[1] * y.t;
    const Lane4f e10 = g10[0] * tx1 + g10[1] * y.t;
    const Lane4f e01 = g01[0] * x.t + g01[1] * ty1;
    const Lane4f e11 = g11[0] * tx1 + g11[1] * ty1;
    // Rewrites the blend as e00 + u * k1 + v * k2 + u * v * k3, which makes its derivatives by u
    // and v short: k1 + v * k3 and k2 + u * k3.
    const Lane4f k1 = e10 - e00;
    const Lane4f k2 = e01 - e00;
    const Lane4f k3 = e00 + ((e11 - e01) - e10);
    const Lane4f u = x.u, v = y.u;
    // The first part blends the corners' own x components; the second adds the change of the fade
    // along x. Leaving out either would give a wrong slope. dy follows the same pattern with the
    // axes exchanged.
    const Lane4f dx = (u * (g10[0] - g00[0]) + (g00[0] + v * ((g01[0] - g00[0]) + u * (g00[0] + ((g11[0] - g01[0]) - g10[0]))))) +
                      x.du * (k1 + v * k3);
    const Lane4f dy = (u * (g10[1] - g00[1]) + (g00[1] + v * ((g01[1] - g00[1]) + u * (g00[1] + ((g11[1] - g01[1]) - g10[1]))))) +
                      y.du * (k2 + u * k3);
    // Frequency from the chain rule, times the square root of 2 as the scale of the 2D noise.
    const Lane4f m = frequency * Lane4Splat(1.4142135f);
    return NoiseSlopes4{dx * m, m * dy};
}

NoiseSlopes4 NoiseGradient3D(const NoisePoint4& point, Lane4f frequency)
{
    const Lattice4 x = MakeLattice(point.c[0], frequency);
    const Lattice4 y = MakeLattice(point.c[1], frequency);
    const Lattice4 z = MakeLattice(point.c[2], frequency);
    const Lane4i fifteen = {15, 15, 15, 15};
    const Lane4i a = Permute(x.i0), b = Permute(x.i1);
    // Rows (i, j): AA, BA, AB, BB.
    const Lane4i rows[2][2] = {{Permute(a + y.i0), Permute(a + y.i1)}, {Permute(b + y.i0), Permute(b + y.i1)}};
    const Lane4i iz[2] = {z.i0, z.i1};
    const Lane4f one = Lane4Splat(1.0f);
    const Lane4f tx[2] = {x.t, x.t - one}, ty[2] = {y.t, y.t - one}, tz[2] = {z.t, z.t - one};
    // Corner values and the gradients' x and y components, indexed [i][j][k].
    Lane4f e[2][2][2], gx[2][2][2], gy[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
            {
                // The third hash adds the z cell. Masking with 15 reaches the whole padded table,
                // so four of its directions come up twice as often.
                const Lane4i h = Permute(rows[i][j] + iz[k]) & fifteen;
                gx[i][j][k] = GradientComponent(kNoiseGradients3D, h, 0);
                gy[i][j][k] = GradientComponent(kNoiseGradients3D, h, 1);
                // The z component enters only the corner value; no slope along z is formed, so it
                // is not stored.
                const Lane4f gz = GradientComponent(kNoiseGradients3D, h, 2);
                e[i][j][k] = gx[i][j][k] * tx[i] + gy[i][j][k] * ty[j] + gz * tz[k];
            }
    const Lane4f u = x.u, v = y.u, w = z.u;
    // d/dx of the trilinear blend: the blend of the x slopes, plus du times the blend of the steps along u.
    auto blend = [&](const Lane4f (&c)[2][2][2]) {
        // Blends eight corner values along x, then y, then z, the first index being the x corner.
        return Lerp(Lerp(Lerp(c[0][0][0], c[1][0][0], u), Lerp(c[0][1][0], c[1][1][0], u), v),
                    Lerp(Lerp(c[0][0][1], c[1][0][1], u), Lerp(c[0][1][1], c[1][1][1], u), v), w);
    };
    // The differences between the two x ends of the cell's four x edges, blended over y and z: the
    // derivative of the blend by u.
    const Lane4f alongU = Lerp(Lerp(e[1][0][0] - e[0][0][0], e[1][1][0] - e[0][1][0], v),
                               Lerp(e[1][0][1] - e[0][0][1], e[1][1][1] - e[0][1][1], v), w);
    const Lane4f alongV = Lerp(Lerp(e[0][1][0] - e[0][0][0], e[1][1][0] - e[1][0][0], u),
                               Lerp(e[0][1][1] - e[0][0][1], e[1][1][1] - e[1][0][1], u), w);
    const Lane4f dx = blend(gx) + x.du * alongU;
    const Lane4f dy = blend(gy) + y.du * alongV;
    // Only the chain rule's frequency is applied here, without the extra scale of the 1D and 2D
    // versions.
    return NoiseSlopes4{frequency * dx, frequency * dy};
}

NoiseSlopes4 FractalNoiseGradient1D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier)
{
    return OctaveSum<NoiseGradient1D>(point, frequency, octaves, octaveScale, octaveMultiplier);
}

NoiseSlopes4 FractalNoiseGradient2D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier)
{
    return OctaveSum<NoiseGradient2D>(point, frequency, octaves, octaveScale, octaveMultiplier);
}

// Each octave hashes eight corners, against four in 2D and two in 1D, so the octave count weighs
// most on the cost here.
NoiseSlopes4 FractalNoiseGradient3D(const NoisePoint4& point, Lane4f frequency, int32_t octaves, Lane4f octaveScale,
                                    Lane4f octaveMultiplier)
{
    return OctaveSum<NoiseGradient3D>(point, frequency, octaves, octaveScale, octaveMultiplier);
}
