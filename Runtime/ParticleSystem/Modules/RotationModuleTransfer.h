#pragma once
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

template <class TransferFunction> void RotationModule::Transfer(TransferFunction& transfer)
{
    MinMaxCurve* const curves[3] = {&x, &y, &curve};
    const char* const names[3] = {"x", "y", "curve"};
    particle_module_transfer::TransferAxisCurves(*this, transfer, curves, names);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// Unlike size by speed, the range follows the flag.
template <class TransferFunction> void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    MinMaxCurve* const curves[3] = {&x, &y, &curve};
    const char* const names[3] = {"x", "y", "curve"};
    particle_module_transfer::TransferAxisCurves(*this, transfer, curves, names);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    particle_module_transfer::TransferSpeedRange(range, transfer);
}
