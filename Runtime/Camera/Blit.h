#pragma once
#include <cstdint>

class Material;
class Texture;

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
