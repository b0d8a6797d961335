/*
 * Reads and writes a MinMaxGradient with one template: the mode, then two colours, then two
 * gradients. The mode goes first because it decides which gradients are kept, yet both gradient
 * fields are transferred in any mode, so the layout does not depend on it.
 */
#pragma once
#include <type_traits>
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace min_max_gradient_transfer
{
// Old data packs each colour in one word, red in the lowest byte; a colour it lacks reads white.
inline void ReadPackedColor(ConvertingReadTransfer& transfer, const char* name, ColorRGBAf& color)
{
    ColorRGBA32 packed(255, 255, 255, 255);
    gradient_transfer::ReadPackedColor(transfer, name, packed);
    color = packed.ToColorRGBAf();
}
} // namespace min_max_gradient_transfer

template <class TransferFunction> void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    bool colorsRead = false;
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Up to version 1 the colours are packed words, later they are floats; colorsRead stops
        // the float transfer from running over converted values.
        if (transfer.IsVersionAtMost(1))
        {
            min_max_gradient_transfer::ReadPackedColor(transfer, "minColor", minColor);
            min_max_gradient_transfer::ReadPackedColor(transfer, "maxColor", maxColor);
            colorsRead = true;
        }
    }
    if (!colorsRead)
    {
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
    }
    // Computed after the mode's transfer, so a read goes by the mode just loaded.
    const bool keepsMax = minMaxState == kMinMaxGradientGradient || minMaxState == kMinMaxGradientTwoGradients ||
                          minMaxState == kMinMaxGradientRandomColor;
    const bool keepsMin = minMaxState == kMinMaxGradientTwoGradients;
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // Data for an unused gradient lands in a local and is dropped; a gradient the object
        // already holds keeps its keys.
        Gradient unusedMax, unusedMin;
        transfer.Transfer(keepsMax ? GetOrCreateMaxGradient() : unusedMax, "maxGradient");
        transfer.Transfer(keepsMin ? GetOrCreateMinGradient() : unusedMin, "minGradient");
    }
    else
    {
        // Stands in for a gradient that is unused or was never created, so the field is still
        // written.
        Gradient defaults;
        transfer.Transfer(keepsMax && m_MaxGradient != nullptr ? *m_MaxGradient : defaults, "maxGradient");
        transfer.Transfer(keepsMin && m_MinGradient != nullptr ? *m_MinGradient : defaults, "minGradient");
    }
}
