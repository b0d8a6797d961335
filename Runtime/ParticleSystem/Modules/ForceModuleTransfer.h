/*
 * Transfers the force settings in a fixed order: the three axis curves through the shared helper,
 * then the two flags, with an alignment after them.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

// No field is kept in bounds.
template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    MinMaxCurve* const curves[3] = {&x, &y, &z};
    const char* const names[3] = {"x", "y", "z"};
    particle_module_transfer::TransferAxisCurves(*this, transfer, curves, names);
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}
