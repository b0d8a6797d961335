#pragma once
#include <cstdint>
#include <vector>

class CustomRenderTexture;
class CustomRenderTextureManager;
class Material;
class RenderTexture;

// What the manager needs of the materials layer, which sits above the render targets: the blit
// material, material hashes and texture references, and the draws themselves. The player installs it
// at start-up; without it initialisation clears to the colour and updates draw nothing.
struct CustomRenderTextureDrawHooks
{
    // The manager's own material of "Hidden/BlitCopy"; null while the shader is missing.
    Material* (*createBlitMaterial)();
    // The current hashes of the update and initialisation materials (0 for a missing one).
    void (*computeMaterialHashes)(const CustomRenderTexture& texture, int32_t& update, int32_t& initialization);
    // Instance ids of the textures the update and initialisation materials hold.
    void (*collectMaterialTextures)(const CustomRenderTexture& texture, std::vector<int32_t>& instanceIDs);
    // Draws the initialisation material or texture into the target's face (cube) or slice; false when
    // there is neither, and the target is cleared to the colour instead.
    bool (*drawInitialization)(CustomRenderTextureManager& manager, CustomRenderTexture& texture, RenderTexture& target,
                               int32_t faceOrSlice);
    // The update passes into the active target's face or slice.
    void (*drawUpdate)(CustomRenderTextureManager& manager, CustomRenderTexture& texture, int32_t faceOrSlice);
    // Sizes the update material's zone arrays to one draw's worth of zeros.
    void (*resetZoneArrays)(CustomRenderTexture& texture);
};

// Null clears them.
void SetCustomRenderTextureDrawHooks(const CustomRenderTextureDrawHooks* hooks);
const CustomRenderTextureDrawHooks* GetCustomRenderTextureDrawHooks();
