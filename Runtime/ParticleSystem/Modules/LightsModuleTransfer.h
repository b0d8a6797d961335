/*
 * Reads or writes the light settings in the fixed order of the record, holding numbers to their
 * limits as they pass.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

// The record keeps ratio ahead of the light; the four flags fill one word.
template <class TransferFunction> void LightsModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(ratio, "ratio");
    // SelectNewParticles takes at most 1 off its sum per particle, so a ratio above 1 would make
    // that sum grow without end.
    Keep(ratio, 0.0f, 1.0f);
    transfer.Transfer(light, "light");
    transfer.Transfer(randomDistribution, "randomDistribution");
    transfer.Transfer(color, "color");
    transfer.Transfer(range, "range");
    transfer.Transfer(intensity, "intensity");
    TransferNonNegativeCurve(rangeCurve, transfer, "rangeCurve");
    TransferNonNegativeCurve(intensityCurve, transfer, "intensityCurve");
    transfer.Transfer(maxLights, "maxLights");
    // With 0, AddVisibleLights hands over no lights.
    if (maxLights < 0)
        maxLights = 0;
}
