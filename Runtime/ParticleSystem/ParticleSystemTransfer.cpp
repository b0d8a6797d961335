/*
 * Moves a particle system's settings, state and modules through a transfer object, with one
 * template serving reads and writes alike. TransferFields is the entry point: it transfers the
 * base component, sets the version, then passes through settings, state and modules in that order.
 * The order and names of the fields, along with the alignment calls, make up the stored layout.
 * Converting reads also translate older layouts, partly field by field and partly once the modules
 * are loaded. Read passes end in AfterRead, which compares the new settings with those held before
 * and flags what the next update must rebuild.
 */
#include <algorithm>
#include <type_traits>
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModulesTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
template <class T> void KeepIn(T& value, T minimum, T maximum)
{
    value = std::min(std::max(value, minimum), maximum);
}

// Separates the two reading passes from the rest at compile time, so AfterRead and its side
// effects on the running system stay out of writes.
template <class TransferFunction> struct IsReading
{
    static constexpr bool value = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                                  std::is_same<TransferFunction, ConvertingReadTransfer>::value;
};

// The test is inclusive: passing 3 accepts versions up to and including 3. Passes other than the
// converting read get false, so they take the current layout.
template <class TransferFunction> bool OlderThan(TransferFunction& transfer, int32_t version)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        return transfer.IsVersionAtMost(version);
    (void)transfer;
    (void)version;
    return false;
}

// Version 1 stored a plain float.
void ReadOldStartDelay(MinMaxCurve& startDelay, ConvertingReadTransfer& transfer)
{
    float delay = startDelay.GetScalar();
    transfer.Transfer(delay, "startDelay");
    // If the field was not found the curve stays untouched; resetting it regardless would flatten
    // a non-scalar curve to its scalar.
    if (transfer.DidReadLastField())
        startDelay.Reset(kMinMaxCurveScalar, delay);
}

// Up to version 4 a bool: true kept the particles with the emitter.
void ReadOldSimulationSpace(int32_t& space, ConvertingReadTransfer& transfer)
{
    bool local = space == kSimulationSpaceLocal;
    transfer.Transfer(local, "moveWithTransform");
    // A bool cannot express the custom space, so without this check a missing field would turn
    // custom into world.
    if (transfer.DidReadLastField())
        space = local ? kSimulationSpaceLocal : kSimulationSpaceWorld;
}

template <class TransferFunction> void TransferStartDelay(MinMaxCurve& startDelay, TransferFunction& transfer)
{
    // The test must be made at compile time, because the old reader accepts just the converting
    // transfer and would not compile for the others.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(1))
            return ReadOldStartDelay(startDelay, transfer);
    transfer.Transfer(startDelay, "startDelay");
}

template <class TransferFunction> void TransferSimulationSpace(int32_t& space, TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(4))
            return ReadOldSimulationSpace(space, transfer);
    transfer.Transfer(space, "moveWithTransform");
}
} // namespace

