/*
 * Reads or writes the start settings of a particle system through one templated Transfer, used for
 * loading and saving alike. Fields go through in a fixed order that defines the record, and
 * numeric ones are held to their bounds straight after their own step. Older records differ at the
 * tail, so the converting reader checks the record's version there and hands an old gravity
 * modifier to a small helper.
 */
#pragma once
#include <algorithm>
#include <limits>
#include <type_traits>
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace initial_module_transfer
{
// 100000 degrees in radians.
constexpr float kRotationBound = 1745.3292f;
constexpr float kBound = 100000.0f;

// Before version 3 the modifier was a plain float; absent it is 0, and it is not clamped.
inline void ReadOldGravityModifier(MinMaxCurve& modifier, ConvertingReadTransfer& transfer)
{
    float stored = 0.0f;
    transfer.Transfer(stored, "gravityModifier");
    // DidReadLastField speaks of the latest Transfer call, so no other field may be transferred
    // between the two lines.
    modifier.Reset(kMinMaxCurveScalar, transfer.DidReadLastField() ? stored : 0.0f);
}
} // namespace initial_module_transfer

// Each clamp runs after its field in every kind, so a write stores the held value and keeps the
// clamped one in memory.
template <class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    using namespace initial_module_transfer;
    constexpr bool kConverting = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    transfer.SetVersion(3);
    enabled = true;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    // The lower bound keeps a lifetime above zero: a stored 0 becomes 0.0001. There is no upper
    // limit.
    startLifetime.ClampScalars(0.0001f, std::numeric_limits<float>::infinity());
    transfer.Transfer(startSpeed, "startSpeed");
    startSpeed.ClampScalars(-kBound, kBound);
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    startSize.ClampScalars(0.0f, kBound);
    transfer.Transfer(startSizeY, "startSizeY");
    startSizeY.ClampScalars(0.0f, kBound);
    transfer.Transfer(startSizeZ, "startSizeZ");
    startSizeZ.ClampScalars(0.0f, kBound);
    transfer.Transfer(startRotationX, "startRotationX");
    startRotationX.ClampScalars(-kRotationBound, kRotationBound);
    transfer.Transfer(startRotationY, "startRotationY");
    startRotationY.ClampScalars(-kRotationBound, kRotationBound);
    transfer.Transfer(startRotation, "startRotation");
    startRotation.ClampScalars(-kRotationBound, kRotationBound);
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    randomizeRotationDirection = std::min(std::max(randomizeRotationDirection, 0.0f), 1.0f);
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    maxNumParticles = std::max(maxNumParticles, 0);
    transfer.Transfer(size3D, "size3D");
    transfer.Transfer(rotation3D, "rotation3D");
    // Padding after the flags is part of the record, so reading and writing must both pass here
    // before the next field.
    transfer.Align();
    // Other transfer kinds compile without this block and go straight to the current layout.
    if constexpr (kConverting)
    {
        if (transfer.IsVersionAtMost(1))
            transfer.Transfer(legacyInheritVelocity, "inheritVelocity");
        // Version 1 data passes both tests and reads inheritVelocity, then the float; version 2
        // data reads just the float. The return keeps the curve below from being read as well.
        if (transfer.IsVersionAtMost(2))
            return ReadOldGravityModifier(gravityModifier, transfer);
    }
    transfer.Transfer(gravityModifier, "gravityModifier");
    gravityModifier.ClampScalars(-kBound, kBound);
}
