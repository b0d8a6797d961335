#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class GfxDevice;
class RenderTexture;
class ShaderPassContext;
struct RenderSurfaceBase;

// Built-in temporaries of the camera stack that the depth helpers and the motion vectors use.
enum DepthHelperTemporary : int32_t
{
    kTemporaryDepthNormals = 4,
    kTemporaryDeferredDepth = 5,
    kTemporaryPrePassBaseDepth = 6,
    kTemporaryMotionVectors = 15,
};

// A quad over a normalised viewport rectangle whose normals carry each corner's camera-space
// position at the depth; passChannels is what applying the current pass returned. Mono quads use the
// matrices the caller set; in single-pass stereo one quad per eye over an orthographic 0..1 view.
void DrawViewportQuad(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& rect, float depth);
// The same with each eye's own rectangle in single-pass stereo; a mono quad covers the left one.
void DrawViewportQuadPerEye(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& leftRect,
                            const Rectf& rightRect, float depth);
// One eye's quad of the above, with the matrices the caller set.
void EmitViewportQuad(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& rect, float depth,
                      int32_t eye);

// The "Deferred Depth" copy of the current depth buffer; only the OpenGL ES 3 and desktop OpenGL
// devices resolve depth into a texture. False (outputs untouched) elsewhere or without a texture.
bool CreateDeferredDepthTexture(GfxDevice& device, int32_t depthFormat, RenderTexture*& outTexture,
                                uint32_t& outTextureID, bool& outFlag);

// The "Deferred BasePassDepth" texture: the pre-pass base passes of the opaque entries, in the given
// order. Null without a texture.
RenderTexture* RenderPrePassBaseDepth(CameraLoopContext& context, const DrawList& opaqueList,
                                      const dynamic_array<uint32_t>& sortedIndices, ShaderPassContext& passContext);

// Leftover entries into the deferred depth buffer: unless allEntries, only those whose node receives
// shadows and whose shader has a shadow-caster pass.
void DrawLeftoverDepth(CameraLoopContext& context, RenderTexture* target, const DrawList* leftoverList,
                       RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, bool allEntries,
                       ShaderPassContext& passContext);

// The "Camera DepthNormals" texture, cleared to (0.5, 0.5, 1, 1) and combined with
// "Hidden/Internal-CombineDepthNormals"; published as "_CameraDepthNormalsTexture" and
// "_LastCameraDepthNormalsTexture". Null without the shader or a texture.
RenderTexture* RenderDepthNormalsTexture(CameraLoopContext& context, const DrawList& list,
                                         ShaderPassContext& passContext);

// Sets a global texture property of the pass context to a render texture.
void SetGlobalRenderTexture(ShaderPassContext& passContext, const char* name, RenderTexture* texture);
// The current camera stack's built-in temporary of the type (camera size), named and point
// filtered; null outside a stack or without a texture.
RenderTexture* GetNamedBuiltinTemporary(int32_t type, int32_t depthFormat, int32_t colorFormat, int32_t readWrite,
                                        uint32_t flags, int32_t antiAliasing, const char* name);
