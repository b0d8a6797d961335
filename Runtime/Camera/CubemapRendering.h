#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class GfxDevice;
class Material;
class RenderTexture;
class ShaderPassContext;

// Faces in the order +X, -X, +Y, -Y, +Z, -Z; bit i of a face mask is face i.
enum
{
    kCubeFaceCount = 6,
};

// The four corner directions of each face (each followed by the next), and a fifth zero vector.
extern const Vector3f CubeFaceCorners[kCubeFaceCount][5];
// Rows 0 to 2 of the rotation part of each face's view matrix.
extern const Vector3f CubeFaceViewBasis[kCubeFaceCount][3];

// Writes every mip level and face of destination from the two cubemaps, blended by t clamped to
// [0, 1] ("Hidden/CubeBlend"). False when the shader is missing.
bool CubemapBlend(RenderTexture* sourceA, RenderTexture* sourceB, RenderTexture* destination, float t);

// Blurs the mip chain of a cube render texture for glossy reflections, ping-ponging between source
// and destination ("Hidden/CubeBlur", "Hidden/CubeCopy"). lastMip -1 runs through the last level.
// -1 when a shader is missing, else whether the whole chain is done (bit 5 of the face mask).
int32_t CubemapConvolve(RenderTexture* source, RenderTexture* destination, int32_t flags, int32_t faceMask,
                        int32_t firstMip, int32_t lastMip, bool finalize);

// One face quad of a pass at the given depth, its texture coordinates the face's corner directions.
void DrawCubeFaceQuad(GfxDevice& device, Material& material, ShaderPassContext& context, RenderTexture* target,
                      int32_t mip, int32_t face, float depth);

// The cube-pass materials made on first use; the module's clean-up drops them.
void ReleaseCubemapMaterials();

// The sampling level of the glossy chain's level D of a cube of size s (the finishing copy).
float CubemapConvolutionSampleLevel(int32_t level, int32_t size);