// Every pass keeps the settings in range, so a write stores what memory then holds as well.
template <class TransferFunction> void ParticleSystem::TransferSettings(TransferFunction& transfer)
{
    ParticleSystemReadOnlyState& s = *m_ReadOnlyState;
    transfer.Transfer(s.lengthInSec, "lengthInSec");
    KeepIn(s.lengthInSec, 0.05f, 100000.0f);
    transfer.Transfer(s.simulationSpeed, "simulationSpeed");
    KeepIn(s.simulationSpeed, 0.0f, 100.0f);
    transfer.Transfer(s.stopAction, "stopAction");
    KeepIn(s.stopAction, 0, 3);
    transfer.Transfer(s.cullingMode, "cullingMode");
    // An out-of-range number is pulled to the nearest bound rather than rejected: a stored 7
    // becomes 3.
    KeepIn(s.cullingMode, 0, 3);
    transfer.Transfer(s.ringBufferMode, "ringBufferMode");
    KeepIn(s.ringBufferMode, 0, 2);
    transfer.Transfer(s.ringBufferLoopRange, "ringBufferLoopRange");
    KeepIn(s.ringBufferLoopRange.x, 0.0f, 1.0f);
    KeepIn(s.ringBufferLoopRange.y, 0.0f, 1.0f);
    transfer.Transfer(s.looping, "looping");
    transfer.Transfer(s.prewarm, "prewarm");
    transfer.Transfer(s.playOnAwake, "playOnAwake");
    transfer.Transfer(s.useUnscaledTime, "useUnscaledTime");
    // Before version 4 the seed alone said whether it was automatic.
    const bool derivedAutoSeed = OlderThan(transfer, 3);
    if (!derivedAutoSeed)
        transfer.Transfer(s.autoRandomSeed, "autoRandomSeed");
    transfer.Transfer(s.useRigidbodyForVelocity, "useRigidbodyForVelocity");
    transfer.Align();
    TransferStartDelay(s.startDelay, transfer);
    transfer.Align();
    TransferSimulationSpace(s.moveWithTransform, transfer);
    KeepIn(s.moveWithTransform, 0, 2);
    transfer.Align();
    transfer.Transfer(s.moveWithCustomTransform, "moveWithCustomTransform");
    // Files of version 1 get mode 2, which CacheTransform treats as scaling the shape but not the
    // particles' matrix.
    if (OlderThan(transfer, 1))
        s.scalingMode = 2;
    else
        transfer.Transfer(s.scalingMode, "scalingMode");
    KeepIn(s.scalingMode, 0, 2);
    // Stored as "int".
    int32_t seed = static_cast<int32_t>(s.randomSeed);
    if (derivedAutoSeed)
    {
        // Starting from 0 makes a missing seed count as automatic. A stored 0 likewise turns the
        // automatic seed on, while a stored 1234 becomes a fixed seed.
        seed = 0;
        transfer.Transfer(seed, "randomSeed");
        s.autoRandomSeed = seed == 0;
        s.randomSeed = static_cast<uint32_t>(seed);
    }
    else if (s.autoRandomSeed)
    {
        // An automatic seed never reaches the file, nor comes back from it.
        int32_t scratch = 0;
        // The field is still passed through to keep the layout the same in both cases. A write
        // stores 0, and a read drops the value and leaves the seed in memory alone.
        transfer.Transfer(scratch, "randomSeed");
    }
    else
    {
        transfer.Transfer(seed, "randomSeed");
        s.randomSeed = static_cast<uint32_t>(seed);
    }
}

template <class TransferFunction> void ParticleSystem::TransferFields(TransferFunction& transfer)
{
    // These must be taken before anything is transferred, because a read overwrites them and
    // AfterRead needs the old values to detect a change.
    const int32_t cullingModeBefore = m_ReadOnlyState->cullingMode;
    const int32_t moveWithTransformBefore = m_ReadOnlyState->moveWithTransform;
    const int32_t scalingModeBefore = m_ReadOnlyState->scalingMode;
    Vuruz::Component::TransferFields(transfer);
    transfer.SetVersion(6);
    TransferSettings(transfer);
    m_State->Transfer(transfer);
    m_Modules->Transfer(transfer);
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // This has to follow the modules' transfer, which loads the old value. A positive one
        // moves into the separate module as a constant curve.
        const float inheritVelocity = m_Modules->initial.legacyInheritVelocity;
        if (transfer.IsVersionAtMost(1) && inheritVelocity > 0.0f)
        {
            m_Modules->inheritVelocity.SetEnabled(true);
            m_Modules->inheritVelocity.m_Curve.Reset(kMinMaxCurveScalar, inheritVelocity);
        }
        // Up to version 5 the culling mode is worked out from the loaded system, replacing
        // whatever TransferSettings left there.
        if (transfer.IsVersionAtMost(5))
            m_ReadOnlyState->cullingMode =
                DetermineSupportsProcedural() ? kCullingPauseAndCatchup : kCullingAlwaysSimulate;
    }
    if constexpr (IsReading<TransferFunction>::value)
        AfterRead(cullingModeBefore, moveWithTransformBefore, scalingModeBefore);
}

void ParticleSystem::AfterRead(int32_t cullingModeBefore, int32_t moveWithTransformBefore, int32_t scalingModeBefore)
{
    m_State->supportsProcedural = DetermineSupportsProcedural();
    m_State->proceduralDisabled = true;
    // UpdateTransforms picks this flag up and rebuilds the cached matrices, which depend on both
    // settings.
    if (m_ReadOnlyState->scalingMode != scalingModeBefore ||
        m_ReadOnlyState->moveWithTransform != moveWithTransformBefore)
        m_State->transformSettingsChanged = true;
    // Only a change into always-simulate resumes the system; reading the same mode again does
    // nothing here.
    if (cullingModeBefore != kCullingAlwaysSimulate && m_ReadOnlyState->cullingMode == kCullingAlwaysSimulate)
        ResumeFromCulling();
}

IMPLEMENT_OBJECT_TRANSFER(ParticleSystem)
