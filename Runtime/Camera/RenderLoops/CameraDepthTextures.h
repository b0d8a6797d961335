#pragma once
#include <cstdint>

class Camera;
class CullResults;
class Object;
class RendererSceneSnapshot;
class ShaderPassContext;
struct CameraRenderingHooks;
struct ColorRGBAf;

// The camera's depth and depth-normals textures ("_CameraDepthTexture",
// "_CameraDepthNormalsTexture"): which of them a render needs, rendered into temporaries before the
// main pass with camera events 0 to 3 around them, returned at the end of the render.
void UpdateDepthTextures(Camera& camera, CullResults& results, RendererSceneSnapshot* scene, int32_t renderFlags);
// False (the previous texture returned, the globals unchanged) when no temporary is given.
bool RenderDepthTexture(Camera& camera, CullResults& results, RendererSceneSnapshot& scene, ShaderPassContext& context,
                        int32_t renderFlags);
// False also when the graphics settings' depth-normals shader is not set or gone.
bool RenderCameraDepthNormalsTexture(Camera& camera, CullResults& results, RendererSceneSnapshot& scene,
                                     ShaderPassContext& context, int32_t renderFlags);
// Clears the active target to the colour, draws the scene with the shader's subshaders picked by
// "RenderType", and publishes the texture under both property names, between the two events.
void RenderReplacementIntoTexture(Camera& camera, RendererSceneSnapshot& scene, ShaderPassContext& context,
                                  int32_t renderFlags, Object* shader, Object* texture, const char* propertyA,
                                  const ColorRGBAf& clearColor, const char* propertyB, int32_t firstEvent,
                                  int32_t secondEvent);
// Returns both depth textures of the camera to the pool.
void ReleaseTempRenderTextures(Camera& camera);

// The two camera-rendering hooks above.
void SetCameraDepthTextureHooks(CameraRenderingHooks& hooks);
