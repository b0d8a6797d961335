#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Camera;
struct RenderTextureDesc;

// The camera's colour format for a temporary of its size; the render loops answer it.
typedef int32_t (*GrabColorFormatFunction)(bool hdr, bool restrictOnRenderer8, bool skip1010102);

// Fills pass application's grab services with the current camera and the temporary render-texture
// pool. Without a format function a camera grab takes ARGBHalf (2) for HDR, else ARGB32 (0).
void InstallGrabPassTextures(GrabColorFormatFunction chooseColorFormat);
// Forgets the grab textures (without releasing them) and empties the services.
void RemoveGrabPassTextures();

// The description of a grab for the camera: the active render texture's size and format, else the
// camera's pixel viewport. rect: the area of the current target that the grab copies.
void MakeGrabTextureDesc(const Camera& camera, RenderTextureDesc& desc, GfxRectInt& rect);
