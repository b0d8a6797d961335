#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3.h"

struct ParticleSystemEmissionState;

// Bits of a sub-emitter's inherited properties.
enum ParticleSubEmitterInherit : uint32_t
{
    kSubEmitterInheritColor = 1,
    kSubEmitterInheritSize = 2,
    kSubEmitterInheritRotation = 4,
    kSubEmitterInheritLifetime = 8,
    kSubEmitterInheritDuration = 16,
};

// What a sub-emitter's new particles take of their parent; the defaults change nothing.
struct ParticleInheritedBlock
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    Vector3f size = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f rotation = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
    float lifetime = 1.0f;
    float age = __builtin_inff();
    uint32_t randomSeed = 0;
};

// A batch a parent particle sends into its sub-emitter system.
struct ParticleSubEmitterRequest
{
    ParticleSystemEmissionState* emission;
    Vector3f position;
    Vector3f velocity;
    ParticleInheritedBlock inherited;
    uint64_t count;
    uint32_t spreadCount;
    float span;
    float startTime;
    float endTime;
    float timeAhead;
};
