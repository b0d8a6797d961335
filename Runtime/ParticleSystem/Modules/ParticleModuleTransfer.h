#pragma once
#include <algorithm>
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/DynamicArray.h"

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

// The base record and the three axis curves the size, rotation and force records begin with.
template <class TransferFunction>
void TransferAxisCurves(ParticleSystemModule& module, TransferFunction& transfer, MinMaxCurve* const curves[3],
                        const char* const names[3])
{
    module.ParticleSystemModule::Transfer(transfer);
    for (int axis = 0; axis < 3; ++axis)
        MinMaxCurve::TransferField(*curves[axis], transfer, names[axis]);
}

// A list as a "vector" node that aligns behind its elements; a stored count is checked against the
// bytes left before the list grows.
template <class Element> struct AlignedList
{
    dynamic_array<Element>& elements;
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(elements);
        transfer.Align();
    }
};

// A by-speed range: neither end below 0, in either order.
template <class TransferFunction>
void TransferSpeedRange(Vector2f& range, TransferFunction& transfer, const char* name = "range")
{
    transfer.Transfer(range, name, kTransferUsingFlowMappingStyle);
    range.x = std::max(range.x, 0.0f);
    range.y = std::max(range.y, 0.0f);
}
} // namespace particle_module_transfer
