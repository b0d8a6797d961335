#pragma once
#include <cstdint>

class Material;
class RenderTexture;
class Shader;
class ShaderKeywordSet;
class ShaderPassContext;
class ShaderPropertySheet;
class Texture;
struct Vector2f;

// Bits of every blit's flags.
enum BlitFlags : uint32_t
{
    kBlitSetRenderTarget = 1,
    kBlitSetMainTexture = 2,
    kBlitKeepViewport = 4,
};

// Slots of the built-in blit materials.
enum BuiltinBlitMaterial : int32_t
{
    kBlitMaterialCopy = 0,
    kBlitMaterialTexArraySlice = 1,
    kBlitMaterialCopyDepth = 2,
    kBlitMaterialConvertTexture = 3,
    kBlitMaterialToDepth = 4,
    kBlitMaterialToDepthMSAA = 5,
    kBlitMaterialTexArraySliceToDepth = 6,
    kBlitMaterialTexArraySliceToDepthMSAA = 7,
    kBuiltinBlitMaterialCount = 8,
};

// The shader name a slot's material is made from; null past the table.
const char* GetBlitMaterialShaderName(int32_t slot);

// The slot's material, made on first use and kept; null (after logging) while its shader is missing,
// so a later call looks again.
Material* GetBlitMaterial(int32_t slot);
Material* GetConvertTextureMaterial();
// Forgets the materials (the object system owns and destroys them).
void ClearBlitMaterials();

// The built-in material a copy from the source uses: depth-format render textures need their own.
int32_t SelectBlitMaterialSlot(const Texture* source);

// The passes [first, end) a blit draws for the pass index (-1: all of them). A bad index logs the
// error and answers false before anything touches the device.
bool ResolveBlitPassRange(int32_t passIndex, int32_t passCount, const char* materialName, int32_t& firstPass,
                          int32_t& endPass);

// Copies source into destination (either null: the back buffer) with the built-in material. A null
// source grabs the current camera's pixels into the destination; source == destination does nothing.
void BlitTexture(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                 const Vector2f& scale, const Vector2f& offset, uint32_t flags);
// Through a caller's material; passIndex -1 draws all passes, cubeFace -1 none.
void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                      Material& material, int32_t passIndex, uint32_t flags, int32_t cubeFace, const Vector2f& scale,
                      const Vector2f& offset);
// The core both end in: the material's sheet, keywords and render-state key, its name for messages.
// A pass index out of range logs the error before any device state changes. The device's matrices,
// wireframe flag and the context's keywords come back; the target and viewport stay as the blit left them.
void BlitPasses(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                const ShaderPropertySheet* materialProperties, const ShaderKeywordSet& materialKeywords,
                uint32_t stateKey, const char* materialName, Shader& shader, int32_t passIndex, uint32_t flags,
                const Vector2f& scale, const Vector2f& offset, int32_t cubeFace);
