#pragma once
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The 96-bit humanoid mask as three words, as layers store it.
template <> struct SerializeTraits<animcore::HumanPoseMask>
{
    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction> static void Transfer(animcore::HumanPoseMask& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.word0, "word0");
        transfer.Transfer(data.word1, "word1");
        transfer.Transfer(data.word2, "word2");
    }
};
