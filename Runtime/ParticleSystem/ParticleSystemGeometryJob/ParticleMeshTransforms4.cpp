/*
 * Turns particle indices into mesh instance transforms, four or sixteen at a time, by running one
 * arithmetic path on vector lanes. Build reads size, rotation and position from the job's storage,
 * forms a quaternion, turns the three unit axes with it and carries them through scale, basis and
 * size before it places the translation. The exported functions differ in lane count and in how
 * they lay out the result, as structures or as rows of floats. The sixteen-lane ones exist on x86
 * alone and need HasMeshParticleTransforms16 to have returned true.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshTransforms4.h"
#include <cmath>
#include <cstring>
#include "Runtime/Math/LaneWidths.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// Every expression below is one of the one-particle build's, operands in its order: the quaternion
// products alone are most of a particle's arithmetic, and four or sixteen lanes take them at the cost of one.
namespace
{
// Forced inlining lets the helpers take on the instruction set of the function that calls them, so
// one template serves both the baseline and the AVX-512 builds.
#define VZ_LANES_INLINE inline __attribute__((always_inline))

// Added to the particle's seed with unsigned wraparound, so a given seed yields the same flips on
// every call.
const uint32_t kMeshFlipOffset = uint32_t(-296801343);

// Four lanes, or sixteen where the processor has AVX-512.
template <int N> struct TransformLanes
{
    typedef typename LaneTypes<N>::F F;
    typedef typename LaneTypes<N>::U U;

    struct Vec3
    {
        F x, y, z;
    };

    struct Quat
    {
        F x, y, z, w;
    };

    static VZ_LANES_INLINE F Splat(float s)
    {
        F v;
        for (int lane = 0; lane < N; ++lane)
            v[lane] = s;
        return v;
    }

    static VZ_LANES_INLINE F Load(const float* p)
    {
        F v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }

    // The vector casts keep the bits, so the mask clears each lane's sign: -0.25 becomes 0.25.
    static VZ_LANES_INLINE F Abs(F a) { return (F)((U)a & 0x7FFFFFFFu); }

    static VZ_LANES_INLINE Vec3 Splat3(const Vector3f& v) { return Vec3{Splat(v.x), Splat(v.y), Splat(v.z)}; }

    // The Hamilton product p * q: as a rotation it applies q first and then p. The order of the
    // terms is part of the result, since float sums depend on it.
    static VZ_LANES_INLINE Quat Multiply(const Quat& p, const Quat& q)
    {
        return Quat{p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z,
                    p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
    }

    // q * (v, 0) * conjugate(q).
    static VZ_LANES_INLINE Vec3 Rotate(const Quat& q, const Vec3& v)
    {
        // The conjugate equals the inverse only for a unit quaternion, so q must have length 1 or
        // the vector comes out scaled.
        const Quat r = Multiply(Multiply(q, Quat{v.x, v.y, v.z, Splat(0.0f)}), Quat{-q.x, -q.y, -q.z, q.w});
        return Vec3{r.x, r.y, r.z};
    }

    // ParticleSinCos's wave of a turn count.
    static VZ_LANES_INLINE F Wave(F turns)
    {
        // Floats near 12582912 (1.5 * 2^23) are spaced 1 apart, so adding and subtracting it
        // rounds turns to the nearest integer. The two steps must not be folded together, and
        // turns must stay well below 2^22 in magnitude.
        const F nearest = (turns + Splat(12582912.0f)) - Splat(12582912.0f);
        // The cosine of the turn count is the sine of q turns, with q in [-0.25, 0.25] where the
        // polynomial holds. For 0.7 turns, nearest is 1, q is 0.25 - 0.3 = -0.05, and the result
        // is about -0.309.
        const F q = Splat(0.25f) - Abs(turns - nearest);
        const F q2 = q * q;
        return q * (Splat(6.283185f) +
                    q2 * (Splat(-41.34166f) + q2 * (Splat(81.60182f) + q2 * (Splat(-76.56862f) + q2 * Splat(39.657032f)))));
    }

    static VZ_LANES_INLINE Quat AxisRotation(const Vec3& axis, F angle)
    {
        // Half the angle, converted from radians to turns; the sine is the cosine a quarter turn
        // earlier. An angle of pi gives 0.25 turns, so c is about 0 and s about 1. The axis must
        // be of unit length.
        const F turns = (angle * Splat(0.5f)) * Splat(0.15915494f);
        const F c = Wave(turns), s = Wave(turns - Splat(0.25f));
        return Quat{axis.x * s, axis.y * s, axis.z * s, c};
    }

    // column[0] * v.x + column[1] * v.y + column[2] * v.z.
    static VZ_LANES_INLINE Vec3 Apply(const Vec3 basis[3], const Vec3& v)
    {
        return Vec3{basis[0].x * v.x + basis[1].x * v.y + basis[2].x * v.z,
                    basis[0].y * v.x + basis[1].y * v.y + basis[2].y * v.z,
                    basis[0].z * v.x + basis[1].z * v.y + basis[2].z * v.z};
    }

    // Reads lane by lane because the indices follow draw order and need be neither adjacent nor
    // distinct.
    static VZ_LANES_INLINE F Gather(const float* values, const size_t index[N])
    {
        F v;
        for (int lane = 0; lane < N; ++lane)
            v[lane] = values[index[lane]];
        return v;
    }

    static VZ_LANES_INLINE void PutLanes(const Vec3& v, Vector3f MeshParticleTransform::*member,
                                         MeshParticleTransform out[N])
    {
        for (int lane = 0; lane < N; ++lane)
            out[lane].*member = Vector3f(v.x[lane], v.y[lane], v.z[lane]);
    }

    // The transforms in lanes: the columns x, y, z, t and the normal matrix.
    struct Transforms
    {
        Vec3 x, y, z, t, normal[3];
    };

    static VZ_LANES_INLINE void Build(const ParticleSystemGeometryJob& job, const size_t index[N], float roll,
                                      const Vector3f basis[3], const Vector3f& scale, Transforms& out);

    static VZ_LANES_INLINE void Put(const Transforms& lanes, MeshParticleTransform out[N])
    {
        PutLanes(lanes.x, &MeshParticleTransform::x, out);
        PutLanes(lanes.y, &MeshParticleTransform::y, out);
        PutLanes(lanes.z, &MeshParticleTransform::z, out);
        PutLanes(lanes.t, &MeshParticleTransform::t, out);
        // A pointer to member cannot name one element of the normal array, so PutLanes does not
        // serve here.
        for (int k = 0; k < 3; ++k)
            for (int lane = 0; lane < N; ++lane)
                out[lane].normal[k] = Vector3f(lanes.normal[k].x[lane], lanes.normal[k].y[lane], lanes.normal[k].z[lane]);
    }
};

// v / |v| for a long enough v, else the fallback.
Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    // The limit is on the squared length, so vectors up to about 1e-15 long take the fallback,
    // which avoids dividing by zero. A NaN fails the comparison and takes it too.
    const float squared = SqrMagnitude(v);
    return squared > 1e-30f ? v * (1.0f / std::sqrt(squared)) : fallback;
}

template <int N>
VZ_LANES_INLINE void TransformLanes<N>::Build(const ParticleSystemGeometryJob& job, const size_t index[N], float roll,
                                              const Vector3f basis[3], const Vector3f& scale, Transforms& out)
{
    const ParticleStorage& particles = *job.particles;
    const ParticleRendererFields& fields = job.settings.fields;
    // Size and flips lane by lane: the draws are integer steps, and a flip never below 0 never flips.
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    // Tested once per call, so no generator is seeded when no axis can flip.
    const bool flips = fields.flip.x > 0.0f || fields.flip.y > 0.0f || fields.flip.z > 0.0f;
    alignas(64) float size[3][N];
    for (int lane = 0; lane < N; ++lane)
    {
        const size_t i = index[lane];
        Vector3f s = particles.uses3DSize ? Vector3f(sizes[0][i], sizes[1][i], sizes[2][i])
                                          : Vector3f(sizes[0][i], sizes[0][i], sizes[0][i]);
        if (flips)
        {
            // One draw is consumed per axis, even where that axis cannot flip, so a change to one
            // axis's chance leaves the others' outcomes alone. With flip (0, 0.5, 0) and draws
            // 0.3, 0.4, 0.9, only y is negated.
            Rand draws = Rand::FromSeed(particles.randomSeed[i] + kMeshFlipOffset);
            for (int k = 0; k < 3; ++k)
                if (fields.flip[k] > draws.GetFloat())
                    s[k] = -s[k];
        }
        // A particle at the end of its life keeps its slot but gets zero columns, so its mesh
        // collapses to a single point.
        if (particles.agePercent[i] >= 100.0f)
            s = Vector3f(0, 0, 0);
        for (int k = 0; k < 3; ++k)
            size[k][lane] = s[k];
    }

    Quat rotation;
    const Vec3 axisX = Splat3(Vector3f(1, 0, 0)), axisY = Splat3(Vector3f(0, 1, 0)), axisZ = Splat3(Vector3f(0, 0, 1));
    if (particles.uses3DRotation)
    {
        // Only z takes the roll. It is subtracted before the negation below, so an aligned shape
        // ends up with roll minus the particle's z rotation.
        Vec3 angles{Gather(particles.rotation[0].data(), index), Gather(particles.rotation[1].data(), index),
                    Gather(particles.rotation[2].data(), index) - Splat(roll)};
        if (job.modules->shape.GetEnabled() && job.modules->shape.alignToDirection)
            angles = Vec3{-angles.x, -angles.y, -angles.z};
        // Read right to left: z turns first, then x, then y. Swapping factors changes the
        // orientation.
        rotation = Multiply(Multiply(AxisRotation(axisY, angles.y), AxisRotation(axisX, angles.x)),
                            AxisRotation(axisZ, angles.z));
    }
    else
    {
        // Without 3D rotation the particle's single angle, held in the z array, spins it about y
        // or its own axis, after the roll about z has been applied.
        Vec3 axis = axisY;
        if (particles.usesAxisOfRotation)
        {
            alignas(64) float turned[3][N];
            for (int lane = 0; lane < N; ++lane)
            {
                const size_t i = index[lane];
                // AxisRotation needs a unit axis, so the stored one is normalised here; a zero
                // axis becomes (0, 1, 0).
                const Vector3f a = NormalizedOr(Vector3f(particles.axisOfRotation[0][i], particles.axisOfRotation[1][i],
                                                         particles.axisOfRotation[2][i]),
                                                Vector3f(0, 1, 0));
                for (int k = 0; k < 3; ++k)
                    turned[k][lane] = a[k];
            }
            axis = Vec3{Load(turned[0]), Load(turned[1]), Load(turned[2])};
        }
        rotation = Multiply(AxisRotation(axis, Gather(particles.rotation[2].data(), index)),
                            AxisRotation(axisZ, Splat(-roll)));
    }

    const Vec3 columns[3] = {Splat3(basis[0]), Splat3(basis[1]), Splat3(basis[2])};
    const Vec3 unit[3] = {axisX, axisY, axisZ};
    const Vec3 scales = Splat3(scale);
    Vec3 instance[3];
    for (int k = 0; k < 3; ++k)
    {
        // Rotating unit axis k yields column k of the rotation matrix. The scale then acts along
        // the basis's axes, while size multiplies the whole column and so acts along the mesh's
        // own axes.
        const Vec3 a = Rotate(rotation, unit[k]);
        const Vec3 scaled = Apply(columns, Vec3{a.x * scales.x, a.y * scales.y, a.z * scales.z});
        const F s = Load(size[k]);
        instance[k] = Vec3{scaled.x * s, scaled.y * s, scaled.z * s};
        // Taken from the vector before scale and size, so neither a flip nor a zero size alters
        // the normals.
        out.normal[k] = Apply(columns, a);
    }
    const float* m = job.params.systemMatrix.m_Data;
    const Vec3 p{Gather(particles.position[0].data(), index), Gather(particles.position[1].data(), index),
                 Gather(particles.position[2].data(), index)};
    // An affine product with the column-major system matrix: elements 12 to 14 are the
    // translation, and the bottom row is not used.
    const Vec3 center{Splat(m[0]) * p.x + Splat(m[4]) * p.y + Splat(m[8]) * p.z + Splat(m[12]),
                      Splat(m[1]) * p.x + Splat(m[5]) * p.y + Splat(m[9]) * p.z + Splat(m[13]),
                      Splat(m[2]) * p.x + Splat(m[6]) * p.y + Splat(m[10]) * p.z + Splat(m[14])};
    // The pivot is a fraction of the mesh extent, with z negated. It goes through the finished
    // columns, so it turns, scales and flips with the particle: pivot x 0.5, extent 2 and x column
    // (3, 0, 0) move t by (3, 0, 0).
    const Vec3 pivot = Splat3(Vector3f(fields.pivot.x * job.meshExtent.x, fields.pivot.y * job.meshExtent.y,
                                       -fields.pivot.z * job.meshExtent.z));
    const Vec3 t{center.x + instance[0].x * pivot.x + instance[1].x * pivot.y + instance[2].x * pivot.z,
                 center.y + instance[0].y * pivot.x + instance[1].y * pivot.y + instance[2].y * pivot.z,
                 center.z + instance[0].z * pivot.x + instance[1].z * pivot.y + instance[2].z * pivot.z};
    out.x = instance[0];
    out.y = instance[1];
    out.z = instance[2];
    out.t = t;
}
} // namespace

// All four indices are read, so a shorter batch must fill its spare entries with valid ones.
void BuildMeshParticleTransforms4(const ParticleSystemGeometryJob& job, const size_t index[4], float roll,
                                  const Vector3f basis[3], const Vector3f& scale, MeshParticleTransform out[4])
{
    TransformLanes<4>::Transforms lanes;
    TransformLanes<4>::Build(job, index, roll, basis, scale, lanes);
    TransformLanes<4>::Put(lanes, out);
}

#if defined(__x86_64__) || defined(__i386__)
// Only functions with this attribute contain AVX-512 code; the rest of the file still runs on
// processors without it.
__attribute__((target("avx512f,avx512dq,avx512vl"))) void
BuildMeshParticleTransforms16(const ParticleSystemGeometryJob& job, const size_t index[16], float roll,
                              const Vector3f basis[3], const Vector3f& scale, MeshParticleTransform out[16])
{
    TransformLanes<16>::Transforms lanes;
    TransformLanes<16>::Build(job, index, roll, basis, scale, lanes);
    TransformLanes<16>::Put(lanes, out);
}

__attribute__((target("avx512f,avx512dq,avx512vl"))) void
BuildMeshParticleTransformLanes16(const ParticleSystemGeometryJob& job, const size_t index[16], float roll,
                                  const Vector3f basis[3], const Vector3f& scale, float out[21][16])
{
    TransformLanes<16>::Transforms lanes;
    TransformLanes<16>::Build(job, index, roll, basis, scale, lanes);
    // The order of this table fixes the output rows: entry r fills rows 3r to 3r + 2, so t.x is
    // row 9 and normal[0].x is row 12.
    const TransformLanes<16>::Vec3* rows[7] = {&lanes.x, &lanes.y, &lanes.z, &lanes.t,
                                               &lanes.normal[0], &lanes.normal[1], &lanes.normal[2]};
    for (int r = 0; r < 7; ++r)
    {
        std::memcpy(out[3 * r], &rows[r]->x, sizeof(Lane16f));
        std::memcpy(out[3 * r + 1], &rows[r]->y, sizeof(Lane16f));
        std::memcpy(out[3 * r + 2], &rows[r]->z, sizeof(Lane16f));
    }
}

bool HasMeshParticleTransforms16()
{
    // Queried on the first call and then cached. All three features are checked because the
    // sixteen-lane functions are compiled for all three.
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                               __builtin_cpu_supports("avx512vl");
    return avx512;
}
#endif
