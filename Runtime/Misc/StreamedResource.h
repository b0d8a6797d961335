#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Where a resource's bytes lie outside its serialized file: a clip's sound data in the resource file
// beside it. Stored as "m_Source", "m_Offset", "m_Size".
struct StreamedResource
{
    core::string m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};
