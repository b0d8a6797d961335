#pragma once
#include <algorithm>
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/MultiModeParameter.h"

// Each keeping rule runs right after its field in every kind, so a write stores the value held
// before and leaves the kept one in memory. The owner keeps value.
template <class TransferFunction> void MultiModeParameter::Transfer(TransferFunction& transfer)
{
    if (m_HasValue)
        transfer.Transfer(value, "value");
    transfer.Transfer(mode, "mode");
    mode =
        std::min(std::max(mode, static_cast<int32_t>(kMultiModeRandom)), static_cast<int32_t>(kMultiModeBurstSpread));
    transfer.Transfer(spread, "spread");
    spread = std::min(std::max(spread, 0.0f), 1.0f);
    transfer.Transfer(speed, "speed");
    // Every kind rebuilds the optimized form, so the per-step phase update never walks the keys.
    speed.SetPolynomialValid(speed.BuildCurves());
}
