#pragma once
#include <algorithm>
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

template <class TransferFunction> void RotationModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    MinMaxCurve::TransferField(x, transfer, "x");
    MinMaxCurve::TransferField(y, transfer, "y");
    MinMaxCurve::TransferField(curve, transfer, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// Unlike size by speed, the range follows the flag.
template <class TransferFunction> void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    MinMaxCurve::TransferField(x, transfer, "x");
    MinMaxCurve::TransferField(y, transfer, "y");
    MinMaxCurve::TransferField(curve, transfer, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
    transfer.Transfer(range, "range", kTransferUsingFlowMappingStyle);
    range.x = std::max(range.x, 0.0f);
    range.y = std::max(range.y, 0.0f);
}
