#pragma once
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

// The record keeps separateAxes ahead of frequency, unlike the members.
template <class TransferFunction> void NoiseModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    ParticleSystemModule::Transfer(transfer);
    for (auto field : {std::make_pair(&strength, "strength"), std::make_pair(&strengthY, "strengthY"),
                       std::make_pair(&strengthZ, "strengthZ")})
    {
        MinMaxCurve::TransferField(*field.first, transfer, field.second);
        KeepScalars(*field.first, -100000.0f, 100000.0f);
    }
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(frequency, "frequency");
    Keep(frequency, 0.0001f, 100000.0f);
    transfer.Transfer(damping, "damping");
    transfer.Align();
    transfer.Transfer(octaves, "octaves");
    Keep(octaves, 1, 4);
    transfer.Transfer(octaveMultiplier, "octaveMultiplier");
    Keep(octaveMultiplier, 0.0f, 1.0f);
    transfer.Transfer(octaveScale, "octaveScale");
    Keep(octaveScale, 1.0f, 4.0f);
    transfer.Transfer(quality, "quality");
    Keep(quality, 0, 2);
    for (auto field : {std::make_pair(&scrollSpeed, "scrollSpeed"), std::make_pair(&remap, "remap"),
                       std::make_pair(&remapY, "remapY"), std::make_pair(&remapZ, "remapZ")})
    {
        MinMaxCurve::TransferField(*field.first, transfer, field.second);
        KeepScalars(*field.first, -100000.0f, 100000.0f);
    }
    transfer.Transfer(remapEnabled, "remapEnabled");
    transfer.Align();
    MinMaxCurve::TransferField(positionAmount, transfer, "positionAmount");
    MinMaxCurve::TransferField(rotationAmount, transfer, "rotationAmount");
    MinMaxCurve::TransferField(sizeAmount, transfer, "sizeAmount");
}
