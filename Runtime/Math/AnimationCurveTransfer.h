/*
 * Moves keyframes and animation curves through a transfer object, with one field walk serving
 * reads and writes alike.
 */
#pragma once
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// Seven 4-byte values in field order: arrays of float keys are read as one block.
template <> struct IsStreamMemoryImage<KeyframeTpl<float>> : std::true_type
{
};

// For float keys this call order must match the member order in memory, or block reads and
// field-by-field transfers would disagree.
template <typename T> template <class TransferFunction> void KeyframeTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
    transfer.Transfer(inSlope, "inSlope");
    transfer.Transfer(outSlope, "outSlope");
    transfer.Transfer(weightedMode, "weightedMode");
    transfer.Transfer(inWeight, "inWeight");
    transfer.Transfer(outWeight, "outWeight");
}

template <typename T> template <class TransferFunction> void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kHideInEditorMask);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kHideInEditorMask);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", kHideInEditorMask);
    // A cached cubic describes the keys from before the read; if kept, it would still answer
    // queries inside its old time span.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        InvalidateCache();
}
