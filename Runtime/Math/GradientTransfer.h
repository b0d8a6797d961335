#pragma once
#include <cstring>
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace gradient_transfer
{
// Field names are the stored format.
inline const char* const* KeyNames()
{
    static const char* const names[Gradient::kMaxKeys] = {"key0", "key1", "key2", "key3",
                                                          "key4", "key5", "key6", "key7"};
    return names;
}
inline const char* const* ColorTimeNames()
{
    static const char* const names[Gradient::kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    return names;
}
inline const char* const* AlphaTimeNames()
{
    static const char* const names[Gradient::kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    return names;
}

// Keys of data of version 1 and older: one packed word whose bytes are r, g, b, a in stored order.
struct PackedKey
{
    uint32_t rgba;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rgba, "rgba", kHideInEditorMask);
    }
};

template <class TransferFunction> void TransferKeys(ColorRGBAf* keys, TransferFunction& transfer)
{
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        transfer.Transfer(keys[i], KeyNames()[i], kHideInEditorMask | kTransferUsingFlowMappingStyle);
}

// A packed colour of old data; false, leaving out untouched, when the data lacks the field.
inline bool ReadPackedColor(ConvertingReadTransfer& transfer, const char* name, ColorRGBA32& out)
{
    PackedKey packed = {out.GetUInt32()};
    transfer.Transfer(packed, name, kHideInEditorMask);
    if (!transfer.DidReadLastField())
        return false;
    // The read swapped a big-endian word; the bytes count in stored order, so swap it back.
    if (transfer.ConvertEndianess())
        SwapEndianBytes(packed.rgba);
    uint8_t bytes[4];
    std::memcpy(bytes, &packed.rgba, sizeof(bytes));
    out = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

inline void TransferKeys(ColorRGBAf* keys, ConvertingReadTransfer& transfer)
{
    if (!transfer.IsVersionAtMost(1))
    {
        TransferKeys<ConvertingReadTransfer>(keys, transfer);
        return;
    }
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        // A key the data lacks keeps its value unquantised.
        ColorRGBA32 packed(keys[i]);
        if (ReadPackedColor(transfer, KeyNames()[i], packed))
            keys[i] = packed.ToColorRGBAf();
    }
}
} // namespace gradient_transfer

template <class TransferFunction> void Gradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    gradient_transfer::TransferKeys(m_Keys, transfer);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], gradient_transfer::ColorTimeNames()[i], kHideInEditorMask);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], gradient_transfer::AlphaTimeNames()[i], kHideInEditorMask);
    transfer.Transfer(m_Mode, "m_Mode", kHideInEditorMask);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kHideInEditorMask);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kHideInEditorMask);
    transfer.Align();
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // Evaluation and the lookup table index at most eight keys of each kind.
        if (m_NumColorKeys > kMaxKeys)
            m_NumColorKeys = kMaxKeys;
        if (m_NumAlphaKeys > kMaxKeys)
            m_NumAlphaKeys = kMaxKeys;
        EnsureTwoColorKeys();
        EnsureTwoAlphaKeys();
    }
}
