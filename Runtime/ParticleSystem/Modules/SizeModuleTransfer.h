/*
 * Moves the fields of the two size modules through any transfer function. The field names and the
 * order of calls define the stored layout, so neither can change without affecting existing data.
 */
#pragma once
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

template <class TransferFunction> void SizeModule::Transfer(TransferFunction& transfer)
{
    MinMaxCurve* const curves[3] = {&curve, &y, &z};
    const char* const names[3] = {"curve", "y", "z"};
    /* Curves and names pair up by index, so both arrays must keep the same order. */
    particle_module_transfer::TransferAxisCurves(*this, transfer, curves, names);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

template <class TransferFunction> void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    MinMaxCurve* const curves[3] = {&curve, &y, &z};
    const char* const names[3] = {"curve", "y", "z"};
    particle_module_transfer::TransferAxisCurves(*this, transfer, curves, names);
    particle_module_transfer::TransferSpeedRange(range, transfer);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}
