#pragma once
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"

// No field is kept in bounds.
template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    MinMaxCurve::TransferField(x, transfer, "x");
    MinMaxCurve::TransferField(y, transfer, "y");
    MinMaxCurve::TransferField(z, transfer, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}
