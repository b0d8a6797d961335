#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class Rigidbody;
class Rigidbody2D;

// Four particles as the particle system hands them over to 2D or 3D physics, one row per field. An
// entry whose index is not below the particle count is a filler repeating the last particle.
struct ParticleBlock2D
{
    int32_t index[4];
    float startX[4];
    float startY[4];
    float startZ[4];
    float endX[4];
    float endY[4];
    float endZ[4];
    float radius[4];
};

// The same rows and a result flag per entry: 1 when the entry touches one of the tested colliders.
// The start is the point tested, the end the second point of the segment.
struct ParticleInsideBlock2D
{
    ParticleBlock2D particles;
    int32_t result[4];
};

// Copied from the particle collision module.
struct ParticleCollisionSettings2D
{
    int32_t layerMask;
    int32_t maxCollisionShapes;
    float colliderForce;
    bool collidesWithDynamic;
    bool multiplyColliderForceByParticleSize;
    bool multiplyColliderForceByParticleSpeed;
    bool multiplyColliderForceByCollisionAngle;
};

struct ParticleCollisionEvent2D
{
    int32_t particleIndex;
    Vector3f position;  // the particle's start
    Vector3f direction; // unit start-to-end in x and y, zero for a particle that did not move
    Vector3f normal;    // from the collider towards the particle
    Vector3f point;     // the particle centre at the impact, outside the collider
    int32_t colliderInstanceID;
    int32_t receiverInstanceID; // the attached rigid body's, else the collider's
};

struct ParticleForce2D
{
    Vector3f force;
    Vector3f point;
    Rigidbody2D* rigidbody;
};

// A 3D push of a particle hit on a rigid body, applied after the particle update.
struct ParticleForce3D
{
    Vector3f force;
    Vector3f point;
    Rigidbody* rigidbody;
};
