/*
 * Moves the velocity limit's settings through any transfer type; the order of the calls is the
 * stored order, so moving one changes the layout of the data.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

// The stored order of the four flags differs from their order in memory.
template <class TransferFunction> void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    TransferNonNegativeCurve(x, transfer, "x");
    TransferNonNegativeCurve(y, transfer, "y");
    TransferNonNegativeCurve(z, transfer, "z");
    TransferNonNegativeCurve(magnitude, transfer, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(multiplyDragByParticleSize, "multiplyDragByParticleSize");
    transfer.Transfer(multiplyDragByParticleVelocity, "multiplyDragByParticleVelocity");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
    // Runs after the field, so a read of 1.5 ends as 1, while a write has already stored the value
    // held before.
    Keep(dampen, 0.0f, 1.0f);
    MinMaxCurve::TransferField(drag, transfer, "drag");
    KeepScalars(drag, 0.0f, 100000.0f);
}
