#pragma once
#include <algorithm>
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"

// Keeping rules the modules apply right after a field, in every transfer kind: a write stores the
// value held before and leaves the kept one in memory.
namespace particle_module_transfer
{
template <class T> void Keep(T& value, T minimum, T maximum)
{
    value = std::min(std::max(value, minimum), maximum);
}

inline void KeepScalars(MinMaxCurve& curve, float minimum, float maximum)
{
    curve.SetScalar(std::min(std::max(curve.GetScalar(), minimum), maximum));
    curve.SetMinScalar(std::min(std::max(curve.GetMinScalar(), minimum), maximum));
    curve.SetPolynomialValid(curve.BuildCurves());
}

// A curve whose scalars may not fall below 0; the optimized form is built from the kept scalar.
template <class TransferFunction>
void TransferNonNegativeCurve(MinMaxCurve& curve, TransferFunction& transfer, const char* name)
{
    MinMaxCurve::TransferField(curve, transfer, name);
    if (curve.GetScalar() <= 0.0f)
        curve.SetScalar(0.0f);
    curve.SetPolynomialValid(curve.BuildCurves());
    if (curve.GetMinScalar() <= 0.0f)
        curve.SetMinScalar(0.0f);
}
} // namespace particle_module_transfer
