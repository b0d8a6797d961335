#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Where the bulk data of an object lives outside the serialized object (a texture's pixels in a
// separate resource file). Transferred by each kind's TransferStreamingInfo.
struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    core::string path;
};
