#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/Math/LaneWidths.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

namespace
{
constexpr float kPi = 3.1415927f;
// Squared lengths at or below this give no direction.
constexpr float kTinySquare = 1e-30f;
constexpr float kTinySpeed = 1e-15f;

// The loops' helpers are forced inline: a call would pass the lanes through memory.
#define LANES_INLINE __attribute__((always_inline)) static

// N lanes of floats and of their words, with the operations the loops use; every lane gets the
// same IEEE operations as the scalar form, whatever the width.
template <int N> struct Lanes
{
    typedef typename LaneTypes<N>::F F;
    typedef typename LaneTypes<N>::U U;
    typedef typename LaneTypes<N>::I I;

    LANES_INLINE F Splat(float s)
    {
        F v;
        for (int lane = 0; lane < N; ++lane)
            v[lane] = s;
        return v;
    }
    LANES_INLINE F Zero() { return Splat(0.0f); }
    LANES_INLINE F Load(const float* p)
    {
        F v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    LANES_INLINE U Load(const uint32_t* p)
    {
        U v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    LANES_INLINE void Store(float* p, F v) { std::memcpy(p, &v, sizeof(v)); }
    // mask ? a : b per lane; mask lanes are all ones or zeros, as the comparisons give. A blend
    // where eight or more lanes have them; four-wide, and, and-not and or.
    LANES_INLINE F Select(I mask, F a, F b)
    {
        if constexpr (N >= 8)
            return mask ? a : b;
        else
            return (F)(((U)a & (U)mask) | ((U)b & ~(U)mask));
    }
    // a < b ? a : b and a > b ? a : b per lane, which minps and maxps are exactly, NaN and zeros alike.
    LANES_INLINE F Min(F a, F b) { return a < b ? a : b; }
    // mask |= a > b and mask |= a >= b, the or taken on the unsigned words: sixteen lanes of a
    // signed or of comparisons the compiler took lane by lane.
    LANES_INLINE void OrGreater(I& mask, F a, F b) { mask = (I)((U)mask | (U)(a > b)); }
    LANES_INLINE void OrGreaterOrEqual(I& mask, F a, F b) { mask = (I)((U)mask | (U)(a >= b)); }
    LANES_INLINE F Max(F a, F b) { return a > b ? a : b; }
    LANES_INLINE F Abs(F a) { return (F)((U)a & 0x7FFFFFFFu); }
    // LanesReciprocalSqrt's bits, its scale added to the estimate's exponent where it multiplies: the
    // estimate lies in [0.49, 0.995] and the scale in [2^-64, 2^64], so the product is normal and exact
    // either way, and an integer add takes the place of one of the eleven products (all 2^32 inputs agree).
    LANES_INLINE F ReciprocalSqrt(F a)
    {
        const U bits = (U)a;
        const F mantissa = (F)(((bits & 0xFFFFFFu) ^ 0x800000u) + 0x3F800000u);
        const U exponent = (U)(63 - (((I)((bits >> 23) & 0xFFu) - 1) >> 1)) << 23;
        F r = 1.5371656f + mantissa * (-0.71163493f + mantissa * (0.18317262f + mantissa * -0.017561693f));
        r = (F)((U)r + exponent);
        const F halfA = a * 0.5f;
        const float threeHalves = 1.5f;
        r = r * (threeHalves - halfA * r * r);
        r = r * (threeHalves - halfA * r * r);
        return r;
    }
    LANES_INLINE F RandomFromSeed(U seeds, uint32_t offset) { return RandomFromSeedLanes<F, U, I>(seeds, offset); }
    LANES_INLINE F RandomUnit(U words) { return RandomUnitFromWordLanes<F, U, I>(words); }
    // The four-lane quarters of the lanes (as many as there are), and back: shuffles keep them in
    // registers, where a quarter stored and a whole loaded would wait on the stores.
    static constexpr int kQuarters = N / 4;
    template <class Q, class W> LANES_INLINE Q Quarter(W v, int quarter)
    {
        if constexpr (N == 4)
            return v;
        else if constexpr (N == 8)
            return quarter == 0 ? __builtin_shufflevector(v, v, 0, 1, 2, 3) : __builtin_shufflevector(v, v, 4, 5, 6, 7);
        else
        {
            switch (quarter)
            {
            case 0:
                return __builtin_shufflevector(v, v, 0, 1, 2, 3);
            case 1:
                return __builtin_shufflevector(v, v, 4, 5, 6, 7);
            case 2:
                return __builtin_shufflevector(v, v, 8, 9, 10, 11);
            default:
                return __builtin_shufflevector(v, v, 12, 13, 14, 15);
            }
        }
    }
    LANES_INLINE F Whole(const Lane4f* quarters)
    {
        if constexpr (N == 4)
            return quarters[0];
        else if constexpr (N == 8)
            return __builtin_shufflevector(quarters[0], quarters[1], 0, 1, 2, 3, 4, 5, 6, 7);
        else
        {
            const Lane8f low = __builtin_shufflevector(quarters[0], quarters[1], 0, 1, 2, 3, 4, 5, 6, 7);
            const Lane8f high = __builtin_shufflevector(quarters[2], quarters[3], 0, 1, 2, 3, 4, 5, 6, 7);
            return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }
    }
    LANES_INLINE bool AllLanes(I mask)
    {
        Lane4i all = Quarter<Lane4i>(mask, 0);
        for (int quarter = 1; quarter < kQuarters; ++quarter)
            all &= Quarter<Lane4i>(mask, quarter);
#if defined(__SSE2__)
        return _mm_movemask_ps(_mm_castsi128_ps((__m128i)all)) == 15;
#else
        return (all[0] & all[1] & all[2] & all[3]) != 0;
#endif
    }
    // A curve of the general forms, four lanes at a time.
    LANES_INLINE F Curve(const MinMaxCurve& curve, F t, F random)
    {
        Lane4f quarters[kQuarters];
        for (int quarter = 0; quarter < kQuarters; ++quarter)
            quarters[quarter] =
                curve.EvaluateWithRandom4(Quarter<Lane4f>(t, quarter), Quarter<Lane4f>(random, quarter));
        return Whole(quarters);
    }
    // The steps of the particles from offset on; a stride of 0 repeats the four given.
    LANES_INLINE F StepsAt(const float* steps, size_t stepStride, size_t offset)
    {
        if (stepStride != 0)
            return Load(steps + offset);
        const Lane4f shared[4] = {Lane4Load(steps), Lane4Load(steps), Lane4Load(steps), Lane4Load(steps)};
        return Whole(shared);
    }
};

template <class F> struct Vec
{
    // Lane by lane: a copy of the whole struct goes through the integer registers in pieces, whose
    // narrow stores a wide load of the copy then waits on.
    __attribute__((always_inline)) void Set(const Vec& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
    }
    F x, y, z;
};

// The 3x3 part of a matrix, one splat per element.
template <int N> struct Lanes3x3
{
    typedef typename Lanes<N>::F F;
    explicit Lanes3x3(const Matrix4x4f& m)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                e[r][c] = Lanes<N>::Splat(m.Get(r, c));
        for (int r = 0; r < 3; ++r)
            t[r] = Lanes<N>::Splat(m.Get(r, 3));
    }
    __attribute__((always_inline)) Vec<F> Rotate(const Vec<F>& v) const
    {
        return Vec<F>{e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                      e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
    }
    __attribute__((always_inline)) Vec<F> Point(const Vec<F>& v) const
    {
        const Vec<F> r = Rotate(v);
        return Vec<F>{r.x + t[0], r.y + t[1], r.z + t[2]};
    }
    F e[3][3];
    F t[3];
};

template <int N> struct LaneMath
{
    typedef Lanes<N> L;
    typedef typename L::F F;
    typedef typename L::U U;
    typedef typename L::I I;

    // sqrt through the refined reciprocal square root; 0 for 0.
    LANES_INLINE F Sqrt(F q) { return L::Select(q > L::Zero(), q * L::ReciprocalSqrt(q), L::Zero()); }

    // v / |v| where |v|^2 > 1e-30, else 0.
    LANES_INLINE Vec<F> Normalize(const Vec<F>& v)
    {
        const F q = v.x * v.x + v.y * v.y + v.z * v.z;
        const I some = q > L::Splat(kTinySquare);
        const F s = L::Select(some, L::ReciprocalSqrt(L::Select(some, q, L::Splat(1.0f))), L::Zero());
        return Vec<F>{v.x * s, v.y * s, v.z * s};
    }

    // The first three outputs of the generator seeded from seed + 0x49CA3FC1, one per force axis; only
    // the axes that draw convert theirs.
    LANES_INLINE void ForceRandoms(U seeds, const bool draws[3], F out[3])
    {
        const U x = seeds + 0x49CA3FC1u;
        const U y = x * 0x6C078965u + 1u;
        const U z = y * 0x6C078965u + 1u;
        const U w = z * 0x6C078965u + 1u;
        const U ax = x ^ (x << 11), ay = y ^ (y << 11), az = z ^ (z << 11);
        const U o1 = w ^ (w >> 19) ^ ax ^ (ax >> 8);
        const U o2 = o1 ^ (o1 >> 19) ^ ay ^ (ay >> 8);
        const U o3 = o2 ^ (o2 >> 19) ^ az ^ (az >> 8);
        const U words[3] = {o1, o2, o3};
        for (int axis = 0; axis < 3; ++axis)
            if (draws[axis])
                out[axis] = L::RandomUnit(words[axis]);
    }

    // S(fold(n)) of an angle in turns.
    LANES_INLINE F TurnPolynomial(F n)
    {
        const U sign = (U)n & 0x80000000u;
        const F big = (F)(0x4B000000u | sign);
        const F rounded = (n + big) - big;
        const F f = L::Splat(0.25f) - L::Abs(n - rounded);
        const F b = f * f;
        return f * ((L::Splat(6.283185f) - L::Splat(41.34166f) * b) +
                    b * b * (L::Splat(81.60182f) - L::Splat(76.56862f) * b) + b * b * b * b * L::Splat(39.657032f));
    }

    LANES_INLINE void SinCos(F angle, F& s, F& c)
    {
        const F n = angle * L::Splat(0.15915494f);
        c = TurnPolynomial(n);
        s = TurnPolynomial(n - L::Splat(0.25f));
    }
};

__attribute__((always_inline)) inline bool Draws(const MinMaxCurve& curve)
{
    return curve.GetMode() == kMinMaxCurveTwoScalars || curve.GetMode() == kMinMaxCurveTwoCurves;
}

bool IsCurve(const MinMaxCurve& curve)
{
    return curve.GetMode() == kMinMaxCurveCurve || curve.GetMode() == kMinMaxCurveTwoCurves;
}

// Whether any setting of the field evaluates a curve, which is a call.
bool UsesCurves(const ForceFieldData& d)
{
    for (const MinMaxCurve* c : {&d.forceX, &d.forceY, &d.forceZ, &d.gravityStrength, &d.orbitSpeed, &d.orbitBlend,
                                 &d.flowSpeed, &d.flowBlend, &d.drag})
        if (IsCurve(*c))
            return true;
    return false;
}

// A setting read once per call: the loops then branch on a local mode instead of reloading the
// curve after every call that might have written it, and the constant forms are splats already.
// Without kCurves the setting is one of the two constant forms, and no call is compiled.
template <int N, bool kCurves> struct LaneSetting
{
    typedef Lanes<N> L;
    typedef typename L::F F;
    explicit LaneSetting(const MinMaxCurve& c)
        : curve(&c), mode(c.GetMode()), draws(Draws(c)), low(L::Splat(c.GetMinScalar())), high(L::Splat(c.GetScalar())),
          range(L::Splat(c.GetScalar() - c.GetMinScalar()))
    {
    }
    // The curve at t with the given draw.
    __attribute__((always_inline)) F With(F t, F random) const
    {
        if (mode == kMinMaxCurveScalar)
            return high;
        if constexpr (kCurves)
        {
            if (mode != kMinMaxCurveTwoScalars)
                return L::Curve(*curve, t, random);
        }
        return low + random * range;
    }
    // The curve at t; the seed's draw is made only by the forms that pick between two values.
    __attribute__((always_inline)) F At(F t, typename L::U seeds, uint32_t offset) const
    {
        return With(t, draws ? L::RandomFromSeed(seeds, offset) : L::Zero());
    }

    const MinMaxCurve* curve;
    uint16_t mode;
    bool draws;
    F low, high, range;
};

bool SphereOverlapsAABB(const Vector3f& centre, float radius, const AABB& box)
{
    float q = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float e = std::max(std::fabs(centre[axis] - box.center[axis]) - box.extent[axis], 0.0f);
        q += e * e;
    }
    return radius * radius > q;
}

typedef Lanes<4> L4;
typedef Vec<Lane4f> Vec4;

void ApplyDirectionalWind(ParticleStorage& p, size_t from, size_t to, const Vector3f& direction, const float* steps,
                          size_t stepStride, float strength)
{
    const Lane4f dx = Lane4Splat(direction.x), dy = Lane4Splat(direction.y), dz = Lane4Splat(direction.z);
    for (size_t i = from; i < to; i += 4)
    {
        const Lane4f scale = L4::StepsAt(steps, stepStride, i - from) * Lane4Splat(strength);
        Lane4Store(&p.velocity[0][i], Lane4Load(&p.velocity[0][i]) + dx * scale);
        Lane4Store(&p.velocity[1][i], Lane4Load(&p.velocity[1][i]) + dy * scale);
        Lane4Store(&p.velocity[2][i], Lane4Load(&p.velocity[2][i]) + dz * scale);
    }
}

void ApplySphericalWind(ParticleStorage& p, size_t from, size_t to, const Vector3f& centre, const float* steps,
                        size_t stepStride, float strength, float radius)
{
    const Lane4f cx = Lane4Splat(centre.x), cy = Lane4Splat(centre.y), cz = Lane4Splat(centre.z);
    const Lane4f invRadius = Lane4Splat(1.0f / radius);
    for (size_t i = from; i < to; i += 4)
    {
        const Lane4f scale = L4::StepsAt(steps, stepStride, i - from) * Lane4Splat(strength);
        const Vec4 d{Lane4Load(&p.position[0][i]) - cx, Lane4Load(&p.position[1][i]) - cy,
                     Lane4Load(&p.position[2][i]) - cz};
        const Lane4f q = d.x * d.x + d.y * d.y + d.z * d.z;
        const Lane4f u = L4::Min(L4::Max(LaneMath<4>::Sqrt(q) * invRadius, L4::Zero()), Lane4Splat(1.0f));
        const Lane4f f = scale * (Lane4Splat(1.0f) - u * u);
        const Vec4 n = LaneMath<4>::Normalize(d);
        Lane4Store(&p.velocity[0][i], Lane4Load(&p.velocity[0][i]) + n.x * f);
        Lane4Store(&p.velocity[1][i], Lane4Load(&p.velocity[1][i]) + n.y * f);
        Lane4Store(&p.velocity[2][i], Lane4Load(&p.velocity[2][i]) + n.z * f);
    }
}

// The parts of the force-field loop at one width of lanes.
template <int N> struct FieldLanes
{
    typedef Lanes<N> L;
    typedef typename L::F F;
    typedef typename L::U U;
    typedef typename L::I I;
    typedef Vec<F> V;

    // The square of the shape distance K of a tilted local position (K itself for the box, which has no
    // root), and the shape's own outside test.
    template <int kShape> LANES_INLINE F ShapeSquare(const V& q, float cylinderLength, I& outside)
    {
        if (kShape == kForceFieldBox)
            return L::Max(L::Max(L::Abs(q.x), L::Abs(q.y)), L::Abs(q.z));
        if (kShape == kForceFieldCylinder)
        {
            L::OrGreaterOrEqual(outside, L::Abs(q.y), L::Splat(cylinderLength * 0.5f));
            return q.x * q.x + q.z * q.z;
        }
        if (kShape == kForceFieldHemisphere)
            L::OrGreater(outside, L::Zero(), q.y);
        return q.x * q.x + q.y * q.y + q.z * q.z;
    }

    // The reciprocal square roots of n groups in a loop of their own: each is a long chain of dependent
    // steps, and only a short loop lets the processor run several groups' chains at once.
    LANES_INLINE void ReciprocalSqrts(const F* squares, F* roots, size_t n)
    {
        for (size_t g = 0; g < n; ++g)
            roots[g] = L::ReciprocalSqrt(squares[g]);
    }

    // A direction waiting for its length: the vector, and its squared length where long enough, else 1.
    struct PendingDirection
    {
        V v;
        I some;
    };

    LANES_INLINE F PendSquare(const V& v, PendingDirection& pending)
    {
        const F q = v.x * v.x + v.y * v.y + v.z * v.z;
        pending.v.Set(v);
        pending.some = q > L::Splat(kTinySquare);
        return L::Select(pending.some, q, L::Splat(1.0f));
    }

    // Normalize's result from the root of PendSquare's square.
    LANES_INLINE V Finish(const PendingDirection& pending, F root)
    {
        const F s = L::Select(pending.some, root, L::Zero());
        return V{pending.v.x * s, pending.v.y * s, pending.v.z * s};
    }

    // What the effects of a field need of one group: where it sits in the field.
    struct GroupFrame
    {
        V q;
        F k, t;
        I outside;
        U seeds;
        size_t first;
    };

    // The rows of a group's tilt R, kept only for tilted fields.
    struct GroupTilt
    {
        F c1, s1, c2, s2;
    };

    // R transposed, back from the tilted frame. Untilted, its products with 1 drop out and those
    // with 0 stay: 0 * x is -0 or NaN for some x.
    LANES_INLINE V Untilt(bool tilted, const GroupTilt& r, const V& v)
    {
        if (!tilted)
            return V{(v.x + L::Zero() * v.y) + L::Zero() * v.z, (L::Splat(-0.0f) * v.x + v.y) + L::Zero() * v.z,
                     L::Splat(-0.0f) * v.y + v.z};
        return V{r.c2 * v.x + r.c1 * r.s2 * v.y + r.s1 * r.s2 * v.z,
                 -r.s2 * v.x + r.c1 * r.c2 * v.y + r.s1 * r.c2 * v.z, -r.s1 * v.y + r.c1 * v.z};
    }

    // The rows of three columns added up in Rotate's order, and a vector times one factor.
    LANES_INLINE V Sum(const V* c)
    {
        return V{(c[0].x + c[1].x) + c[2].x, (c[0].y + c[1].y) + c[2].y, (c[0].z + c[1].z) + c[2].z};
    }
    LANES_INLINE V Scaled(F a, const V& v) { return V{a * v.x, a * v.y, a * v.z}; }

    // The data of three arrays, taken once: a float stored could be a dynamic_array's pointer as far as the
    // compiler knows, which would then reload the pointers after every store.
    struct Arrays3
    {
        explicit Arrays3(ParticleFloatArray* a) : data{a[0].data(), a[1].data(), a[2].data()} {}
        float* data[3];
    };

    LANES_INLINE V Load3(const Arrays3& a, size_t i)
    {
        return V{L::Load(a.data[0] + i), L::Load(a.data[1] + i), L::Load(a.data[2] + i)};
    }

    // v blended toward speed s along a direction.
    LANES_INLINE V Toward(const V& v, F blend, F s, const V& dir)
    {
        return V{v.x + blend * (s * dir.x - v.x), v.y + blend * (s * dir.y - v.y), v.z + blend * (s * dir.z - v.z)};
    }

    // The new velocity of the lanes inside, the old one of those outside, which the effects leave
    // alone: adding their zero effect would turn a -0 into +0, and a group's lanes go together.
    LANES_INLINE void StoreInside(const Arrays3& a, size_t i, I outside, const V& old, const V& v)
    {
        L::Store(a.data[0] + i, L::Select(outside, old.x, v.x));
        L::Store(a.data[1] + i, L::Select(outside, old.y, v.y));
        L::Store(a.data[2] + i, L::Select(outside, old.z, v.z));
    }

    // The particles from 'from' up to 'to' in groups of N; a loop without curves has no calls, around
    // which the lanes would go through memory.
    template <int kShape>
    LANES_INLINE void Run(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                          const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps, size_t stepStride,
                          float multiplier)
    {
        if (UsesCurves(d))
            Apply<kShape, true>(p, from, to, simToField, fieldToSim, d, steps, stepStride, multiplier);
        else
            Apply<kShape, false>(p, from, to, simToField, fieldToSim, d, steps, stepStride, multiplier);
    }

    template <int kShape, bool kCurves>
    LANES_INLINE void Apply(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                            const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps,
                            size_t stepStride, float multiplier)
    {
        typedef LaneMath<N> M;
        const float span = d.rangeEnd - d.rangeStart;
        // A range of one distance would divide by zero: its particles sit at the end, t = 1.
        const bool pointRange = span == 0.0f;
        const F invEnd = L::Splat(1.0f / d.rangeEnd);
        const F rangeScale = L::Splat(pointRange ? 0.0f : d.rangeEnd / span);
        const F startRatio = L::Splat(d.rangeStart / d.rangeEnd);
        const F rangeStart = L::Splat(d.rangeStart), rangeEnd = L::Splat(d.rangeEnd);
        const F reverseDistance = L::Splat(d.rangeStart + span * d.gravityReverseFraction);
        const float flowScale = 0.5f / d.rangeEnd;
        const float tiltX = d.randomTilt.x * 6.2831855f, tiltY = d.randomTilt.y * 6.2831855f;
        const bool tilted = tiltX > 0.000001f || tiltY > 0.000001f;
        const F mult = L::Splat(multiplier);

        const bool forces =
            d.forceX.GetScalar() != 0.0f || d.forceY.GetScalar() != 0.0f || d.forceZ.GetScalar() != 0.0f;
        typedef LaneSetting<N, kCurves> Setting;
        const Setting force[3] = {Setting(d.forceX), Setting(d.forceY), Setting(d.forceZ)};
        const bool forceDraw[3] = {force[0].draws, force[1].draws, force[2].draws};
        const bool forceDraws = forceDraw[0] || forceDraw[1] || forceDraw[2];
        const Setting gravityStrength(d.gravityStrength), orbitSpeed(d.orbitSpeed), orbitBlend(d.orbitBlend);
        const Setting flowSpeed(d.flowSpeed), flowBlend(d.flowBlend), dragAmount(d.drag);
        const bool gravity = d.gravityStrength.GetScalar() != 0.0f;
        const bool orbit = d.orbitSpeed.GetScalar() != 0.0f && d.orbitBlend.GetScalar() != 0.0f;
        const bool flow = !d.flowVoxels.empty() && d.flowBlend.GetScalar() > 0.0f;
        const bool drag = d.drag.GetScalar() != 0.0f;
        const bool sizeDrag = d.dragScalesWithSize;
        const bool speedDrag = d.dragScalesWithSpeed;
        const bool size3D = p.uses3DSize != 0;
        const Arrays3 sizes(p.usesCurrentSize ? p.currentSize : p.startSize);
        const Arrays3 position(p.position), velocity(p.velocity), animatedVelocity(p.animatedVelocity);
        const uint32_t* const randomSeed = p.randomSeed.data();
        const Lanes3x3<N> toField(simToField), toSim(fieldToSim);
        // dt * multiplier, the same for every group when all particles share the four steps.
        const F sharedStep = L::StepsAt(steps, 0, 0) * mult;
        // The products that only constant settings and shared steps make, once per call. A force axis of
        // one value gives the same column of the turned force for every group, and three of them the
        // same push; -1 * the gravity, not its negation, keeps a NaN's sign as sign * amount does.
        const bool sharedSteps = stepStride == 0;
        bool forceVaries[3];
        V forceColumn[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            forceVaries[axis] = force[axis].mode != kMinMaxCurveScalar;
            forceColumn[axis] = V{toSim.e[0][axis] * force[axis].high, toSim.e[1][axis] * force[axis].high,
                                  toSim.e[2][axis] * force[axis].high};
        }
        const bool steadyPush = sharedSteps && !forceVaries[0] && !forceVaries[1] && !forceVaries[2];
        const V push = Scaled(sharedStep, Sum(forceColumn));
        const bool steadyGravity = gravityStrength.mode == kMinMaxCurveScalar;
        const F steadyAmount = -(gravityStrength.high * mult);
        const F steadyReversed = L::Splat(-1.0f) * steadyAmount;
        const bool steadyDrag = sharedSteps && !speedDrag && dragAmount.mode == kMinMaxCurveScalar;
        const F steadyDragProduct = sharedStep * dragAmount.high;

        // A block of groups goes through one effect after another, the frames of its groups kept between
        // them: one group's whole chain of estimates is longer than the processor looks ahead, so the
        // groups of a short loop per effect overlap where one long loop would wait on each in turn.
        // The roots, the longest chains, go through a loop of their own between the halves of a step.
        constexpr size_t kGroups = 16;
        constexpr size_t kBlock = kGroups * N;
        GroupFrame frames[kGroups];
        GroupTilt tilts[kGroups];
        size_t liveGroups[kGroups];
        F squares[kGroups], roots[kGroups];
        PendingDirection pending[kGroups];
        for (size_t block = from; block < to; block += kBlock)
        {
            const size_t blockEnd = std::min(to, block + kBlock);
            size_t groups = 0;
            for (size_t i = block; i < blockEnd; i += N, ++groups)
            {
                GroupFrame& g = frames[groups];
                g.first = i;
                g.seeds = L::Load(randomSeed + i);
                const V local = toField.Point(Load3(position, i));
                // Rows of the tilt R; the identity without tilt.
                g.q.Set(local);
                if (tilted)
                {
                    GroupTilt& r = tilts[groups];
                    M::SinCos((L::RandomFromSeed(g.seeds, 0xEEF627ABu) - L::Splat(0.5f)) * L::Splat(tiltX), r.s1, r.c1);
                    M::SinCos((L::RandomFromSeed(g.seeds, 0x89375938u) - L::Splat(0.5f)) * L::Splat(tiltY), r.s2, r.c2);
                    g.q.Set(V{r.c2 * local.x - r.s2 * local.y,
                              r.c1 * r.s2 * local.x + r.c1 * r.c2 * local.y - r.s1 * local.z,
                              r.s1 * r.s2 * local.x + r.s1 * r.c2 * local.y + r.c1 * local.z});
                }
                g.outside = I{};
                squares[groups] = ShapeSquare<kShape>(g.q, d.cylinderLength, g.outside);
            }
            if (kShape != kForceFieldBox)
                ReciprocalSqrts(squares, roots, groups);
            size_t live = 0;
            for (size_t n = 0; n < groups; ++n)
            {
                GroupFrame& g = frames[n];
                // sqrt through the refined reciprocal square root; 0 for 0.
                const F q = squares[n];
                g.k = kShape == kForceFieldBox ? q : L::Select(q > L::Zero(), q * roots[n], L::Zero());
                L::OrGreater(g.outside, g.k, rangeEnd);
                L::OrGreater(g.outside, rangeStart, g.k);
                if (L::AllLanes(g.outside))
                    continue;
                // Only curves read t.
                g.t = !kCurves || pointRange
                          ? L::Splat(1.0f)
                          : L::Max((L::Min(g.k, rangeEnd) * invEnd - startRatio) * rangeScale, L::Zero());
                liveGroups[live++] = n;
            }
            // v + dt * multiplier * the group's force, turned into the simulation space.
            const auto forced = [&](const GroupFrame& g, const V& v) __attribute__((always_inline)) {
                if (steadyPush)
                    return V{v.x + push.x, v.y + push.y, v.z + push.z};
                F r[3] = {L::Zero(), L::Zero(), L::Zero()};
                if (forceDraws)
                    M::ForceRandoms(g.seeds, forceDraw, r);
                // toSim.Rotate of the force, column by column.
                V columns[3];
                for (int axis = 0; axis < 3; ++axis)
                {
                    if (!forceVaries[axis])
                    {
                        columns[axis].Set(forceColumn[axis]);
                        continue;
                    }
                    const F f = force[axis].With(g.t, r[axis]);
                    columns[axis].Set(V{toSim.e[0][axis] * f, toSim.e[1][axis] * f, toSim.e[2][axis] * f});
                }
                const F a = sharedSteps ? sharedStep : L::StepsAt(steps, stepStride, g.first - from) * mult;
                const V aw = Scaled(a, Sum(columns));
                return V{v.x + aw.x, v.y + aw.y, v.z + aw.z};
            };
            // With gravity the forces join its step: the velocity is stored once.
            if (forces && !gravity)
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const V v = Load3(velocity, g.first);
                    StoreInside(velocity, g.first, g.outside, v, forced(g, v));
                }
            if (gravity)
            {
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const V toward{g.q.x, kShape == kForceFieldCylinder ? L::Zero() : g.q.y, g.q.z};
                    squares[n] = PendSquare(toSim.Rotate(Untilt(tilted, tilts[liveGroups[n]], toward)), pending[n]);
                }
                ReciprocalSqrts(squares, roots, live);
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const size_t i = g.first;
                    const V dir = Finish(pending[n], roots[n]);
                    // (dir * sign) * amount as dir * (sign * amount): sign is 1 or -1, whose products are exact.
                    const F amount =
                        steadyGravity ? steadyAmount : -(gravityStrength.At(g.t, g.seeds, 0xF04DBBABu) * mult);
                    const F reversed = steadyGravity ? steadyReversed : L::Splat(-1.0f) * amount;
                    const F signedAmount = L::Select(g.k < reverseDistance, reversed, amount);
                    const V v = Load3(velocity, i);
                    const V u = forces ? forced(g, v) : v;
                    StoreInside(
                        velocity, i, g.outside, v,
                        V{u.x + dir.x * signedAmount, u.y + dir.y * signedAmount, u.z + dir.z * signedAmount});
                }
            }
            if (orbit)
            {
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    squares[n] = PendSquare(
                        toSim.Rotate(Untilt(tilted, tilts[liveGroups[n]], V{g.q.z, L::Zero(), -g.q.x})), pending[n]);
                }
                ReciprocalSqrts(squares, roots, live);
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const size_t i = g.first;
                    const F s = orbitSpeed.At(g.t, g.seeds, 0xBFB09356u) * mult;
                    const F blend = orbitBlend.At(g.t, g.seeds, 0xA12A3ABAu) * mult;
                    const V dir = Finish(pending[n], roots[n]);
                    const V v = Load3(velocity, i);
                    StoreInside(velocity, i, g.outside, v, Toward(v, blend, s, dir));
                }
            }
            if (flow)
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const size_t i = g.first;
                    const int32_t size[3] = {d.flowWidth, d.flowHeight, d.flowDepth};
                    const F coords[3] = {g.q.x, g.q.y, g.q.z};
                    int32_t index[N] = {};
                    int32_t stride = 1;
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        // Clamped in float first, so a far or broken position converts within range.
                        const F cell = (coords[axis] * L::Splat(flowScale) + L::Splat(0.5f)) *
                                       L::Splat(static_cast<float>(size[axis]));
                        const F bounded = L::Min(L::Max(cell, L::Zero()), L::Splat(static_cast<float>(size[axis] - 1)));
                        for (int lane = 0; lane < N; ++lane)
                            index[lane] += static_cast<int32_t>(bounded[lane]) * stride;
                        stride *= size[axis];
                    }
                    alignas(32) float wx[N], wy[N], wz[N];
                    for (int lane = 0; lane < N; ++lane)
                    {
                        const ColorRGBAf& voxel = d.flowVoxels[static_cast<size_t>(index[lane])];
                        wx[lane] = voxel.r;
                        wy[lane] = voxel.g;
                        wz[lane] = voxel.b;
                    }
                    const V w{L::Load(wx), L::Load(wy), L::Load(wz)};
                    const F s = flowSpeed.At(g.t, g.seeds, 0x06539BFFu);
                    const F blend = flowBlend.At(g.t, g.seeds, 0x011BBAF4u) * mult;
                    const V target = toSim.Rotate(w);
                    const V v = Load3(velocity, i);
                    StoreInside(velocity, i, g.outside, v, Toward(v, blend, s, target));
                }
            if (drag)
            {
                for (size_t n = 0; n < live; ++n)
                {
                    const size_t i = frames[liveGroups[n]].first;
                    const V v = Load3(velocity, i), animated = Load3(animatedVelocity, i);
                    const V total{v.x + animated.x, v.y + animated.y, v.z + animated.z};
                    squares[n] = total.x * total.x + total.y * total.y + total.z * total.z;
                }
                ReciprocalSqrts(squares, roots, live);
                for (size_t n = 0; n < live; ++n)
                {
                    const GroupFrame& g = frames[liveGroups[n]];
                    const size_t i = g.first;
                    const V v = Load3(velocity, i), animated = Load3(animatedVelocity, i);
                    const V total{v.x + animated.x, v.y + animated.y, v.z + animated.z};
                    const F q2 = squares[n];
                    const F inverse = L::Select(q2 > L::Zero(), roots[n], L::Zero());
                    const F speed = q2 * inverse;
                    // dt * mult * (q2 or 1) * drag * (area or 1): a factor of 1 is left out, which is exact.
                    F product = steadyDragProduct;
                    if (!steadyDrag)
                    {
                        product = sharedSteps ? sharedStep : L::StepsAt(steps, stepStride, i - from) * mult;
                        if (speedDrag)
                            product = product * q2;
                        product = product * dragAmount.At(g.t, g.seeds, 0x653AECF2u);
                    }
                    if (sizeDrag)
                    {
                        F size = L::Load(sizes.data[0] + i);
                        if (size3D)
                            size = L::Max(size, L::Max(L::Load(sizes.data[1] + i), L::Load(sizes.data[2] + i)));
                        const F half = size * L::Splat(0.5f);
                        product = product * (L::Splat(kPi) * half * half);
                    }
                    const F newSpeed = L::Max(speed - product, L::Zero());
                    const F scale = L::Select(speed > L::Splat(kTinySpeed), newSpeed * inverse, L::Zero());
                    StoreInside(
                        velocity, i, g.outside, v,
                        V{scale * total.x - animated.x, scale * total.y - animated.y, scale * total.z - animated.z});
                }
            }
        }
    }
};

