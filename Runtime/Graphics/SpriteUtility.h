#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class SharedMeshData;
class Texture2D;

extern const char* const kSpriteOutlineUnreadableMessage;
extern const char* const kSpriteMeshTooManyVerticesMessage;

enum SpriteOutlineResult
{
    kSpriteOutlineDone = 0,
    // No texture, or a region outside it: nothing produced, nothing logged.
    kSpriteOutlineNothing,
    kSpriteOutlineUnreadable,
    // The tessellation needs more vertices than 16-bit indices reach; the mesh is left untouched.
    kSpriteOutlineTooManyVertices,
};

// Outlines of the opaque parts of rect in the texture (or the given custom paths, in pixels relative
// to the rectangle centre), optionally tessellated into meshData. Paths come back in pixels relative
// to the offset point; outBounds in region pixels.
SpriteOutlineResult GenerateSpriteOutlineFromTexture(const PPtr<Texture2D>& texture, const Rectf& rect,
                                                     const Vector2f& offset, uint8_t alphaThreshold, bool keepHoles,
                                                     int32_t extrude, int32_t mode, bool noRounding,
                                                     float pixelsToUnits, float detail, OutlinePaths* paths,
                                                     SharedMeshData* meshData, Rectf* outBounds,
                                                     Vector4f* outPixelTransform);

// Texture coordinates of sprite-space positions; packing rotation above 3 writes nothing.
void MapSpritePointsToUV(uint8_t* uvOut, uint32_t uvStride, const uint8_t* positions, uint32_t positionStride,
                         uint32_t count, float textureWidth, float textureHeight, const Vector2f& pivot,
                         const Rectf& spriteRect, const float pixelTransform[4], const Rectf& textureRect,
                         uint32_t packingRotation, const Vector2f& textureRectOffset);

// Gamma to linear in linear colour space, then to bytes.
ColorRGBA32 ConvertSpriteColor(const ColorRGBAf& color);
float SpriteGammaToLinear(float v);

// Sets both refresh flags of every loaded sprite.
void MarkAllSpritesDirty();
