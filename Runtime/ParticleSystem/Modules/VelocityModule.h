#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class Matrix3x3f;
class Matrix4x4f;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

// Velocity, orbital motion and speed factor over each particle's lifetime. All per-frame motion goes
// into the animated velocity, which the core integrates times the speed modifier.
class VelocityModule : public ParticleSystemModule
{
public:
    explicit VelocityModule(MemLabelId label = kMemParticles);
    void ResetToDefaults() override;
    static const char* GetTypeString() { return "VelocityModule"; }

    // One step over the particles [first, end): the speed modifiers, then the linear velocity, then
    // the orbit and the radial push. steps as for the force module: four lanes repeated when
    // stepStride is 0, one per particle from first otherwise. A triple whose members differ in mode
    // logs an error and nothing is written.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleStorage& particles, size_t first, size_t end, const float* steps, size_t stepStride) const;
    // What the linear velocity gave each particle over its age so far, at once: position += the
    // integral, animated velocity += the value at the present age.
    void UpdateClosedForm(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleStorage& particles) const;
    // The box (min xyz, max xyz) the linear velocity can move a particle within lifetime seconds.
    void GetBoundsMargin(float box[6], const Matrix4x4f& worldToLocal, float lifetime) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve orbitalX;
    MinMaxCurve orbitalY;
    MinMaxCurve orbitalZ;
    MinMaxCurve orbitalOffsetX;
    MinMaxCurve orbitalOffsetY;
    MinMaxCurve orbitalOffsetZ;
    MinMaxCurve radial;
    MinMaxCurve speedModifier;
    bool inWorldSpace;

    // Offsets added to a particle's seed for each setting's draws; a triple takes outputs 1 to 3.
    static constexpr uint32_t kLinearStream = 0xE0FBD834u;
    static constexpr uint32_t kOrbitalStream = 0xD1293BACu;
    static constexpr uint32_t kOffsetStream = 0x348BBBC3u;
    static constexpr uint32_t kRadialStream = 0xCAB3921Du;
    static constexpr uint32_t kSpeedModifierStream = 0xBA821F34u;

    // The seven curves of the orbital step.
    struct OrbitCurves
    {
        const MinMaxCurve* orbital[3];
        const MinMaxCurve* offset[3];
        const MinMaxCurve* radial;
    };
    // The orbit's two transforms in lanes: toSimulation carries a change of the local position into
    // the simulation space (three columns), toLocal a simulated position into the local frame (three
    // columns and the translation). Without carried both are the identity and are skipped.
    struct OrbitFrame
    {
        Lane4f toSimulation[3][3];
        Lane4f toLocal[4][3];
        bool carried;
    };

private:
    // The loop families, one instance per form, in VelocityModuleLoops.cpp. Each runs in groups of
    // four from first while the group starts below end, so the last group may reach past end.
    template <MinMaxCurveForm kForm>
    static void EvaluateSpeedModifier(const MinMaxCurve& curve, ParticleStorage& particles, size_t first, size_t end);
    template <MinMaxCurveForm kForm>
    static void UpdateLinear(const MinMaxCurve* const axes[3], ParticleStorage& particles, size_t first, size_t end,
                             const Matrix3x3f& toSimulation);
    // The orbit's three levels of choice: the orbital triple's form picks UpdateDispatch, the offset
    // triple's UpdateDispatchRadial, the radial curve's UpdateLoop.
    template <MinMaxCurveForm kOrbital>
    static void UpdateDispatch(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                               const OrbitFrame& frame, const float* steps, size_t stepStride);
    template <MinMaxCurveForm kOrbital, MinMaxCurveForm kOffset>
    static void UpdateDispatchRadial(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                                     const OrbitFrame& frame, const float* steps, size_t stepStride);
    template <MinMaxCurveForm kOrbital, MinMaxCurveForm kOffset, MinMaxCurveForm kRadial>
    static void UpdateLoop(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                           const OrbitFrame& frame, const float* steps, size_t stepStride);
    // One group's orbit and radial push, turned into the animated velocity that travels it in dt.
    static void ApplyOrbitalAndRadial(ParticleStorage& particles, size_t i, const OrbitFrame& frame, Lane4f dt,
                                      Lane4f inverseDt, const Lane4f orbital[3], const Lane4f offset[3], Lane4f radial);

    // The level-0 choices, made once per call.
    static void RunSpeedModifier(const MinMaxCurve& curve, ParticleStorage& particles, size_t first, size_t end);
    static void RunLinear(const MinMaxCurve* const axes[3], ParticleStorage& particles, size_t first, size_t end,
                          const Matrix3x3f& toSimulation);
    static void RunOrbit(const OrbitCurves& curves, ParticleStorage& particles, size_t first, size_t end,
                         const OrbitFrame& frame, const float* steps, size_t stepStride);
};

// A triple's form: its first member's mode, optimized only when all three members are.
MinMaxCurveForm GetTripleEvaluateForm(const MinMaxCurve& first, const MinMaxCurve& second, const MinMaxCurve& third);
