/*
 * Passes the base settings and then the gradient through one transfer object, for any transfer
 * type.
 */
#pragma once
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"

template <class TransferFunction> void ColorModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(gradient, "gradient");
}
