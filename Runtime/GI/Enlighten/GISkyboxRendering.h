#pragma once
#include <cstdint>

class ImageReference;
class Material;
class RenderSettings;

// The skybox drawn into six faceSize x faceSize faces on the graphics device, read back and turned
// into linear RGBA floats (faces +X, -X, +Y, -Y, +Z, -Z). False, with out untouched, when the device
// is in no state to draw, no temporary target is free or the sun's transform is missing.
bool RenderGISkyboxFaces(Material& skybox, const RenderSettings& settings, int32_t faceSize, float* out);

// One read-back face (ARGB32 or ARGBFloat) into out, scaled by scale; viaGamma converts the
// values to gamma before scaling. Other formats are left unconverted.
void ConvertGISkyboxFace(const ImageReference& face, float scale, bool viaGamma, float* out);

// Makes the sky renderer the one the GI environment uses when the sky is a skybox material.
void InstallGISkyboxRenderer();
