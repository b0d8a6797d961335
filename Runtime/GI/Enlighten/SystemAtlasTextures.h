#pragma once
#include <atomic>
#include <cstdint>

// The textures of one atlas that several GI systems are packed into: [0] irradiance, [1] realtime
// directionality, [2] the systems' precomputed RGB images. The kit's threads set changed and ready
// when they commit a solve; the main thread clears changed when it uploads.
struct SystemAtlasTextures
{
    static constexpr int32_t kTextureCount = 3;

    int32_t textures[kTextureCount] = {0, 0, 0};
    std::atomic<uint8_t> changed[kTextureCount] = {{0}, {0}, {0}};
    std::atomic<uint8_t> ready[kTextureCount] = {{0}, {0}, {0}};
    // Two per system placed: irradiance and directionality.
    std::atomic<int32_t> users{1};
    int32_t reserved = 0;

    // Destroys the textures when no system uses the atlas; logs and keeps them otherwise.
    void Release();
};
