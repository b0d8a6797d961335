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
