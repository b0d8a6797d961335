#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ShapeSourceReference.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleStorage;
struct ParticleSystemUpdateData;

inline constexpr char kTriggerShapeTypeName[] = "PPtr<Component>";

enum TriggerAction : int32_t
{
    kTriggerIgnore = 0,
    kTriggerKill = 1,
    kTriggerCallback = 2,
};

// Particles inside, outside, entering or leaving up to six collision shapes: each situation is
// ignored, kills the particle, or lists it for "OnParticleTrigger". Kills and callbacks both fire
// the trigger sub-emitters.
class TriggerModule : public ParticleSystemModule
{
public:
    static constexpr int kCollisionShapeCount = 6;

    explicit TriggerModule(MemLabelId label = kMemParticles);
    // The shapes stay: they are scene references, not settings.
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "TriggerModule"; }

    // The step over [begin, end) of the update: one overlap query for the range, then the actions.
    // steps holds a time per lane of a group.
    void Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t begin, size_t end,
                const float steps[4]) const;
    // Lists the particle when list is given and fires the trigger sub-emitters at its age.
    static void ReportEvent(dynamic_array<uint32_t>* list, uint32_t index, ParticleSystemUpdateData& data,
                            ParticleStorage& particles);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    ShapeSourceReference<kTriggerShapeTypeName> collisionShapes[kCollisionShapeCount];
    int32_t inside;
    int32_t outside;
    int32_t enter;
    int32_t exit;
    float radiusScale;
};