template <int kShape>
void ApplyForceFieldFourWide(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                             const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps,
                             size_t stepStride, float multiplier)
{
    FieldLanes<4>::Run<kShape>(p, from, to, simToField, fieldToSim, d, steps, stepStride, multiplier);
}

#if defined(__x86_64__) || defined(__i386__)
// Whole groups of eight where the processor has AVX2: the same operations on twice the lanes.
template <int kShape>
__attribute__((target("avx2"))) void ApplyForceFieldEightWide(ParticleStorage& p, size_t from, size_t to,
                                                              const Matrix4x4f& simToField,
                                                              const Matrix4x4f& fieldToSim, const ForceFieldData& d,
                                                              const float* steps, size_t stepStride, float multiplier)
{
    FieldLanes<8>::Run<kShape>(p, from, to, simToField, fieldToSim, d, steps, stepStride, multiplier);
}

// Whole groups of sixteen where it has AVX-512: the same operations again.
template <int kShape>
__attribute__((target("avx512f,avx512dq,avx512bw,avx512vl"))) void
ApplyForceFieldSixteenWide(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                           const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps, size_t stepStride,
                           float multiplier)
{
    FieldLanes<16>::Run<kShape>(p, from, to, simToField, fieldToSim, d, steps, stepStride, multiplier);
}

