#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class Texture2D;

// One checked conversion for the render-target layer: the element drawn into a temporary render
// texture of the destination's format, then copied level by level into the destination element.
struct TextureConversionRequest
{
    Texture* source = nullptr;
    int32_t sourceElement = 0;
    Texture* destination = nullptr;
    int32_t destinationElement = 0;
    int32_t renderTextureFormat = 0;
    // Read and write the temporary as sRGB.
    bool sRGB = false;
};

// What layers above the texture classes add to them: the global property sheet, sprites, mip
// streaming and render targets. Each installs its own hooks at start-up; a hook left null means that
// layer is not there, and the texture code behaves as if it had nothing to do.
struct TextureHooks
{
    // The global shader property sheet forgets every texture property that holds the id.
    void (*clearGlobalTextureReferences)(TextureID texture);
    // Every loaded sprite refreshes its cached render data (textures were uploaded again).
    void (*markAllSpritesDirty)();
    // Mip streaming: a 2D texture joins or leaves the streaming manager.
    void (*addStreamingTexture)(Texture2D& texture);
    void (*removeStreamingTexture)(Texture2D& texture);
    // Mip streaming is on, and how many top mips it currently leaves out for the texture.
    bool (*isStreamingActive)();
    int32_t (*getStreamingMipSkip)(const Texture2D& texture);
    // Render textures: creates one's surfaces on demand; true when it has them afterwards.
    bool (*createRenderTexture)(Texture& texture);
    // Render textures and their temporary pool: draws and copies a checked conversion; false when no
    // temporary could be had.
    bool (*convertTextureThroughRenderTarget)(const TextureConversionRequest& request);
    // The scripting layer raises the managed exception for a texture scripts may not read; without
    // it the message is logged as an error.
    void (*raiseTextureNotReadable)(const char* message);
};

// Replaces every hook at once (a zeroed record removes them all).
void SetTextureHooks(const TextureHooks& hooks);
const TextureHooks& GetTextureHooks();
