#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ForceSourceEntry.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/DynamicArray.h"

class IParticleSystemForceField;
class ParticleStorage;
struct ParticleSystemUpdateData;

enum ExternalForcesInfluenceFilter : int32_t
{
    kFilterByLayerMask = 0,
    kFilterByList = 1,
    kFilterByLayerMaskAndList = 2,
};

// A reference to a force-field component as the module's list stores it.
struct ForceFieldReference
{
    int32_t instanceID;
    static const char* GetTypeString() { return "PPtr<ParticleSystemForceField>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A file id and a path id each.
template <> struct MinimumStreamSize<ForceFieldReference>
{
    static constexpr uint64_t value = 12;
};

// Where one update applies the sources: the system's space and its particle bounds.
struct ExternalForcesFrame
{
    bool worldSpace;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    // In simulation space.
    Vector3f boundsMin;
    Vector3f boundsMax;
};

// Wind zones and force fields of the scene acting on the particles' velocities.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    explicit ExternalForcesModule(MemLabelId label = kMemParticles);
    // Keeps the list's memory.
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "ExternalForcesModule"; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Main thread, before the update runs or is scheduled: the acting sources into the record's
    // list, each field's data block counted once more, and the wind clock.
    void GatherForceSources(ParticleSystemUpdateData& data) const;
    void GatherForceSources(dynamic_array<ForceSourceEntry>& sources, float& windTime) const;
    static void AddForceField(IParticleSystemForceField& field, dynamic_array<ForceSourceEntry>& sources);
    // Drops the blocks' references and frees the list; from whichever thread ends the update.
    static void ReleaseForceSources(ParticleSystemUpdateData& data);
    static void ReleaseForceSources(dynamic_array<ForceSourceEntry>& sources);

    // One step over the particles [from, to), four at a time with no tail: steps as for the other
    // modules (four values, or one per particle with stepStride 4).
    void Update(const ParticleSystemUpdateData& data, ParticleStorage& particles, size_t from, size_t to,
                const float* steps, size_t stepStride) const;
    static void ApplySources(const ForceSourceEntry* sources, size_t count, const ExternalForcesFrame& frame,
                             float multiplier, ParticleStorage& particles, size_t from, size_t to, const float* steps,
                             size_t stepStride);

    float multiplier;
    int32_t influenceFilter;
    uint32_t influenceMask;
    dynamic_array<ForceFieldReference> influenceList;
};
