#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/ParticleSystem/ParticleSystemBitset.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleTrailHistory.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace Vuruz
{
class Component;
}
class ParticleStorage;

// Arrays are 16-byte aligned so that module loops move four particles per vector load; the float and
// word arrays 64-byte, so that the sixteen-lane loops load and store whole cache lines.
typedef dynamic_array<float, 64> ParticleFloatArray;
typedef dynamic_array<uint32_t, 64> ParticleWordArray;
typedef dynamic_array<ColorRGBA32, 16> ParticleColorArray;

// Offered every particle before it is removed: the death sub-emitters fire from it.
struct ParticleDeathHook
{
    void (*function)(void* context, ParticleStorage& particles, size_t index);
    void* context;
};

enum ParticleTriggerList
{
    kParticleTriggerInside = 0,
    kParticleTriggerOutside = 1,
    kParticleTriggerEnter = 2,
    kParticleTriggerExit = 3,
    kParticleTriggerListCount = 4,
};

// The particles of one system as a structure of arrays of 32-bit values. The count is the size of
// position x; every present array has that size, and optional groups exist only once switched on.
// Capacity is raised only by reserve, to exactly what is asked (callers round to 32), so that a
// loop may always write the whole last group of four.
class ParticleStorage
{
public:
    explicit ParticleStorage(MemLabelId label);
    ParticleStorage(const ParticleStorage&) = delete;
    ParticleStorage& operator=(const ParticleStorage&) = delete;

    size_t count() const { return position[0].size(); }
    size_t capacity() const { return position[0].capacity(); }

    void reserve(size_t n);
    // New elements are the caller's to fill, except custom data (0) and trail rows (empty).
    void resize(size_t n);

    void enableAxisOfRotation();
    void enableAngularVelocity();
    void enableCurrentSize();
    void enable3DRotation();
    void enable3DSize();
    void enableEmitterVelocity();
    void enableNoiseSum();
    void enableNoiseImpulse();
    void enableSpeedModifier();
    void enableLights();
    void enableTrailHistory();
    void enableRibbonGroup();
    void enableCustomData(int slot);
    void setEmitAccumulatorCount(int n);
    void setSendsCollisionEvents(bool on);
    void setUsesInsideTrigger(bool on);

    // Every present array, the light bit and the trail row; not the inside-trigger bit.
    void copyParticle(size_t dst, size_t src);
    // Removes particle index from a live range of liveCount particles by moving the last one into
    // its slot. The caller resizes the store once after its loop.
    void killParticle(size_t index, size_t& liveCount, const ParticleDeathHook* deathHook = nullptr)
    {
        if (deathHook != nullptr)
            deathHook->function(deathHook->context, *this, index);
        copyParticle(index, liveCount - 1);
        --liveCount;
    }

    void toRecords(ParticleSystemParticle* records, size_t n, size_t first) const;
    void fromRecords(const ParticleSystemParticle* records, size_t n, size_t first);

    void sortCollisionEvents();
    // "OnParticleCollision" both ways, once per collider that still exists.
    void sendCollisionMessages(Vuruz::Component& system);
    void sendTriggerMessage(Vuruz::Component& system);
    void clearTriggerLists();

    // The system and its render-side jobs share the store; true for the last owner.
    void acquireShare() { shareCount.fetch_add(1, std::memory_order_relaxed); }
    bool releaseShare() { return shareCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    ParticleFloatArray position[3];
    ParticleFloatArray velocity[3];
    ParticleFloatArray animatedVelocity[3];
    ParticleFloatArray emitterVelocity[3];
    ParticleFloatArray axisOfRotation[3];
    ParticleFloatArray rotation[3];
    ParticleFloatArray angularVelocity[3];
    ParticleFloatArray startSize[3];
    ParticleFloatArray currentSize[3];
    ParticleColorArray color;
    ParticleWordArray randomSeed;
    ParticleWordArray ribbonGroup;
    ParticleFloatArray agePercent;
    ParticleFloatArray invStartLifetime;
    ParticleFloatArray noiseSum[3];
    ParticleFloatArray noiseImpulse[3];
    ParticleFloatArray speedModifier;
    ParticleFloatArray emitAccumulator[2];

    ParticleSystemBitset hasLight;
    dynamic_array<ParticleCollisionEvent> collisionEvents;
    dynamic_array<uint32_t> triggerLists[kParticleTriggerListCount];
    ParticleSystemBitset insideTrigger;
    ParticleTrailHistory trailHistory;
    ParticleFloatArray customData[2][4];

    uint8_t usesAxisOfRotation;
    uint8_t usesAngularVelocity;
    uint8_t usesCurrentSize;
    uint8_t uses3DRotation;
    uint8_t uses3DSize;
    uint8_t usesEmitterVelocity;
    uint8_t usesNoiseSum;
    uint8_t usesNoiseImpulse;
    uint8_t usesSpeedModifier;
    uint8_t usesLights;
    uint8_t usesTrailHistory;
    uint8_t usesCustomData[2];
    uint8_t sendsCollisionEvents;
    uint8_t usesInsideTrigger;
    uint8_t usesRibbonGroup;
    int32_t emitAccumulatorCount;
    std::atomic<int32_t> shareCount;
};

// A particle whose age exceeds this is dead.
const float kParticleDeadAgePercent = 100.00001f;
