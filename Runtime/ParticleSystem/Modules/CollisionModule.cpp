/*
 * Tests moving particles against planes or the physics world and turns each accepted hit into a
 * bounce, a slowdown, ageing and, where due, a kill. PrepareCollision and then
 * PlanesToSimulationSpace come before Update, because they supply the cache and the plane list it
 * reads. Update packs the settings into one parameter block, gathers hits from the plane test or
 * the world queries, and hands them to ApplyCollisions, which writes the particles back and raises
 * sub-emitters and events. The response works in simulation space; events are converted to world
 * space on the way out.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Geometry/CollisionCellCache.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleScratchArray.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"

namespace
{
// Just past the end of life: the kill pass removes it.
constexpr float kAgeKilled = 100.00001f;

// The pair scaled so the normal has unit length; components within 1e-5 of 0 count as 0.
void NormalizePlane(Vector3f& normal, float& distance)
{
    // The distance must shrink with the normal or the plane would move: (0, 2, 0) with -6 becomes
    // (0, 1, 0) with -3, still the plane y = 3.
    float reciprocal = 0.0f;
    normal = NormalizeRobust(normal, 1e-5f, reciprocal);
    distance *= reciprocal;
}

// The speed modifier scales the simulated and the animated part together. ApplyCollisions undoes
// these steps in reverse before it stores a velocity, so the two must change together.
Vector3f TotalVelocity(const ParticleStorage& particles, size_t k)
{
    Vector3f v(particles.velocity[0][k] + particles.animatedVelocity[0][k],
               particles.velocity[1][k] + particles.animatedVelocity[1][k],
               particles.velocity[2][k] + particles.animatedVelocity[2][k]);
    return particles.usesSpeedModifier ? v * particles.speedModifier[k] : v;
}

Vector3f Position(const ParticleStorage& particles, size_t k)
{
    return Vector3f(particles.position[0][k], particles.position[1][k], particles.position[2][k]);
}

// A curve at time 0 with the group's pick.
float EvaluateAtStart(const MinMaxCurve& curve, float random)
{
    return curve.Evaluate(0.0f, random);
}
} // namespace

float ParticleCollisionRadius(const ParticleStorage& particles, size_t k, float factor)
{
    const ParticleFloatArray* size = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    float s = size[0][k];
    if (particles.uses3DSize)
        s = std::max(s, std::max(size[1][k], size[2][k]));
    // MakeParameters passes radiusScale * 0.5 as factor, so sizes count as diameters:
    // three-dimensional sizes (1, 3, 2) at radiusScale 1 give a radius of 1.5.
    return s * factor;
}

CollisionModule::CollisionModule(MemLabelId label)
    : m_Dampen(label), m_Bounce(label), m_EnergyLossOnCollision(label), m_Cache(nullptr)
{
    // These scalars last only until ResetToDefaults below replaces them with 0, 1 and 0.
    m_Dampen.Reset(kMinMaxCurveScalar, 1.0f);
    m_Bounce.Reset(kMinMaxCurveScalar, 1.0f);
    m_EnergyLossOnCollision.Reset(kMinMaxCurveScalar, 1.0f);
    // ResetToDefaults does not touch random, so it gets its first seed here; ResetSeed can replace
    // it later.
    SeedRand4Alike(random, 0);
    ResetToDefaults();
}

CollisionModule::~CollisionModule()
{
    // The module owns the cache, which PrepareCollision allocates under the same label.
    if (m_Cache != nullptr)
        VZ_DELETE(m_Cache, kMemParticles);
}

// Leaves planes, random and the cache as they are. The response defaults give a mirror bounce
// without loss: dampen 0 and energy loss 0 take nothing away, and bounce 1 keeps the whole speed
// along the normal.
void CollisionModule::ResetToDefaults()
{
    enabled = false;
    type = 0;
    collisionMode = 0;
    colliderForce = 0.0f;
    multiplyColliderForceByCollisionAngle = true;
    multiplyColliderForceByParticleSpeed = false;
    multiplyColliderForceByParticleSize = false;
    m_Dampen.Reset(kMinMaxCurveScalar, 0.0f);
    m_Bounce.Reset(kMinMaxCurveScalar, 1.0f);
    m_EnergyLossOnCollision.Reset(kMinMaxCurveScalar, 0.0f);
    // Has to follow the Reset calls, since BuildCurves works from the values they put in place.
    for (MinMaxCurve* curve : {&m_Dampen, &m_Bounce, &m_EnergyLossOnCollision})
        curve->SetPolynomialValid(curve->BuildCurves());
    minKillSpeed = 0.0f;
    maxKillSpeed = 10000.0f;
    radiusScale = 1.0f;
    collidesWithDynamic = true;
    maxCollisionShapes = 256;
    interiorCollisions = false;
    collidesWith = 0xFFFFFFFFu;
    quality = 0;
    voxelSize = 0.5f;
    collisionMessages = false;
}

void CollisionModule::PrepareCollision(ParticleSystemUpdateData& data)
{
    // The same condition decides in MakeParameters whether the cache is used. Once made, it
    // survives a change of type or quality, so switching back needs no new one.
    if (m_Cache == nullptr && type == 1 && quality > 0)
        m_Cache = VZ_NEW(CollisionCellCache, kMemParticles)();
    if (type != 0)
        return;
    size_t live = 0;
    Transform* transforms[kPlaneCount];
    for (const PPtr<Transform>& plane : planes)
    {
        // Slots that resolve to no Transform are dropped and the rest packed to the front in slot
        // order, which is also the order in which FindPlaneCollisions tests them.
        Object* object = InstanceIDToObject(plane.GetInstanceID());
        if (object != nullptr && object->IsDerivedFrom(Transform::GetStaticType()))
            transforms[live++] = static_cast<Transform*>(object);
    }
    if (live == 0)
        return;
    // The update data may still hold a list from an earlier call; it is freed under the label it
    // was allocated with before the pointer is replaced.
    if (data.collisionPlanes != nullptr)
        VZ_FREE(kMemTempJobAlloc, data.collisionPlanes);
    data.collisionPlanes = static_cast<ParticleCollisionPlane*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleCollisionPlane) * live, 16));
    data.collisionPlaneCount = live;
    for (size_t k = 0; k < live; ++k)
    {
        Transform& transform = *transforms[k];
        // The plane faces along the transform's up axis and passes through its position. Unrotated
        // at height 2 it gets normal (0, 1, 0) and distance -2, so a point at y = 5 lies 3 above
        // it.
        Vector3f normal = RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        float distance = -Dot(normal, transform.GetPosition());
        NormalizePlane(normal, distance);
        data.collisionPlanes[k] = ParticleCollisionPlane{normal, distance, transform.GetInstanceID()};
    }
}

void CollisionModule::PlanesToSimulationSpace(ParticleSystemUpdateData& data) const
{
    // PrepareCollision builds the list in world space, so a world simulation can use it unchanged.
    if (type != 0 || data.readOnlyState->moveWithTransform == kSimulationSpaceWorld)
        return;
    const Matrix4x4f& toLocal = data.state->worldToLocal;
    for (size_t k = 0; k < data.collisionPlaneCount; ++k)
    {
        ParticleCollisionPlane& plane = data.collisionPlanes[k];
        // With a unit normal this is the plane's point nearest the origin. Point and normal are
        // moved separately, then the distance is worked out again: normal (0, 1, 0) with distance
        // -2 gives (0, 2, 0), and under an unrotated, unscaled transform at height 1 that becomes
        // (0, 1, 0) with distance -1.
        const Vector3f point = -plane.distance * plane.normal;
        Vector3f normal = toLocal.MultiplyVector3(plane.normal);
        const Vector3f moved = toLocal.MultiplyPoint3(point);
        const float length = Magnitude(normal);
        // Scale can change the normal's length. One that has shrunk to 1e-5 or less is replaced by
        // the z axis instead of being divided by almost nothing.
        normal = length > 1e-5f ? normal / length : Vector3f(0.0f, 0.0f, 1.0f);
        float distance = -Dot(moved, normal);
        NormalizePlane(normal, distance);
        plane.normal = normal;
        plane.distance = distance;
    }
}

ParticleCollisionParameters CollisionModule::MakeParameters(ParticleSystemUpdateData& data) const
{
    ParticleCollisionParameters p;
    p.dampen = &m_Dampen;
    p.bounce = &m_Bounce;
    p.lifetimeLoss = &m_EnergyLossOnCollision;
    // Squared once here, so that ApplyCollisions can compare squared speeds without a root for
    // each hit.
    p.minKillSpeedSquared = minKillSpeed * minKillSpeed;
    p.maxKillSpeedSquared = maxKillSpeed * maxKillSpeed;
    p.radiusFactor = radiusScale * 0.5f;
    // A null cache makes FindWorldCollisions sweep the whole range through physics, whatever the
    // budget.
    p.cache = type == 1 && quality > 0 ? m_Cache : nullptr;
    // At most one of the two engines is set, chosen by the mode. If neither is, Update finds no
    // world hits.
    p.raycast = type == 1 && collisionMode == 0 ? GetIRaycast() : nullptr;
    p.physics2D = type == 1 && collisionMode == 1 ? GetIPhysics2D() : nullptr;
    p.sceneHandle = -1;
    GameObject* owner = data.system->GetGameObjectPtr();
    if (owner != nullptr && p.raycast != nullptr)
    {
        IPhysics* physics = GetIPhysics();
        p.sceneHandle = physics != nullptr ? physics->GetPhysicsSceneHandleForGameObject(*owner) : -1;
    }
    else if (owner != nullptr && p.physics2D != nullptr)
        p.sceneHandle = p.physics2D->GetPhysicsSceneHandleForGameObject(owner);
    p.voxelSize = voxelSize;
    p.query.layerMask = static_cast<int32_t>(collidesWith);
    p.query.maxCollisionShapes = maxCollisionShapes;
    p.query.colliderForce = colliderForce;
    // Cached answers stand for many particles, so pushes on moving bodies come only from full queries.
    p.query.collidesWithDynamic = collidesWithDynamic && quality == 0;
    p.query.multiplyColliderForceByParticleSize = multiplyColliderForceByParticleSize;
    p.query.multiplyColliderForceByParticleSpeed = multiplyColliderForceByParticleSpeed;
    p.query.multiplyColliderForceByCollisionAngle = multiplyColliderForceByCollisionAngle;
    return p;
}

void CollisionModule::Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t first, size_t end,
                             const float dt[4])
{
    // An end beyond the stored particles is cut back, and a range left empty returns before
    // anything is set up.
    end = std::min(end, particles.count());
    if (first >= end)
        return;
    particles.setSendsCollisionEvents(collisionMessages);
    const ParticleCollisionParameters parameters = MakeParameters(data);
    dynamic_array<ParticleCollisionRecord> hits(kMemTempAlloc);
    // Just a starting capacity; the list can grow beyond 32 hits.
    hits.reserve(std::min<size_t>(end - first, 32));
    if (type == 0)
        FindPlaneCollisions(hits, data, particles, parameters, first, end);
    else if (parameters.raycast != nullptr || parameters.physics2D != nullptr)
        FindWorldCollisions(hits, data, particles, parameters, first, end, dt);
    if (hits.empty())
        return;
    // Reached only when there are hits, so a step without any does not advance random.
    ApplyCollisions(hits, data, particles, parameters, random, dt);
    if (particles.sendsCollisionEvents)
        particles.sortCollisionEvents();
}

// Gives at most one hit per particle: the first plane in list order that qualifies wins, even if a
// later one is deeper. The distance is signed, so a particle wholly behind a plane still counts
// while it moves further in.
void CollisionModule::FindPlaneCollisions(dynamic_array<ParticleCollisionRecord>& hits,
                                          const ParticleSystemUpdateData& data, const ParticleStorage& particles,
                                          const ParticleCollisionParameters& parameters, size_t first, size_t end)
{
    for (size_t k = first; k < end; ++k)
    {
        const Vector3f p = Position(particles, k);
        const Vector3f v = TotalVelocity(particles, k);
        const float radius = ParticleCollisionRadius(particles, k, parameters.radiusFactor);
        for (size_t j = 0; j < data.collisionPlaneCount; ++j)
        {
            const ParticleCollisionPlane& plane = data.collisionPlanes[j];
            const float d = Dot(plane.normal, p) + plane.distance;
            if (d > radius)
                continue;
            const float s = Dot(v, plane.normal);
            // Moving along the plane or away from it (a particle inside its radius that already
            // leaves): no hit, or it would be turned back into the plane.
            if (s >= 0.0f)
                continue;
            // Zero or negative, as the contact lies back along the path, where the centre was one
            // radius from the plane. With radius 0.5, d = 0.1 and s = -2, t is -0.2, and the step
            // back raises the centre by 0.4 to 0.5.
            const float t = -(d - radius) / s;
            hits.push_back(ParticleCollisionRecord{static_cast<int32_t>(k), p, v, plane.normal, p + v * t,
                                                   plane.transformInstanceID, plane.transformInstanceID});
            break;
        }
    }
}

void CollisionModule::ApplyCollisions(const dynamic_array<ParticleCollisionRecord>& hits,
                                      ParticleSystemUpdateData& data, ParticleStorage& particles,
                                      const ParticleCollisionParameters& parameters, Rand4& random, const float dt[4])
{
    const size_t count = hits.size();
    // The loop below fills whole groups of four: 5 hits get 8 slots, and the last three are never
    // read.
    const size_t rounded = (count + 3) & ~size_t(3);
    ParticleScratchArray<float, 1985> bounce(rounded), loss(rounded), dampen(rounded);
    for (size_t g = 0; g < rounded; g += 4)
    {
        float* const values[3] = {bounce.data() + g, loss.data() + g, dampen.data() + g};
        const MinMaxCurve* const curves[3] = {parameters.bounce, parameters.lifetimeLoss, parameters.dampen};
        for (int c = 0; c < 3; ++c)
        {
            // One draw serves four hits, a word each, in the order bounce, loss, dampen. Another
            // order or grouping would give different results for the same seed.
            random.Next();
            for (int l = 0; l < 4; ++l)
                values[c][l] = EvaluateAtStart(*curves[c], RandomUnitFromWord(random.w[l]));
        }
        for (int l = 0; l < 4; ++l)
        {
            // Turns the settings into the factors used below: bounce 0.7 becomes the 0.3 removed
            // along the normal, dampen 0.2 becomes the 0.8 kept in all directions. Loss stays as
            // drawn.
            values[0][l] = 1.0f - values[0][l];
            values[2][l] = 1.0f - values[2][l];
        }
    }

    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;
    const ParticleSystemState& state = *data.state;
    const bool world = settings.moveWithTransform == kSimulationSpaceWorld;
    const float step = dt[0];
    for (size_t r = count; r-- > 0;)
    {
        const ParticleCollisionRecord& hit = hits[r];
        const size_t k = static_cast<size_t>(hit.particleIndex);
        const Vector3f p = Position(particles, k);
        const Vector3f a(particles.animatedVelocity[0][k], particles.animatedVelocity[1][k],
                         particles.animatedVelocity[2][k]);
        const float m = particles.usesSpeedModifier ? particles.speedModifier[k] : 1.0f;
        const Vector3f v = TotalVelocity(particles, k);
        const Vector3f n = hit.normal;
        Vector3f c = hit.point;
        if (parameters.cache != nullptr)
        {
            // A cached surface counts only when this step's motion crosses it against its normal.
            const Vector3f moved = v * step;
            // With a cache, the sweeps are probes that may reach past this step's motion, so a hit
            // can lie ahead of the particle. The particle has already moved; q is where it began
            // the step.
            const Vector3f q = p - moved;
            const float h = Dot(n, moved);
            if (h >= 0.0f || std::fabs(h) < 1.1920929e-7f)
                continue;
            // The share of the step at which the path meets the surface. From 1 above it with a
            // motion of -4 along the normal, u = -(1) / -4 = 0.25; a value outside 0 to 1 means no
            // contact in this step.
            const float u = -(Dot(n, q) - Dot(n, c)) / h;
            if (u < 0.0f || u > 1.0f)
                continue;
            c = q + moved * u;
        }
        const float B = bounce[r];
        const float L = loss[r];
        const float D = dampen[r];

        const float ageBefore = particles.agePercent[k];
        // Loss is a share of the whole lifetime, not of what remains: 0.25 takes an age of 50 to
        // 75.
        float age = ageBefore + L * 100.0f;
        const float speedSquared = SqrMagnitude(v);
        // Uses the speed before the bounce. A killed particle still gets its response below, and
        // its sub-emitters and event if it was alive until now.
        if (age > 100.0f || speedSquared < parameters.minKillSpeedSquared || speedSquared > parameters.maxKillSpeedSquared)
            age = kAgeKilled;
        particles.agePercent[k] = age;

        // The path beyond the contact is mirrored and reduced like the velocity, so the particle
        // ends on the outer side. The formulas need a unit normal.
        Vector3f e = p - c;
        e = D * (e - 2.0f * n * Dot(n, e));
        const Vector3f position = c + e - B * n * Dot(n, e);
        // With v = (3, -4, 0), n = (0, 1, 0), D = 0.5 and B = 0.25, the mirrored and slowed
        // velocity is (1.5, 2, 0), and the next line cuts the normal part to give (1.5, 1.5, 0).
        Vector3f w = D * (v - 2.0f * n * Dot(n, v));
        w = w - B * n * Dot(n, w);
        // Takes the modifier and then the animated part out again, so that TotalVelocity yields w:
        // for w = 6, m = 2 and a = 1 the stored value is 2, and (2 + 1) * 2 = 6.
        if (particles.usesSpeedModifier)
            w = w / m;
        w = w - a;
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][k] = position[axis];
            particles.velocity[axis][k] = w[axis];
        }

        // A particle that was past its life before this hit was moved above but triggers nothing
        // more.
        if (ageBefore > 100.0f)
            continue;
        const float normalizedAge = std::min(std::max(age * 0.01f, 0.0f), 1.0f);
        // The age in seconds: at half of a 4 second life, 0.5 / 0.25 = 2.
        const float seconds = normalizedAge / particles.invStartLifetime[k];
        const size_t collisionSubEmitters = data.subEmitterTypeCounts[kSubEmitterCollision];
        for (size_t j = 0; j < collisionSubEmitters; ++j)
        {
            ParticleSystemEmissionState emission;
            emission.inverseAmount = 0.0f;
            emission.fractionalCarry = 0.0f;
            // Seeding from the particle makes the emission repeatable and independent of the order
            // of the hits.
            emission.random = Rand::FromSeed(state.collisionSubEmitterSeed + particles.randomSeed[k]);
            TriggerSubEmitter(emission, data, particles, kSubEmitterCollision, j, k, seconds, seconds, normalizedAge,
                              normalizedAge, 0.0f);
        }
        if (particles.sendsCollisionEvents && hit.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event;
            // Listeners get world space, and the velocity is the one before the bounce.
            event.intersection = world ? c : state.localToWorld.MultiplyPoint3(c);
            event.normal = world ? n : state.localToWorld.MultiplyVector3(n);
            event.velocity = world ? v : state.localToWorld.MultiplyVector3(v);
            // The names cross over here: the record's collider id becomes hitInstanceID, and its
            // receiver id becomes colliderInstanceID.
            event.hitInstanceID = hit.colliderInstanceID;
            event.colliderInstanceID = hit.receiverInstanceID;
            particles.collisionEvents.push_back(event);
        }
    }
}

namespace particle_module_transfer
{
// Runs after the normal read, because it depends on the loaded type and mode and overrides values
// already read. Data of version 1 passes through both steps.
void ConvertOldCollision(CollisionModule& module, ConvertingReadTransfer& transfer)
{
    if (transfer.IsVersionAtMost(1))
    {
        MinMaxCurve* const curves[3] = {&module.m_Dampen, &module.m_Bounce, &module.m_EnergyLossOnCollision};
        const char* const names[3] = {"dampen", "bounce", "energyLossOnCollision"};
        for (int c = 0; c < 3; ++c)
        {
            // Starts from the current scalar and is written back only if the old field was there,
            // so a missing field leaves the curve's value alone.
            float stored = curves[c]->GetScalar();
            transfer.Transfer(stored, names[c]);
            if (transfer.DidReadLastField())
                curves[c]->SetScalar(stored);
            curves[c]->SetPolynomialValid(curves[c]->BuildCurves());
        }
    }
    if (transfer.IsVersionAtMost(2) && module.type == 1 && module.collisionMode == 0)
        module.radiusScale = 0.01f;
}
} // namespace particle_module_transfer
