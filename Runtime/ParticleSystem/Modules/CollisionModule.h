#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Runtime/Math/Rand4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

class CollisionCellCache;
class IPhysics2D;
class IRaycast;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
class Transform;
struct ParticleSystemUpdateData;

// One hit as the tests hand it to the response: the 2D interface's record (particle index, start,
// direction, normal, contact, collider id, body id), shared by planes, world queries and the cache.
typedef ParticleCollisionEvent2D ParticleCollisionRecord;

// A plane of the planes type: p is on it when normal · p + distance = 0.
struct ParticleCollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t transformInstanceID;
};

// What one call of the collision step reads, built from the module's settings.
struct ParticleCollisionParameters
{
    const MinMaxCurve* dampen;
    const MinMaxCurve* bounce;
    const MinMaxCurve* lifetimeLoss;
    float minKillSpeedSquared;
    float maxKillSpeedSquared;
    float radiusFactor;
    // World type only: the cache (quality above high), the engine of the mode and its scene.
    CollisionCellCache* cache;
    IRaycast* raycast;
    IPhysics2D* physics2D;
    int32_t sceneHandle;
    float voxelSize;
    ParticleCollisionSettings2D query;
};

// A particle's collision radius: its current size (else its start size), the largest axis when sizes
// are three-dimensional, times factor.
float ParticleCollisionRadius(const ParticleStorage& particles, size_t k, float factor);

// Collisions with up to six planes or with the physics world, and the bounce, slowing, ageing and
// killing that follow.
class CollisionModule : public ParticleSystemModule
{
public:
    enum
    {
        kPlaneCount = 6
    };

    explicit CollisionModule(MemLabelId label = kMemParticles);
    ~CollisionModule() override;
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "CollisionModule"; }
    void ResetSeed(uint32_t randomSeed) { random.SetSeed(randomSeed); }

    // Main thread, while the update is prepared: the cache when world queries start needing it, and
    // the planes of the planes type into the update's list, then into the simulation space.
    void PrepareCollision(ParticleSystemUpdateData& data);
    void PlanesToSimulationSpace(ParticleSystemUpdateData& data) const;

    // One step over [first, end) after the particles moved; dt as for the force module.
    void Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t first, size_t end,
                const float dt[4]);
    static void FindPlaneCollisions(dynamic_array<ParticleCollisionRecord>& hits, const ParticleSystemUpdateData& data,
                                    const ParticleStorage& particles, const ParticleCollisionParameters& parameters,
                                    size_t first, size_t end);
    static void ApplyCollisions(const dynamic_array<ParticleCollisionRecord>& hits, ParticleSystemUpdateData& data,
                                ParticleStorage& particles, const ParticleCollisionParameters& parameters,
                                Rand4& random, const float dt[4]);
    // World queries over [first, end): a window of them through physics, the rest through the cache.
    static void FindWorldCollisions(dynamic_array<ParticleCollisionRecord>& hits, ParticleSystemUpdateData& data,
                                    const ParticleStorage& particles, const ParticleCollisionParameters& parameters,
                                    size_t first, size_t end, const float dt[4]);
    static void FindCachedCollisions(dynamic_array<ParticleCollisionRecord>& hits,
                                     const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                     const ParticleStorage& particles, const ParticleCollisionParameters& parameters,
                                     size_t from, size_t to, const float dt[4]);

    CollisionCellCache* GetCollisionCache() const { return m_Cache; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // 0 planes, 1 world.
    int32_t type;
    // 0 3D, 1 2D.
    int32_t collisionMode;
    float colliderForce;
    bool multiplyColliderForceByCollisionAngle;
    bool multiplyColliderForceByParticleSpeed;
    bool multiplyColliderForceByParticleSize;
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    float minKillSpeed;
    float maxKillSpeed;
    float radiusScale;
    bool collidesWithDynamic;
    int32_t maxCollisionShapes;
    // Stored, read by nothing.
    bool interiorCollisions;
    uint32_t collidesWith;
    // 0 high, 1 medium, 2 low: how world queries share the frame's budget.
    int32_t quality;
    float voxelSize;
    bool collisionMessages;
    PPtr<Transform> planes[kPlaneCount];
    Rand4 random;

private:
    ParticleCollisionParameters MakeParameters(ParticleSystemUpdateData& data) const;

    // Created once world queries below high quality need it; kept, never shrunk, until the module goes.
    CollisionCellCache* m_Cache;
};
