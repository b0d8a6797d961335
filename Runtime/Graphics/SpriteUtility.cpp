/*
 * Helpers for sprite rendering: mapping sprite positions to texture coordinates, converting
 * colours for the active colour space, and marking loaded sprites dirty. The last is plugged into
 * the texture hooks by a static registration at the end, whose callbacks read the whole hook
 * table, change one entry and write it back, so the other hooks are kept.
 */
#include "Runtime/Graphics/SpriteUtility.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/TextureHooks.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

const char* const kSpriteOutlineUnreadableMessage =
    "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture "
    "readable?";
const char* const kSpriteMeshTooManyVerticesMessage =
    "Sprite mesh generation needs more than 65536 vertices; the rectangle mesh is used instead.";

void MapSpritePointsToUV(uint8_t* uvOut, uint32_t uvStride, const uint8_t* positions, uint32_t positionStride,
                         uint32_t count, float wt, float ht, const Vector2f& pivot, const Rectf& spriteRect,
                         const float t[4], const Rectf& textureRect, uint32_t rotation,
                         const Vector2f& textureRectOffset)
{
    if (rotation > 3)
        return;
    // X and Y are the right and top edges of the texture rectangle in texture pixels; subtracting
    // its width or height gives the opposite edge.
    const float X = textureRectOffset.x + textureRect.width + t[1] - spriteRect.width * pivot.x;
    const float Y = textureRectOffset.y + textureRect.height + t[3] - spriteRect.height * pivot.y;
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[2];
        // Copies x and y only; a z behind them is stepped over by the stride. The copy also works
        // for unaligned input.
        std::memcpy(p, positions + size_t(i) * positionStride, sizeof(p));
        float uv[2] = {(p[0] * t[0] + t[1]) / wt, (p[1] * t[2] + t[3]) / ht};
        // Rotation 1 mirrors u, 2 mirrors v and 3 both. Mirroring is left edge plus right edge
        // minus the coordinate: between pixels 10 and 30, 12 becomes 28.
        if (rotation == 1 || rotation == 3)
            uv[0] = (X - textureRect.width) / wt + X / wt - uv[0];
        if (rotation == 2 || rotation == 3)
            uv[1] = (Y - textureRect.height) / ht + Y / ht - uv[1];
        std::memcpy(uvOut + size_t(i) * uvStride, uv, sizeof(uv));
    }
}

float SpriteGammaToLinear(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    if (v == 1.0f)
        return 1.0f;
    // Values above 1 follow a plain 2.2 power, so 2 becomes about 4.59. Exactly 1 was returned
    // above and stays exact.
    return std::pow(v, 2.2f);
}

ColorRGBA32 ConvertSpriteColor(const ColorRGBAf& color)
{
    ColorRGBAf c = color;
    // Only red, green and blue are converted; alpha is kept as it is.
    if (GetActiveColorSpace() == 1)
    {
        c.r = SpriteGammaToLinear(c.r);
        c.g = SpriteGammaToLinear(c.g);
        c.b = SpriteGammaToLinear(c.b);
    }
    return ColorRGBA32(c);
}

void MarkAllSpritesDirty()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Sprite, sprites, false);
    for (Object* o : sprites)
        static_cast<Sprite*>(o)->MarkRenderDataDirty();
}

namespace
{
// Textures uploaded again invalidate every sprite's texture coordinates and buffers.
void InstallSpriteTextureHook(void*)
{
    TextureHooks hooks = GetTextureHooks();
    hooks.markAllSpritesDirty = &MarkAllSpritesDirty;
    SetTextureHooks(hooks);
}

void RemoveSpriteTextureHook(void*)
{
    TextureHooks hooks = GetTextureHooks();
    // Clears the entry only if it is still this function, so a hook installed later by other code
    // survives.
    if (hooks.markAllSpritesDirty == &MarkAllSpritesDirty)
        hooks.markAllSpritesDirty = nullptr;
    SetTextureHooks(hooks);
}

StaticInitRegistration s_SpriteTextureHook(&InstallSpriteTextureHook, &RemoveSpriteTextureHook);
} // namespace
