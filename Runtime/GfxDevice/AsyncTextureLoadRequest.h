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

    // The texture side of the load, filled and read by the texture code (plain values, so the record
    // stays independent of the texture classes).
    struct ImageSet
    {
        uint8_t* data;
        uint32_t imageSize;
        int32_t width;
        int32_t height;
        int32_t imageCount;
        int32_t format;
        int32_t mipCount;
    };
    uint32_t dataSize = 0;
    uint32_t faceDataSize = 0;
    uint32_t sliceDataSize = 0;
    int32_t imageCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t dataWidth = 0;
    int32_t dataHeight = 0;
    float mipBias = 0.0f;
    int32_t format = 0;
    int32_t colorSpace = 0;
    uint32_t settingsFlags = 0;
    uint8_t uploadFlags = 0;
    uint8_t* data = nullptr;
    uint8_t* preparedData = nullptr;
    ImageSet imageSets[2] = {};
    // The texture told when the read has ended, or null.
    void* notifyTexture = nullptr;

    AsyncTextureLoadRequest()
        : textureIDs(), readDescription(), path(kMemString), textureName(kMemString), conversionStage(0)
    {
        node._next = nullptr;
    }
};

// The texture upload code's name for the record.
using AsyncTextureUploadRequest = AsyncTextureLoadRequest;
