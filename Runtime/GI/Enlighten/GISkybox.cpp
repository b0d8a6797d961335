/*
 * Fills six cube faces with linear RGBA floats from the scene's ambient settings. ProcessSkybox
 * picks the source: a skybox material goes to the installed renderer callback, and otherwise the
 * faces get constant colours computed here. The callback is shared static state and has to be
 * installed before a material can be drawn.
 */
#include "Runtime/GI/Enlighten/GISkybox.h"
#include <algorithm>
#include <cstddef>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Shaders/Material.h"

namespace
{
GISkyboxRenderer s_Renderer = nullptr;

void FillFace(float* face, size_t texels, const float rgba[4])
{
    for (size_t i = 0; i < texels; ++i)
        std::copy(rgba, rgba + 4, face + i * 4);
}

// A gradient colour goes through an 8-bit image first, as the drawn faces do.
float ThroughByte(float v)
{
    // An input of 0.5 becomes byte 128, so 128 / 255, about 0.502, is what gets converted to
    // linear.
    const float clamped = std::min(std::max(v, 0.0f), 1.0f);
    const int byte = static_cast<int>(clamped * 255.0f + 0.5f);
    return LightGammaToLinear(static_cast<float>(byte) / 255.0f);
}
} // namespace

Material* GetGISkyboxMaterial(const RenderSettings& settings)
{
    return PPtrResolveTyped<Material>(settings.GetSkyboxMaterial(), false);
}

void SetGISkyboxRenderer(GISkyboxRenderer renderer)
{
    s_Renderer = renderer;
}

bool ProcessSkybox(int32_t faceSize, float* out)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr && ProcessSkybox(*settings, faceSize, out);
}

bool ProcessSkybox(const RenderSettings& settings, int32_t faceSize, float* out)
{
    const size_t texels = size_t(faceSize) * size_t(faceSize);
    const int32_t mode = settings.GetAmbientMode();
    // Mode 0 without a material drops through to the flat sky colour at the end; in other modes a
    // set material is ignored.
    Material* skybox = mode == 0 ? GetGISkyboxMaterial(settings) : nullptr;
    if (skybox != nullptr)
        return s_Renderer != nullptr && s_Renderer(*skybox, settings, faceSize, out);
    if (mode == 1)
    {
        const ColorRGBAf equator = settings.GetAmbientEquatorColor();
        const ColorRGBAf sky = settings.GetAmbientSkyColor();
        const ColorRGBAf ground = settings.GetAmbientGroundColor();
        // Faces +x, -x, +y, -y, +z, -z.
        const ColorRGBAf* faces[6] = {&equator, &equator, &sky, &ground, &equator, &equator};
        for (int f = 0; f < 6; ++f)
        {
            const float rgba[4] = {ThroughByte(faces[f]->r), ThroughByte(faces[f]->g), ThroughByte(faces[f]->b), 1.0f};
            FillFace(out + size_t(f) * texels * 4, texels, rgba);
        }
        return true;
    }
    // The flat colour skips the 8-bit step and keeps the sky's own alpha, where the gradient
    // writes 1.
    const ColorRGBAf sky = settings.GetAmbientSkyColor();
    const float rgba[4] = {LightGammaToLinear(sky.r), LightGammaToLinear(sky.g), LightGammaToLinear(sky.b), sky.a};
    FillFace(out, texels * 6, rgba);
    return true;
}
