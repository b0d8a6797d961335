#pragma once
#include <cstdint>

class Camera;
class RenderTexture;
class ShaderPassContext;
class SharedLightState;

// Resolves a directional light's cascaded map against the camera's depth into a screen-sized
// "Screenspace ShadowMap" texture. Null when screen-space shadows are switched off in the graphics
// settings; the light's map is then released (unless the camera renders stereo) and the caller
// draws the light without shadows. The caller releases the returned texture.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightState& light, RenderTexture* shadowMap,
                                         int32_t shadowType, int32_t shadowProjection, ShaderPassContext& passContext,
                                         uint32_t targetFlags);

// The pass of the collector shader for the filtering case: the "ShadowmapFilter" tagged pass, else 0.
class Material;
int32_t FindShadowCollectorPass(Material& material, bool soft, bool inverseProjection);

// Drops the cached collector material (engine clean-up and tests).
void ResetScreenSpaceShadowMaterial();
