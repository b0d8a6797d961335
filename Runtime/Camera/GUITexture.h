#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Material;
class Texture;

// Pixel snapping of GUI coordinates: the immediate-mode GUI sets the GUI-to-clip matrix, its inverse
// and the screen size when it begins drawing; snapping is off while either size is not positive.
void SetGUIClipMatrices(const Matrix4x4f& guiToClip, const Matrix4x4f& clipToGUI);
void SetGUIScreenSize(float width, float height);
// The point moved onto the nearest pixel (a pixel position of 10.5 goes to 10, 10.6 to 11); pixel
// receives that pixel position.
Vector2f SnapGUIPoint(const Vector2f& point, Vector2f& pixel);
// Both corners snapped; pixelRect receives the pixel rectangle.
Rectf SnapGUIRect(const Rectf& rect, Rectf& pixelRect);

// One GUI vertex (24 bytes): position, packed colour, first texture coordinate.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24, "the GUI vertex format is 24 bytes");

// The rectangle values the GUI shaders read, from the snapped rectangle.
struct GUIRectProperties
{
    float rect[4];         // "_Rect": x, y, w, h; a negative size written as 0
    float cornerRadii[4];  // "_CornerRadiuses"
    float borderWidths[4]; // "_BorderWidths"
};
void ComputeGUIRectProperties(const Rectf& snapped, const Vector4f& borderWidths, const Vector4f& cornerRadii,
                              GUIRectProperties& out);

// A textured screen rectangle, optionally a nine-slice with fixed borders (pixels), drawn through a
// GUI material (the built-in "Hidden/Internal-GUITexture" when none is given) with every pass, or
// only `pass` when it is not negative.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    const Vector4f& borderWidths, const Vector4f& cornerRadii, Material* material, int32_t pass);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int32_t pass);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material, int32_t pass);

// A hidden material for the named shader, kept by instance id so that a destroyed one is made again;
// null while the shader is missing.
Material* FindOrCreateGUIMaterial(const char* shaderName, int32_t& instanceID);
// The built-in GUI materials, created on the first draw; null while their shaders are missing.
Material* GetGUITextureMaterial();
Material* GetGUIRoundedRectMaterial();
