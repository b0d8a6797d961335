#pragma once
#include <cstdint>

class Material;
class RenderSettings;

// The skybox material of the render settings, or null.
Material* GetGISkyboxMaterial(const RenderSettings& settings);

// Draws a skybox material into six square faces of linear RGBA floats, as the render loops do; the
// render layer installs it. False when the sky could not be drawn (the output is then untouched).
typedef bool (*GISkyboxRenderer)(Material& skybox, const RenderSettings& settings, int32_t faceSize, float* out);
void SetGISkyboxRenderer(GISkyboxRenderer renderer);

// Six faces of faceSize x faceSize linear RGBA texels from the scene's ambient source: the drawn
// skybox, a gradient (equator around, sky up, ground down) or the flat sky colour. False only when
// the skybox could not be drawn.
bool ProcessSkybox(int32_t faceSize, float* out);
bool ProcessSkybox(const RenderSettings& settings, int32_t faceSize, float* out);
