/*
 * Compares the noise slope functions, which work on four points at once, with a plain reference
 * written in doubles. NoiseValue computes the blended noise itself from the shared permutation
 * table, and its central differences stand in for the exact derivative. Other tests use places
 * where the result is known without it: lattice points, coordinates 256 apart, and sums of octaves
 * built by hand from single ones.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "Runtime/ParticleSystem/Modules/NoiseGradients.h"

namespace
{
typedef NoiseSlopes4 (*Gradient)(const NoisePoint4&, Lane4f);
// Indexed by dimension minus one, as is kSlopeScale.
const Gradient kGradients[3] = {NoiseGradient1D, NoiseGradient2D, NoiseGradient3D};
// The slopes come out times these, by dimension.
const double kSlopeScale[3] = {2.0, 1.4142135, 1.0};

NoisePoint4 Point(float x, float y, float z)
{
    // All four lanes get the same point, so a test may look at lane 0 alone.
    return NoisePoint4{{Lane4Splat(x), Lane4Splat(y), Lane4Splat(z)}};
}

int P(int i)
{
    // The argument is not masked. It reaches at most 255 + 255 + 1 = 511, a hash plus a cell index
    // plus a corner offset, which the doubled table of 512 entries still holds.
    return kNoisePermutation[i];
}

double Fade(double t)
{
    // Runs from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1. Its derivative is 0 at both ends,
    // so slopes meet without a jump at cell borders.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// The noise value itself, which the module never forms, in doubles: the reference hashing and
// gradient tables, blended by the fade of each fraction.
double NoiseValue(int dimension, const double c[3])
{
    int i[3];
    double t[3], u[3];
    for (int k = 0; k < 3; ++k)
    {
        // Floor, not truncation, keeps the fraction in 0 to 1 for negative input: -0.25 gives q =
        // -1, cell 255 and fraction 0.75.
        const double q = std::floor(c[k]);
        i[k] = static_cast<int>(q) & 255;
        t[k] = c[k] - q;
        u[k] = Fade(t[k]);
    }
    auto lerp = [](double a, double b, double w) { return a + w * (b - a); };
    if (dimension == 1)
    {
        // The lowest bit of the hash picks the sign. For cell 255 the right corner reads entry
        // 256, which equals entry 0, so the field wraps.
        const double g0 = (P(i[0]) & 1) ? -1.0 : 1.0, g1 = (P(i[0] + 1) & 1) ? -1.0 : 1.0;
        return lerp(g0 * t[0], g1 * (t[0] - 1.0), u[0]);
    }
    if (dimension == 2)
    {
        const double h = 0.70710677;
        const double g[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {h, h}, {-h, h}, {h, -h}, {-h, -h}};
        // The hash of the corner's x is added to its y before the second lookup, and three bits
        // choose one of eight directions. The result is the dot product with the offset from that
        // corner, hence t - a and t - b.
        auto corner = [&](int a, int b) {
            const double* v = g[P(P(i[0] + a) + i[1] + b) & 7];
            return v[0] * (t[0] - a) + v[1] * (t[1] - b);
        };
        return lerp(lerp(corner(0, 0), corner(1, 0), u[0]), lerp(corner(0, 1), corner(1, 1), u[0]), u[1]);
    }
    // Four bits choose among 16 entries, but there are just 12 distinct directions; the last four
    // repeat entries 0, 1, 9 and 11.
    const double g[16][3] = {{1, 1, 0},  {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                             {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                             {1, 1, 0},  {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};
    auto corner = [&](int a, int b, int d) {
        const double* v = g[P(P(P(i[0] + a) + i[1] + b) + i[2] + d) & 15];
        return v[0] * (t[0] - a) + v[1] * (t[1] - b) + v[2] * (t[2] - d);
    };
    // Blends the four corners at one z along x and then y; the two faces are then blended along z.
    auto face = [&](int d) {
        return lerp(lerp(corner(0, 0, d), corner(1, 0, d), u[0]), lerp(corner(0, 1, d), corner(1, 1, d), u[0]), u[1]);
    };
    return lerp(face(0), face(1), u[2]);
}
} // namespace

TEST(NoiseGradientTest, ThePermutationIsTheReferenceOneTwice)
{
    const int start[6] = {151, 160, 137, 91, 90, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(start[i], kNoisePermutation[i]);
    // 256 distinct values with smallest 0 and largest 255 mean that every byte value occurs once.
    std::set<int> values;
    for (int i = 0; i < 256; ++i)
    {
        values.insert(kNoisePermutation[i]);
        EXPECT_EQ(kNoisePermutation[i], kNoisePermutation[i + 256]);
    }
    EXPECT_EQ(256u, values.size());
    EXPECT_EQ(0, *values.begin());
    EXPECT_EQ(255, *values.rbegin());
}

TEST(NoiseGradientTest, AtALatticePointTheSlopeIsTheCornersGradient)
{
    const float f = 0.5f;
    // 1D: the corner's +1 or -1, times 2f.
    for (int x = 0; x < 8; ++x)
    {
        // 2x times the frequency 0.5 is exactly x. There the fraction and the fade's derivative
        // are 0, so the right corner adds nothing and the slope is 2 * 0.5 = 1 with the corner's
        // sign.
        const NoiseSlopes4 s = NoiseGradient1D(Point(2.0f * x, 0, 0), Lane4Splat(f));
        EXPECT_EQ((P(x) & 1) ? -2.0f * f : 2.0f * f, s.g0[0]) << x;
        EXPECT_EQ(0.0f, s.g1[0]);
    }
    // 2D: a lattice point whose corner gradient is (1, 0) gives (sqrt(2) f, 0).
    int found = 0;
    for (int x = 0; x < 256 && found < 3; ++x)
        for (int y = 0; y < 256 && found < 3; ++y)
            if ((P(P(x) + y) & 7) == 0)
            {
                const NoiseSlopes4 s = NoiseGradient2D(Point(float(x), float(y), 0), Lane4Splat(1.0f));
                EXPECT_EQ(1.4142135f, s.g0[0]) << x << ", " << y;
                EXPECT_EQ(0.0f, s.g1[0]) << x << ", " << y;
                ++found;
            }
    // Fails if the search met fewer than three such corners, since the loop would then have
    // checked too little.
    EXPECT_EQ(3, found);
}

TEST(NoiseGradientTest, TheFieldRepeatsEvery256CellsAndNegativeCoordinatesWrap)
{
    // -0.25 lies in cell 255 at 0.75, as 255.75 does; p + 256 lies in the same cell at the same fraction.
    const float points[][3] = {{-0.25f, 3.5f, 7.125f}, {0.375f, -1.625f, 2.75f}, {12.5f, 100.25f, -30.75f}};
    // The coordinates are multiples of 1/8, so adding 256 is exact in a float and the slopes can
    // be compared without a tolerance.
    for (int d = 0; d < 3; ++d)
        for (const auto& p : points)
        {
            const NoiseSlopes4 a = kGradients[d](Point(p[0], p[1], p[2]), Lane4Splat(1.0f));
            const NoiseSlopes4 b = kGradients[d](Point(p[0] + 256.0f, p[1] + 256.0f, p[2] + 256.0f), Lane4Splat(1.0f));
            EXPECT_EQ(a.g0[0], b.g0[0]) << "dimension " << d + 1 << " at " << p[0];
            EXPECT_EQ(a.g1[0], b.g1[0]) << "dimension " << d + 1 << " at " << p[0];
        }
    const NoiseSlopes4 wrapped = NoiseGradient1D(Point(-0.25f, 0, 0), Lane4Splat(1.0f));
    const NoiseSlopes4 last = NoiseGradient1D(Point(255.75f, 0, 0), Lane4Splat(1.0f));
    EXPECT_EQ(last.g0[0], wrapped.g0[0]);
}

TEST(NoiseGradientTest, TheSlopesAreTheDerivativesOfTheBlendedNoise)
{
    const float f = 1.3f;
    const double h = 1e-4;
    uint32_t state = 99u;
    auto next = [&state]() {
        // The shift leaves 24 bits, which a float holds exactly; dividing by 2^24 and scaling
        // gives values from -20 up to, but not including, 20.
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 40.0f;
    };
    for (int d = 0; d < 3; ++d)
        for (int sample = 0; sample < 40; ++sample)
        {
            const float c[3] = {next(), next(), next()};
            const NoiseSlopes4 s = kGradients[d](Point(c[0], c[1], c[2]), Lane4Splat(f));
            // The functions return two slopes at most, so in 3D the z axis has no counterpart to
            // compare.
            for (int axis = 0; axis < (d == 0 ? 1 : 2); ++axis)
            {
                double plus[3], minus[3];
                for (int k = 0; k < 3; ++k)
                    plus[k] = minus[k] = double(c[k]) * f;
                // The step is h in the caller's coordinates and so h * f in noise space. Dividing
                // by 2h below then leaves the factor f in the slope, as the tested functions do.
                plus[axis] += h * f;
                minus[axis] -= h * f;
                const double slope = (NoiseValue(d + 1, plus) - NoiseValue(d + 1, minus)) / (2.0 * h);
                const float got = axis == 0 ? s.g0[0] : s.g1[0];
                EXPECT_NEAR(kSlopeScale[d] * slope, got, 2e-3) << "dimension " << d + 1 << " axis " << axis;
            }
        }
}

TEST(NoiseGradientTest, OctavesWeighTheirAmplitudesOverTheirSum)
{
    // Each lane has its own point, so a mix-up between lanes would show.
    const NoisePoint4 p = {{Lane4f{0.3f, -7.1f, 12.6f, 100.2f}, Lane4f{4.4f, 0.9f, -3.3f, 8.8f},
                            Lane4f{-2.5f, 6.1f, 0.7f, -9.9f}}};
    const Lane4f f = Lane4Splat(0.7f);
    typedef NoiseSlopes4 (*Fractal)(const NoisePoint4&, Lane4f, int32_t, Lane4f, Lane4f);
    const Fractal fractals[3] = {FractalNoiseGradient1D, FractalNoiseGradient2D, FractalNoiseGradient3D};
    for (int d = 0; d < 3; ++d)
    {
        const NoiseSlopes4 o1 = kGradients[d](p, f), o2 = kGradients[d](p, f * Lane4Splat(2.0f)),
                           o3 = kGradients[d](p, f * Lane4Splat(4.0f));
        // Three octaves at frequencies f, 2f and 4f with weights 1, 0.5 and 0.25.
        const NoiseSlopes4 sum = fractals[d](p, f, 3, Lane4Splat(2.0f), Lane4Splat(0.5f));
        // With a multiplier of 0 the later octaves weigh nothing and the divisor stays 1, so four
        // octaves equal the first alone.
        const NoiseSlopes4 silent = fractals[d](p, f, 4, Lane4Splat(2.0f), Lane4Splat(0.0f));
        const NoiseSlopes4 single = fractals[d](p, f, 1, Lane4Splat(2.0f), Lane4Splat(0.5f));
        for (int lane = 0; lane < 4; ++lane)
        {
            // The divisor is 1 + 0.5 + 0.25 = 1.75. The additions keep this order because floats
            // are compared exactly and another grouping could round differently.
            const float g0 = ((o1.g0[lane] + 0.5f * o2.g0[lane]) + 0.25f * o3.g0[lane]) / 1.75f;
            const float g1 = ((o1.g1[lane] + 0.5f * o2.g1[lane]) + 0.25f * o3.g1[lane]) / 1.75f;
            EXPECT_EQ(g0, sum.g0[lane]) << d;
            EXPECT_EQ(g1, sum.g1[lane]) << d;
            EXPECT_EQ(o1.g0[lane], silent.g0[lane]) << d;
            EXPECT_EQ(o1.g1[lane], single.g1[lane]) << d;
        }
    }
}
