#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector4.h"

struct AABB;
class Object;
class Renderer;
class Texture2D;

// A set-up that could not find its shader.
constexpr uint32_t kGIDebugPassFailed = 0xFFFFFFFFu;

// Writes both built-in lightmap scale-offsets ("vuruz_LightmapST", "vuruz_DynamicLightmapST") of the
// device and marks the built-ins changed.
void SetLightmapScaleOffset(const Vector4f& scaleOffset);

// Pass 0 of "Hidden/GIDebug/TextureUV" set up to show a GI texture of that kind; its channels, or
// kGIDebugPassFailed without the shader.
uint32_t SetGITextureMaterial(Texture2D& texture, int32_t kind, const Vector4f& lightmapST, const Vector4f& decodeHDR,
                              float exposure);
// "Hidden/GIDebug/UV1sAsPositions": staticUV1 -1 leaves the property, 0 realtime, 1 static UVs.
uint32_t SetUV1sAsPositionsMaterial(const ColorRGBAf& colour, const Vector4f& lightmapST, int32_t staticUV1);
uint32_t SetUnlitColorMaterial(const ColorRGBAf& colour);

// Whether a GI texture kind is laid out by the static lightmap UVs.
bool IsStaticGITextureKind(int32_t kind);

// The twelve edges of the box, grown by 1 % of its extent, as lines in world space.
void DrawRendererGIBounds(const AABB& bounds);
// The renderer's lightmap layout as a wireframe over the texture's rectangle.
void DrawRendererGILayout(int32_t kind, Renderer& renderer, bool highlighted);

// The GI texture in the screen's corner inside a border, the renderer's layout over it when the
// view scale is positive; nothing without a texture. Saves and restores the viewport and matrices.
void DrawGITextureView(Texture2D* texture, Object* renderer, int32_t kind, float viewScale);
// The debug view's drawing: a mesh renderer's world bounds, then the texture over it at scale 1.
void DrawGIDebugViewOf(Texture2D& texture, Object& renderer, int32_t kind);