bool HasEightWideLanes()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

bool HasSixteenWideLanes()
{
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return avx512;
}
#endif

template <int kShape>
void ApplyForceField(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                     const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps, size_t stepStride,
                     float multiplier)
{
    if (d.rangeEnd == 0.0f || multiplier == 0.0f)
        return;
    size_t wideEnd = from;
    // The steps of each narrower rest start where the wider groups' end, unless all particles share four.
    const auto stepsFrom = [&](size_t start) { return stepStride == 0 ? steps : steps + (start - from); };
#if defined(__x86_64__) || defined(__i386__)
    if (HasSixteenWideLanes())
    {
        wideEnd = from + (to - from) / 16 * 16;
        if (wideEnd != from)
            ApplyForceFieldSixteenWide<kShape>(p, from, wideEnd, simToField, fieldToSim, d, steps, stepStride,
                                               multiplier);
    }
    if (HasEightWideLanes())
    {
        const size_t start = wideEnd;
        wideEnd = start + (to - start) / 8 * 8;
        if (wideEnd != start)
            ApplyForceFieldEightWide<kShape>(p, start, wideEnd, simToField, fieldToSim, d, stepsFrom(start),
                                             stepStride, multiplier);
    }
#endif
    if (wideEnd < to)
        ApplyForceFieldFourWide<kShape>(p, wideEnd, to, simToField, fieldToSim, d, stepsFrom(wideEnd), stepStride,
                                        multiplier);
}

