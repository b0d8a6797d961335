#pragma once
#include <cstring>
#include <type_traits>
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace line_transfer
{
// A packed colour of old data; false, leaving out untouched, when the data lacks the field.
inline bool ReadPackedColor(ConvertingReadTransfer& transfer, const char* name, ColorRGBA32& out)
{
    gradient_transfer::PackedKey packed = {out.GetUInt32()};
    transfer.Transfer(packed, name);
    if (!transfer.DidReadLastField())
        return false;
    // The bytes count in stored order.
    if (transfer.ConvertEndianess())
        SwapEndianBytes(packed.rgba);
    uint8_t bytes[4];
    std::memcpy(bytes, &packed.rgba, sizeof(bytes));
    out = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Version 1 kept two widths and two colours where later data has the curve and the gradient.
inline void ReadVersion1Fields(LineParameters& parameters, ConvertingReadTransfer& transfer)
{
    float startWidth = 1.0f, endWidth = 1.0f;
    transfer.Transfer(startWidth, "startWidth");
    const bool haveStart = transfer.DidReadLastField();
    transfer.Transfer(endWidth, "endWidth");
    if (haveStart || transfer.DidReadLastField())
        parameters.SetStartAndEndWidths(startWidth, endWidth);
    ColorRGBA32 colors[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    const bool haveStartColor = ReadPackedColor(transfer, "m_StartColor", colors[0]);
    const bool haveEndColor = ReadPackedColor(transfer, "m_EndColor", colors[1]);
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
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(2))
            shadowBias = 0.0f;
}
