/*
 * Passes the base settings, the gradient and the speed range through one transfer object, in that
 * order, for any transfer type.
 */
#pragma once
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"

template <class TransferFunction> void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(gradient, "gradient");
    particle_module_transfer::TransferSpeedRange(range, transfer);
}
