#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshTransforms4.h"
#include <cmath>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// Every expression below is one of the one-particle build's, operands in its order: the quaternion
// products alone are most of a particle's arithmetic, and four lanes take them at the cost of one.
namespace
{
#define VZ_LANES_INLINE inline __attribute__((always_inline))

const uint32_t kMeshFlipOffset = uint32_t(-296801343);

struct Vec3Lanes
{
    Lane4f x, y, z;
};

struct QuatLanes
{
    Lane4f x, y, z, w;
};

VZ_LANES_INLINE Vec3Lanes Splat3(const Vector3f& v)
{
    return Vec3Lanes{Lane4Splat(v.x), Lane4Splat(v.y), Lane4Splat(v.z)};
}

VZ_LANES_INLINE QuatLanes Multiply(const QuatLanes& p, const QuatLanes& q)
{
    return QuatLanes{p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z,
                     p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// q * (v, 0) * conjugate(q).
VZ_LANES_INLINE Vec3Lanes Rotate(const QuatLanes& q, const Vec3Lanes& v)
{
    const QuatLanes r =
        Multiply(Multiply(q, QuatLanes{v.x, v.y, v.z, Lane4Splat(0.0f)}), QuatLanes{-q.x, -q.y, -q.z, q.w});
    return Vec3Lanes{r.x, r.y, r.z};
}

// ParticleSinCos's wave of a turn count.
VZ_LANES_INLINE Lane4f Wave(Lane4f turns)
{
    const Lane4f nearest = (turns + Lane4Splat(12582912.0f)) - Lane4Splat(12582912.0f);
    const Lane4f q = Lane4Splat(0.25f) - Lane4Abs(turns - nearest);
    const Lane4f q2 = q * q;
    return q * (Lane4Splat(6.283185f) +
                q2 * (Lane4Splat(-41.34166f) +
                      q2 * (Lane4Splat(81.60182f) + q2 * (Lane4Splat(-76.56862f) + q2 * Lane4Splat(39.657032f)))));
}

VZ_LANES_INLINE QuatLanes AxisRotation(const Vec3Lanes& axis, Lane4f angle)
{
    const Lane4f turns = (angle * Lane4Splat(0.5f)) * Lane4Splat(0.15915494f);
    const Lane4f c = Wave(turns), s = Wave(turns - Lane4Splat(0.25f));
    return QuatLanes{axis.x * s, axis.y * s, axis.z * s, c};
}

// column[0] * v.x + column[1] * v.y + column[2] * v.z.
VZ_LANES_INLINE Vec3Lanes Apply(const Vec3Lanes basis[3], const Vec3Lanes& v)
{
    return Vec3Lanes{basis[0].x * v.x + basis[1].x * v.y + basis[2].x * v.z,
                     basis[0].y * v.x + basis[1].y * v.y + basis[2].y * v.z,
                     basis[0].z * v.x + basis[1].z * v.y + basis[2].z * v.z};
}

VZ_LANES_INLINE Lane4f Gather(const float* values, const size_t index[4])
{
    return Lane4f{values[index[0]], values[index[1]], values[index[2]], values[index[3]]};
}

// v / |v| for a long enough v, else the fallback.
Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    const float squared = SqrMagnitude(v);
    return squared > 1e-30f ? v * (1.0f / std::sqrt(squared)) : fallback;
}

void PutLanes(const Vec3Lanes& v, Vector3f MeshParticleTransform::*member, MeshParticleTransform out[4])
{
    for (int lane = 0; lane < 4; ++lane)
        out[lane].*member = Vector3f(v.x[lane], v.y[lane], v.z[lane]);
}
} // namespace

void BuildMeshParticleTransforms4(const ParticleSystemGeometryJob& job, const size_t index[4], float roll,
                                  const Vector3f basis[3], const Vector3f& scale, MeshParticleTransform out[4])
{
    const ParticleStorage& particles = *job.particles;
    const ParticleRendererFields& fields = job.settings.fields;
    // Size and flips lane by lane: the draws are integer steps, and a flip never below 0 never flips.
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    const bool flips = fields.flip.x > 0.0f || fields.flip.y > 0.0f || fields.flip.z > 0.0f;
    alignas(16) float size[3][4];
    for (int lane = 0; lane < 4; ++lane)
    {
        const size_t i = index[lane];
        Vector3f s = particles.uses3DSize ? Vector3f(sizes[0][i], sizes[1][i], sizes[2][i])
                                          : Vector3f(sizes[0][i], sizes[0][i], sizes[0][i]);
        if (flips)
        {
            Rand draws = Rand::FromSeed(particles.randomSeed[i] + kMeshFlipOffset);
            for (int k = 0; k < 3; ++k)
                if (fields.flip[k] > draws.GetFloat())
                    s[k] = -s[k];
        }
        if (particles.agePercent[i] >= 100.0f)
            s = Vector3f(0, 0, 0);
        for (int k = 0; k < 3; ++k)
            size[k][lane] = s[k];
    }

    QuatLanes rotation;
    const Vec3Lanes axisX = Splat3(Vector3f(1, 0, 0)), axisY = Splat3(Vector3f(0, 1, 0)),
                    axisZ = Splat3(Vector3f(0, 0, 1));
    if (particles.uses3DRotation)
    {
        Vec3Lanes angles{Gather(particles.rotation[0].data(), index), Gather(particles.rotation[1].data(), index),
                         Gather(particles.rotation[2].data(), index) - Lane4Splat(roll)};
        if (job.modules->shape.GetEnabled() && job.modules->shape.alignToDirection)
            angles = Vec3Lanes{-angles.x, -angles.y, -angles.z};
        rotation = Multiply(Multiply(AxisRotation(axisY, angles.y), AxisRotation(axisX, angles.x)),
                            AxisRotation(axisZ, angles.z));
    }
    else
    {
        Vec3Lanes axis = axisY;
        if (particles.usesAxisOfRotation)
        {
            alignas(16) float turned[3][4];
            for (int lane = 0; lane < 4; ++lane)
            {
                const size_t i = index[lane];
                const Vector3f a = NormalizedOr(Vector3f(particles.axisOfRotation[0][i], particles.axisOfRotation[1][i],
                                                         particles.axisOfRotation[2][i]),
                                                Vector3f(0, 1, 0));
                for (int k = 0; k < 3; ++k)
                    turned[k][lane] = a[k];
            }
            axis = Vec3Lanes{Lane4Load(turned[0]), Lane4Load(turned[1]), Lane4Load(turned[2])};
        }
        rotation = Multiply(AxisRotation(axis, Gather(particles.rotation[2].data(), index)),
                            AxisRotation(axisZ, Lane4Splat(-roll)));
    }

    const Vec3Lanes columns[3] = {Splat3(basis[0]), Splat3(basis[1]), Splat3(basis[2])};
    const Vec3Lanes unit[3] = {axisX, axisY, axisZ};
    const Vec3Lanes scales = Splat3(scale);
    Vec3Lanes instance[3];
    for (int k = 0; k < 3; ++k)
    {
        const Vec3Lanes a = Rotate(rotation, unit[k]);
        const Vec3Lanes scaled = Apply(columns, Vec3Lanes{a.x * scales.x, a.y * scales.y, a.z * scales.z});
        const Lane4f s = Lane4Load(size[k]);
        instance[k] = Vec3Lanes{scaled.x * s, scaled.y * s, scaled.z * s};
        const Vec3Lanes n = Apply(columns, a);
        for (int lane = 0; lane < 4; ++lane)
            out[lane].normal[k] = Vector3f(n.x[lane], n.y[lane], n.z[lane]);
    }
    const float* m = job.params.systemMatrix.m_Data;
    const Vec3Lanes p{Gather(particles.position[0].data(), index), Gather(particles.position[1].data(), index),
                      Gather(particles.position[2].data(), index)};
    const Vec3Lanes center{Lane4Splat(m[0]) * p.x + Lane4Splat(m[4]) * p.y + Lane4Splat(m[8]) * p.z + Lane4Splat(m[12]),
                           Lane4Splat(m[1]) * p.x + Lane4Splat(m[5]) * p.y + Lane4Splat(m[9]) * p.z + Lane4Splat(m[13]),
                           Lane4Splat(m[2]) * p.x + Lane4Splat(m[6]) * p.y + Lane4Splat(m[10]) * p.z +
                               Lane4Splat(m[14])};
    const Vec3Lanes pivot = Splat3(Vector3f(fields.pivot.x * job.meshExtent.x, fields.pivot.y * job.meshExtent.y,
                                            -fields.pivot.z * job.meshExtent.z));
    const Vec3Lanes t{center.x + instance[0].x * pivot.x + instance[1].x * pivot.y + instance[2].x * pivot.z,
                      center.y + instance[0].y * pivot.x + instance[1].y * pivot.y + instance[2].y * pivot.z,
                      center.z + instance[0].z * pivot.x + instance[1].z * pivot.y + instance[2].z * pivot.z};
    PutLanes(instance[0], &MeshParticleTransform::x, out);
    PutLanes(instance[1], &MeshParticleTransform::y, out);
    PutLanes(instance[2], &MeshParticleTransform::z, out);
    PutLanes(t, &MeshParticleTransform::t, out);
}
