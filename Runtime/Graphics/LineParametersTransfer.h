/*
 * Reads and writes LineParameters, and converts older data while reading. Version 1 data goes
 * through ReadVersion1Fields before the current fields are transferred, and data up to version 2
 * has its shadow bias replaced at the end. Both conversions are compiled only for
 * ConvertingReadTransfer.
 */
#pragma once
#include <type_traits>
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace line_transfer
{
// Version 1 kept two widths and two colours where later data has the curve and the gradient.
inline void ReadVersion1Fields(LineParameters& parameters, ConvertingReadTransfer& transfer)
{
    float startWidth = 1.0f, endWidth = 1.0f;
    transfer.Transfer(startWidth, "startWidth");
    // Saved at once, because the next Transfer changes what DidReadLastField reports. One width
    // found is enough to convert, and the other then stays at 1.
    const bool haveStart = transfer.DidReadLastField();
    transfer.Transfer(endWidth, "endWidth");
    if (haveStart || transfer.DidReadLastField())
        parameters.SetStartAndEndWidths(startWidth, endWidth);
    ColorRGBA32 colors[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    const bool haveStartColor = gradient_transfer::ReadPackedColor(transfer, "m_StartColor", colors[0]);
    const bool haveEndColor = gradient_transfer::ReadPackedColor(transfer, "m_EndColor", colors[1]);
    // Without either colour the gradient keeps its present keys; a single one is paired with
    // opaque white.
    if (haveStartColor || haveEndColor)
        parameters.SetEvenlySpacedColors(colors, 2);
}
} // namespace line_transfer

template <class TransferFunction> void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsOldVersion(1))
            line_transfer::ReadVersion1Fields(*this, transfer);
    transfer.Transfer(widthMultiplier, "widthMultiplier");
    transfer.Transfer(widthCurve, "widthCurve");
    transfer.Transfer(colorGradient, "colorGradient");
    transfer.Transfer(numCornerVertices, "numCornerVertices");
    transfer.Transfer(numCapVertices, "numCapVertices");
    transfer.Transfer(alignment, "alignment");
    transfer.Transfer(textureMode, "textureMode");
    transfer.Transfer(shadowBias, "shadowBias");
    transfer.Transfer(generateLightingData, "generateLightingData");
    transfer.Align();
    // Has to follow the transfer of shadowBias, which could otherwise put another value over the
    // 0.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(2))
            shadowBias = 0.0f;
}
