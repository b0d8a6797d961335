#pragma once
#include <cstdint>
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// A culling mask as lights and probes store it: a "BitField" of version 2 holding "m_Bits".
struct StoredBitField
{
    uint32_t* bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(*bits, "m_Bits", static_cast<TransferMetaFlags>(0x400001));
    }
};
