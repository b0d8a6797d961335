#pragma once
#include <algorithm>
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

template <class TransferFunction> void SizeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    MinMaxCurve::TransferField(curve, transfer, "curve");
    MinMaxCurve::TransferField(y, transfer, "y");
    MinMaxCurve::TransferField(z, transfer, "z");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

template <class TransferFunction> void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    MinMaxCurve::TransferField(curve, transfer, "curve");
    MinMaxCurve::TransferField(y, transfer, "y");
    MinMaxCurve::TransferField(z, transfer, "z");
    transfer.Transfer(range, "range", kTransferUsingFlowMappingStyle);
    range.x = std::max(range.x, 0.0f);
    range.y = std::max(range.y, 0.0f);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}
