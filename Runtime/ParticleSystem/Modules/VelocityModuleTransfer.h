/*
 * Serializes the velocity module: the base module's fields come first, then the eleven curves,
 * then the space flag. The same function serves each kind of transfer, so the order of the calls
 * is the order of the fields.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

// No field is kept in bounds.
template <class TransferFunction> void VelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    // The two arrays are paired by index, so a new curve needs its entry at the same place in
    // both, and the size and the loop bound raised with them.
    MinMaxCurve* const curves[11] = {&x, &y, &z, &orbitalX, &orbitalY, &orbitalZ, &orbitalOffsetX, &orbitalOffsetY,
                                     &orbitalOffsetZ, &radial, &speedModifier};
    const char* const names[11] = {"x", "y", "z", "orbitalX", "orbitalY", "orbitalZ", "orbitalOffsetX",
                                   "orbitalOffsetY", "orbitalOffsetZ", "radial", "speedModifier"};
    for (int k = 0; k < 11; ++k)
        MinMaxCurve::TransferField(*curves[k], transfer, names[k]);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}
