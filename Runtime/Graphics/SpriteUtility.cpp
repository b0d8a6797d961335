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

SpriteOutlineResult GenerateSpriteOutlineFromTexture(const PPtr<Texture2D>& texturePtr, const Rectf& rect,
                                                     const Vector2f& offset, uint8_t alphaThreshold, bool keepHoles,
                                                     int32_t extrude, int32_t mode, bool noRounding,
                                                     float pixelsToUnits, float detail, OutlinePaths* paths,
                                                     SharedMeshData* meshData, Rectf* outBounds,
                                                     Vector4f* outPixelTransform)
{
    Texture2D* texture = texturePtr;
    if (texture == nullptr)
        return kSpriteOutlineNothing;
    const int32_t tw = texture->GetDataWidth(), th = texture->GetDataHeight();
    int32_t x0, y0, x1, y1;
    if (!ClampOutlineRegion(tw, th, rect.x, rect.y, rect.width, rect.height, x0, y0, x1, y1))
        return kSpriteOutlineNothing;
    const int32_t W = x1 - x0, H = y1 - y0;
    if (W <= 0 || H <= 0)
        return kSpriteOutlineNothing;
    const float u = float(W) * 0.5f + offset.x - (rect.x - float(x0));
    const float w = float(H) * 0.5f + offset.y - (rect.y - float(y0));
    if (outPixelTransform != nullptr)
        *outPixelTransform = Vector4f(pixelsToUnits, u + rect.x, pixelsToUnits, w + rect.y);

    // Outlines in region coordinates, with their bounds.
    OutlinePaths region;
    std::vector<Vector4f> bounds;
    const bool custom = paths != nullptr && !paths->empty();
    if (custom)
    {
        for (const std::vector<Vector2f>& p : *paths)
        {
            std::vector<Vector2f> shifted;
            Vector4f b(0, 0, 0, 0);
            for (size_t i = 0; i < p.size(); ++i)
            {
                const Vector2f q(p[i].x + float(W) * 0.5f, p[i].y + float(H) * 0.5f);
                shifted.push_back(q);
                if (i == 0)
                    b = Vector4f(q.x, q.y, q.x, q.y);
                b = Vector4f(std::min(b.x, q.x), std::min(b.y, q.y), std::max(b.z, q.x), std::max(b.w, q.y));
            }
            region.push_back(shifted);
            bounds.push_back(b);
        }
    }
    else
    {
        std::vector<ColorRGBA32> pixels(size_t(tw) * size_t(th));
        if (pixels.empty() || !texture->IsReadable() || !texture->GetPixels32(0, pixels.data(), int32_t(pixels.size())))
        {
            ErrorStringObject(kSpriteOutlineUnreadableMessage, texture->GetInstanceID());
            return kSpriteOutlineUnreadable;
        }
        std::vector<ColorRGBA32> cut(size_t(W) * size_t(H));
        for (int32_t y = 0; y < H; ++y)
            std::memcpy(&cut[size_t(y) * W], &pixels[size_t(y + y0) * tw + x0], size_t(W) * sizeof(ColorRGBA32));
        const int32_t clampedExtrude = extrude == 0 ? 1 : (extrude < 0 || extrude > 32 ? 32 : extrude);
        const float tolerance = detail >= 0 ? 1.0f - std::min(detail, 1.0f) : detail;
        SpriteOutlineTracer tracer;
        tracer.Trace(cut.data(), W, H, alphaThreshold, keepHoles, clampedExtrude, mode, tolerance);
        for (const SpriteOutlinePath& p : tracer.paths)
        {
            std::vector<Vector2f> points;
            for (const OutlinePoint& q : p.points)
                points.push_back(Vector2f(q.x, q.y));
            region.push_back(points);
            bounds.push_back(Vector4f(p.minX, p.minY, p.maxX, p.maxY));
        }
        if (paths != nullptr)
        {
            paths->clear();
            for (const std::vector<Vector2f>& p : region)
            {
                std::vector<Vector2f> out;
                for (const Vector2f& q : p)
                    out.push_back(Vector2f(q.x - u, q.y - w));
                paths->push_back(out);
            }
        }
    }

    SpriteOutlineResult result = kSpriteOutlineDone;
    if (meshData != nullptr)
    {
        std::vector<Vector2f> vertices;
        std::vector<uint16_t> indices;
        if (!TessellateOutlines(region, vertices, indices, !noRounding) && !region.empty())
        {
            // Keeping the mesh as it was beats indices that wrap around 65536.
            result = kSpriteOutlineTooManyVertices;
        }
        else
        {
            if (!indices.empty())
            {
                ResizeSpriteMeshVertices(*meshData, uint32_t(vertices.size()));
                ResizeSpriteMeshIndices(*meshData, uint32_t(indices.size()));
                StrideIterator pos = meshData->vertexData.MakeStrideIterator(kShaderChannelVertex);
                for (size_t i = 0; i < vertices.size(); ++i)
                {
                    const float p[3] = {(vertices[i].x - u) / pixelsToUnits, (vertices[i].y - w) / pixelsToUnits, 0};
                    std::memcpy(pos.pointer + i * pos.stride, p, sizeof(p));
                }
                uint16_t* out = reinterpret_cast<uint16_t*>(meshData->indexBuffer.data());
                for (size_t i = 0; i < indices.size(); ++i)
                    out[i] = indices[indices.size() - 1 - i];
            }
            SubMesh sm;
            sm.indexCount = uint32_t(indices.size());
            sm.vertexCount = indices.empty() ? 0 : uint32_t(vertices.size());
            meshData->subMeshes.clear();
            meshData->subMeshes.push_back(sm);
        }
    }
    if (outBounds != nullptr)
    {
        if (bounds.empty())
            *outBounds = Rectf{0, 0, float(W), float(H)};
        else
        {
            Vector4f b = bounds[0];
            for (const Vector4f& c : bounds)
                b = Vector4f(std::min(b.x, c.x), std::min(b.y, c.y), std::max(b.z, c.z), std::max(b.w, c.w));
            *outBounds = Rectf{b.x, b.y, b.z - b.x, b.w - b.y};
        }
    }
    return result;
}

void MapSpritePointsToUV(uint8_t* uvOut, uint32_t uvStride, const uint8_t* positions, uint32_t positionStride,
                         uint32_t count, float wt, float ht, const Vector2f& pivot, const Rectf& spriteRect,
                         const float t[4], const Rectf& textureRect, uint32_t rotation,
                         const Vector2f& textureRectOffset)
{
    if (rotation > 3)
        return;
    const float X = textureRectOffset.x + textureRect.width + t[1] - spriteRect.width * pivot.x;
    const float Y = textureRectOffset.y + textureRect.height + t[3] - spriteRect.height * pivot.y;
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[2];
        std::memcpy(p, positions + size_t(i) * positionStride, sizeof(p));
        float uv[2] = {(p[0] * t[0] + t[1]) / wt, (p[1] * t[2] + t[3]) / ht};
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
    return std::pow(v, 2.2f);
}

ColorRGBA32 ConvertSpriteColor(const ColorRGBAf& color)
{
    ColorRGBAf c = color;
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
    if (hooks.markAllSpritesDirty == &MarkAllSpritesDirty)
        hooks.markAllSpritesDirty = nullptr;
    SetTextureHooks(hooks);
}

StaticInitRegistration s_SpriteTextureHook(&InstallSpriteTextureHook, &RemoveSpriteTextureHook);
} // namespace
