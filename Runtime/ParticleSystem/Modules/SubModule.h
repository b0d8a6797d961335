#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;
class ParticleStorage;
struct ParticleSystemUpdateData;

// One sub-emitter: the system by instance id, when it fires (0 birth, 1 collision, 2 death,
// 3 trigger, 4 manual), what it inherits of the parent particle, and its chance per event.
struct SubEmitterData
{
    int32_t emitter = 0;
    int32_t type = 0;
    int32_t properties = 0;
    float emitProbability = 1.0f;

    static const char* GetTypeString() { return "SubEmitterData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A reference (file id and path id) and three 32-bit words.
template <> struct MinimumStreamSize<SubEmitterData>
{
    static constexpr uint64_t value = 24;
};

// The systems that new, colliding, dying or triggered particles start.
class SubModule : public ParticleSystemModule
{
public:
    enum
    {
        kTypeCount = 5
    };

    explicit SubModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "SubModule"; }

    // The entries of the list; a single entry naming no system counts 0. The enabled flag is not read.
    size_t GetSubEmittersCount() const;
    // The distinct live sub-emitters, grouped by type (ascending), then by instance id: one per pair
    // of system and type whose system's game object is itself active. Each output array has room for
    // GetSubEmittersCount() elements; properties and probabilities may be null. counts receives the
    // number of each type. Returns the number written; 0 while the module is off. Main thread.
    size_t GetSubEmitterSystems(ParticleSystem** systems, int32_t* properties, float* probabilities,
                                size_t counts[kTypeCount]) const;
    // The birth step over the particles [begin, end): each live parent particle emits into its
    // birth sub-emitters inside their emission windows. dt holds one step per lane of a group.
    void Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t begin, size_t end,
                const float dt[4]) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    dynamic_array<SubEmitterData> subEmitters;
};
