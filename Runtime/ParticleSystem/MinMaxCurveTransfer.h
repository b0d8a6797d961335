#pragma once
#include <type_traits>
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace min_max_curve_transfer
{
// Value of a stored curve's first key, 0 for a curve without keys.
inline float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKeys()[0].value : 0.0f;
}
} // namespace min_max_curve_transfer

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(minScalar, "minScalar");
    const bool keepsMax = minMaxState == kMinMaxCurveCurve || minMaxState == kMinMaxCurveTwoCurves;
    const bool keepsMin = minMaxState == kMinMaxCurveTwoCurves;
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // A curve the mode does not use is read and dropped.
        AnimationCurve unusedMax, unusedMin;
        transfer.Transfer(keepsMax ? GetOrCreateMaxCurve() : unusedMax, "maxCurve", kHideInEditorMask);
        transfer.Transfer(keepsMin ? GetOrCreateMinCurve() : unusedMin, "minCurve", kHideInEditorMask);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Old data stored two constants as the first keys of two curves.
            if (minMaxState == kMinMaxCurveTwoScalars && transfer.IsVersionAtMost(1))
            {
                const float stored = scalar;
                minScalar = min_max_curve_transfer::FirstKeyValue(unusedMin) * stored;
                scalar = min_max_curve_transfer::FirstKeyValue(unusedMax) * stored;
            }
        }
        SetPolynomialValid(BuildCurves());
    }
    else
    {
        AnimationCurve empty;
        transfer.Transfer(keepsMax && m_MaxBlock != nullptr ? m_MaxBlock->curve : empty, "maxCurve",
                          kHideInEditorMask);
        transfer.Transfer(keepsMin && m_MinBlock != nullptr ? m_MinBlock->curve : empty, "minCurve",
                          kHideInEditorMask);
    }
}

// A module's named curve field; the optimized form follows whatever the pass left in the curve.
template <class TransferFunction>
void MinMaxCurve::TransferField(MinMaxCurve& curve, TransferFunction& transfer, const char* name)
{
    transfer.Transfer(curve, name);
    curve.SetPolynomialValid(curve.BuildCurves());
}