typedef void (*ForceFieldLoop)(ParticleStorage&, size_t, size_t, const Matrix4x4f&, const Matrix4x4f&,
                               const ForceFieldData&, const float*, size_t, float);
const ForceFieldLoop kForceFieldLoops[4] = {&ApplyForceField<kForceFieldSphere>,
                                            &ApplyForceField<kForceFieldHemisphere>,
                                            &ApplyForceField<kForceFieldCylinder>, &ApplyForceField<kForceFieldBox>};

float AxisLength(const Matrix4x4f& m, int column)
{
    const float x = m.Get(0, column), y = m.Get(1, column), z = m.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

void ExternalForcesModule::Update(const ParticleSystemUpdateData& data, ParticleStorage& particles, size_t from,
                                  size_t to, const float* steps, size_t stepStride) const
{
    const ParticleSystemState& state = *data.state;
    ExternalForcesFrame frame;
    frame.worldSpace = data.readOnlyState->moveWithTransform == kSimulationSpaceWorld;
    frame.localToWorld = state.localToWorld;
    frame.worldToLocal = state.worldToLocal;
    frame.boundsMin = state.boundsMin;
    frame.boundsMax = state.boundsMax;
    ApplySources(data.forceSources.data(), data.forceSources.size(), frame, multiplier, particles, from, to, steps,
                 stepStride);
}

void ExternalForcesModule::ApplySources(const ForceSourceEntry* sources, size_t count, const ExternalForcesFrame& frame,
                                        float multiplier, ParticleStorage& particles, size_t from, size_t to,
                                        const float* steps, size_t stepStride)
{
    if (!(multiplier > 0.0f) || from >= to)
        return;
    const Matrix4x4f& toWorld = frame.worldSpace ? Matrix4x4f::identity : frame.localToWorld;
    const Matrix4x4f& toSim = frame.worldSpace ? Matrix4x4f::identity : frame.worldToLocal;
    AABB bounds((frame.boundsMin + frame.boundsMax) * 0.5f, (frame.boundsMax - frame.boundsMin) * 0.5f);
    if (!frame.worldSpace)
    {
        AABB local = bounds;
        TransformAABB(local, frame.localToWorld, bounds);
    }
    for (size_t s = 0; s < count; ++s)
    {
        const ForceSourceEntry& entry = sources[s];
        const Vector3f origin = entry.matrix.GetPosition();
        if (entry.kind == kWindSourceShape)
        {
            const float strength = entry.windStrength * multiplier;
            if (entry.windMode == WindSource::kDirectional)
                ApplyDirectionalWind(particles, from, to, toSim.MultiplyVector3(entry.matrix.GetAxisZ()), steps,
                                     stepStride, strength);
            else if (entry.windMode == WindSource::kSpherical && SphereOverlapsAABB(origin, entry.windRadius, bounds))
                ApplySphericalWind(particles, from, to, toSim.MultiplyPoint3(origin), steps, stepStride, strength,
                                   entry.windRadius);
            continue;
        }
        if (entry.kind > kForceFieldBox || entry.data == nullptr)
            continue;
        Matrix4x4f simToField;
        // A matrix that cannot be inverted leaves zeros: every particle sits at the field's centre.
        InvertMatrix3x4(entry.matrix, simToField);
        MultiplyMatrices4x4(simToField, toWorld);
        Matrix4x4f fieldToSim = toSim;
        MultiplyMatrices4x4(fieldToSim, entry.matrix);
        const float scale =
            std::max(std::max(AxisLength(entry.matrix, 0), AxisLength(entry.matrix, 1)), AxisLength(entry.matrix, 2));
        if (SphereOverlapsAABB(origin, entry.data->rangeEnd * scale, bounds))
            kForceFieldLoops[entry.kind](particles, from, to, simToField, fieldToSim, *entry.data, steps, stepStride,
                                         multiplier);
    }
}
