#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3.h"

enum ParticleSystemParticleFlags : uint32_t
{
    kParticleHas3DSize = 1,
    kParticleHas3DRotation = 2,
};

// The scripting API's record of one particle (VuruzEngine.ParticleSystem/Particle): 31 words.
struct ParticleSystemParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f emitterVelocity;
    Vector3f axisOfRotation;
    Vector3f rotation; // radians
    Vector3f angularVelocity;
    Vector3f startSize;
    ColorRGBA32 startColor;
    uint32_t randomSeed;
    float remainingLifetime; // seconds
    float startLifetime;
    float emitAccumulator[2];
    uint32_t flags;
};

static_assert(sizeof(ParticleSystemParticle) == 124, "the managed particle record is 31 words");

// What the collision module records of one hit.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t hitInstanceID;
    // Events are grouped by this for the messages.
    int32_t colliderInstanceID;
};
