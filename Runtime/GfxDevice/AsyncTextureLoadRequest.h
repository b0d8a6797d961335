#pragma once
#include <cstdint>
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Utilities/CoreString.h"

// One asynchronous texture load, from its start until its upload has run or its read has failed.
// The texture code fills the rest of the load's state; the pool only recycles the record.
struct AsyncTextureLoadRequest
{
    // First word links the record while it lies on the pool's free list.
    AtomicNode node;
    int32_t textureIDs[2];
    uint32_t readDescription[4];
    core::string path;
    core::string textureName;
    uint8_t conversionStage;

    AsyncTextureLoadRequest()
        : textureIDs(), readDescription(), path(kMemString), textureName(kMemString), conversionStage(0)
    {
        node._next = nullptr;
    }
};
