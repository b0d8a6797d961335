/*
 * Draws textured GUI rectangles, plain or nine-sliced. A draw works out texture coordinates, snaps
 * the rectangle to whole pixels, builds the vertices and indices on the stack, writes the
 * material's properties and then draws the same geometry once per selected pass. Two pieces of
 * state are shared by the whole file: the snapping matrices and screen size, which must be set
 * before a draw for snapping to take effect, and the instance IDs of the built-in materials, which
 * the draw itself fills in. The shorter overloads supply defaults and forward to the full one.
 */
#include "Runtime/Camera/GUITexture.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr int32_t kHideAndDontSave = 61;
constexpr int32_t kActiveColorSpaceLinear = 1;
constexpr int32_t kPaddedUsageMode = 6;

// The zero sizes keep snapping off until a positive screen size is set.
struct SnappingState
{
    Matrix4x4f guiToClip = Matrix4x4f::identity;
    Matrix4x4f clipToGUI = Matrix4x4f::identity;
    float width = 0.0f;
    float height = 0.0f;
};
SnappingState s_Snapping;

// Instance IDs, so that a material destroyed with the scene objects is made again.
int32_t s_TextureMaterial = 0;
int32_t s_RoundedRectMaterial = 0;

struct GUIPropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName rect{"_Rect"};
    FastPropertyName borderWidths{"_BorderWidths"};
    FastPropertyName cornerRadii{"_CornerRadiuses"};
    FastPropertyName pixelScale{"_PixelScale"};
    FastPropertyName manualTex2SRGB{"_ManualTex2SRGB"};
};

// The function-local static builds the names on the first call instead of during static
// initialization, and later draws reuse them.
const GUIPropertyNames& PropertyNames()
{
    static const GUIPropertyNames names;
    return names;
}

// ID 0 stands for no material. A destroyed object or one of another type gives null, which makes
// CreateMaterial build a new material.
Material* ResolveMaterial(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

// A live material is left alone, so calling this on every draw costs just a lookup. If the shader
// is not found the ID stays 0 and the next call tries again.
void CreateMaterial(const char* shaderName, int32_t& instanceID)
{
    if (ResolveMaterial(instanceID) != nullptr)
        return;
    // Cleared before the shader lookup, so that the early return below cannot leave a stale ID
    // behind.
    instanceID = 0;
    ScriptMapper* mapper = GetScriptMapper();
    Object* shader = mapper != nullptr ? mapper->FindShader(core::string(shaderName)) : nullptr;
    if (shader == nullptr || !shader->Is<Shader>())
        return;
    Material* material = Material::CreateMaterial(static_cast<Shader*>(shader), kHideAndDontSave);
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
}

void CreateGUIMaterials()
{
    CreateMaterial("Hidden/Internal-GUITexture", s_TextureMaterial);
    CreateMaterial("Hidden/Internal-GUIRoundedRect", s_RoundedRectMaterial);
}

MeshVertexFormat& GUIVertexFormat()
{
    // Position, colour, first texture coordinate: channel mask 25.
    static MeshVertexFormat* const s_Format = []
    {
        // The offsets 0, 12 and 16 must match the layout of GUIVertex: 12 bytes of position, 4 of
        // colour, 8 of texture coordinate. A change to that struct has to be repeated here.
        VertexChannelsInfo channels = {};
        channels.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        channels.channels[kShaderChannelColor] = ChannelInfo{0, 12, kVertexFormatColor, 4};
        channels.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kVertexFormatFloat, 2};
        return GetMeshVertexFormatManager().GetFormatForUpdate(channels);
    }();
    return *s_Format;
}

// Subtracting 1 flips the lowest set bit and those below it, so the AND is zero only when a single
// bit was set: 64 & 63 is 0, while 96 & 95 is 64. Zero and negative values are ruled out first.
bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The part of the texture's GPU size that holds content: below 1 only when the device padded a
// non-power-of-two texture up.
Vector2f ContentScale(const Texture& texture)
{
    const int32_t width = texture.GetDataWidth();
    const int32_t height = texture.GetDataHeight();
    const int32_t gpuWidth = texture.GetGPUWidth();
    const int32_t gpuHeight = texture.GetGPUHeight();
    const bool padded = (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && texture.GetDimension() == kTexDim2D &&
                        (gpuWidth != width || gpuHeight != height) && texture.GetUsageMode() != kPaddedUsageMode;
    if (!padded)
        return Vector2f(1.0f, 1.0f);
    // With mipmaps, the global texture limit skips the largest levels, so the ratio is taken at
    // the first level that remains. The max guards the shifts below against a negative count.
    const int32_t mip = texture.HasMipMap() ? std::max(0, Texture::GetMasterTextureLimit()) : 0;
    // Content 100 wide in a GPU width of 128 at mip 1 gives 50 / 64 = 0.78125. A GPU size shifted
    // down to 0 returns 1 instead of dividing by zero.
    const auto scale = [mip](int32_t content, int32_t gpu)
    {
        const int32_t gpuAtLevel = gpu >> mip;
        return gpuAtLevel < 1 ? 1.0f : static_cast<float>(content >> mip) / static_cast<float>(gpuAtLevel);
    };
    return Vector2f(scale(width, gpuWidth), scale(height, gpuHeight));
}

GUIVertex Vertex(float x, float y, ColorRGBA32 color, float u, float v)
{
    return GUIVertex{x, y, 0.0f, color, u, v};
}
} // namespace

// The two matrices must be inverses of each other: SnapGUIPoint goes to clip space through the
// first and comes back through the second.
void SetGUIClipMatrices(const Matrix4x4f& guiToClip, const Matrix4x4f& clipToGUI)
{
    s_Snapping.guiToClip = guiToClip;
    s_Snapping.clipToGUI = clipToGUI;
}

void SetGUIScreenSize(float width, float height)
{
    s_Snapping.width = width;
    s_Snapping.height = height;
}

// Goes from GUI to clip space, then to pixels, rounds there and returns the same way. At a width
// of 200, a clip x of 0.105 is pixel position 110.5; adding 0.48 and flooring gives 110, which is
// clip x 0.1 on the way back.
Vector2f SnapGUIPoint(const Vector2f& point, Vector2f& pixel)
{
    const float width = s_Snapping.width;
    const float height = s_Snapping.height;
    // The negated test also catches NaN sizes. With snapping off, pixel receives the GUI point
    // itself, so callers then get GUI units there.
    if (!(width > 0.0f && height > 0.0f))
    {
        pixel = point;
        return point;
    }
    const Vector3f clip = s_Snapping.guiToClip.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
    // 0.48 rather than 0.5: a coordinate exactly between two pixels goes to the lower one.
    pixel.x = std::floor(width * (clip.x + 1.0f) * 0.5f + 0.48f);
    pixel.y = std::floor(height * (clip.y + 1.0f) * 0.5f + 0.48f);
    // Clip z is carried over unrounded, so the inverse matrix starts from the depth the point had.
    const Vector3f snappedClip(pixel.x / width * 2.0f - 1.0f, pixel.y / height * 2.0f - 1.0f, clip.z);
    const Vector3f snapped = s_Snapping.clipToGUI.MultiplyPoint3(snappedClip);
    return Vector2f(snapped.x, snapped.y);
}

// The corners are snapped separately, not the origin and the size. Rectangles that share an edge
// coordinate therefore still share it after snapping, though a width may change slightly. A matrix
// that flips y gives pixelRect a negative height.
Rectf SnapGUIRect(const Rectf& rect, Rectf& pixelRect)
{
    Vector2f pixel0, pixel1;
    const Vector2f snapped0 = SnapGUIPoint(Vector2f(rect.x, rect.y), pixel0);
    const Vector2f snapped1 = SnapGUIPoint(Vector2f(rect.x + rect.width, rect.y + rect.height), pixel1);
    pixelRect = Rectf{pixel0.x, pixel0.y, pixel1.x - pixel0.x, pixel1.y - pixel0.y};
    return Rectf{snapped0.x, snapped0.y, snapped1.x - snapped0.x, snapped1.y - snapped0.y};
}

// The radii are worked out before the border widths because each width's limit depends on the
// radius of the same index.
void ComputeGUIRectProperties(const Rectf& snapped, const Vector4f& borderWidths, const Vector4f& cornerRadii,
                              GUIRectProperties& out)
{
    const float w = snapped.width;
    const float h = snapped.height;
    out.rect[0] = snapped.x;
    out.rect[1] = snapped.y;
    out.rect[2] = std::max(w, 0.0f);
    out.rect[3] = std::max(h, 0.0f);
    // Half the shorter side is the largest radius at which two corners still fit: a 40 by 20
    // rectangle turns a radius of 15 into 10. The outer max keeps the upper bound from going
    // negative, which std::clamp does not allow.
    const float maxRadius = std::max(std::min(w, h) * 0.5f, 0.0f);
    const float radii[4] = {cornerRadii.x, cornerRadii.y, cornerRadii.z, cornerRadii.w};
    for (int i = 0; i < 4; ++i)
        out.cornerRadii[i] = std::clamp(radii[i], 0.0f, maxRadius);
    const float widths[4] = {borderWidths.x, borderWidths.y, borderWidths.z, borderWidths.w};
    // With no border width given, the full width and height are written, so the border spans the
    // whole rectangle.
    if (widths[0] == 0.0f && widths[1] == 0.0f && widths[2] == 0.0f && widths[3] == 0.0f)
    {
        out.borderWidths[0] = w;
        out.borderWidths[1] = h;
        out.borderWidths[2] = w;
        out.borderWidths[3] = h;
        return;
    }
    // Horizontal borders (0, 2) are limited by the width, vertical ones (1, 3) by the height.
    for (int i = 0; i < 4; ++i)
    {
        // With a width of 40 and a radius of 10, a requested border of 50 becomes 30.
        const float limit = std::max((i % 2 == 0 ? w : h) - out.cornerRadii[i], 0.0f);
        out.borderWidths[i] = std::clamp(widths[i], 0.0f, limit);
    }
}

// The caller's slot is the cache: pass the same variable each time, starting at 0, or a new
// material is made on each call.
Material* FindOrCreateGUIMaterial(const char* shaderName, int32_t& instanceID)
{
    CreateMaterial(shaderName, instanceID);
    return ResolveMaterial(instanceID);
}

Material* GetGUITextureMaterial()
{
    return ResolveMaterial(s_TextureMaterial);
}

Material* GetGUIRoundedRectMaterial()
{
    return ResolveMaterial(s_RoundedRectMaterial);
}

// All overloads end here. sourceRect is in fractions of the texture's content, while each border
// counts both as texels in the texture and as GUI units on screen. A negative pass selects every
// pass. Each failure returns before anything is drawn.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    const Vector4f& borderWidths, const Vector4f& cornerRadii, Material* material, int32_t pass)
{
    // Must run before the fallback to the built-in material further down, which only looks up an
    // existing one.
    CreateGUIMaterials();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }

    const float texelWidth = texture->GetTexelSizeX();
    const float texelHeight = texture->GetTexelSizeY();
    // The share of the texture coordinate range that the content takes up: 100 texels of size
    // 1/128 give 0.78125, and 1 when the texel size is exactly one over the content size.
    const float fx = static_cast<float>(texture->GetDataWidth()) * texelWidth;
    const float fy = static_cast<float>(texture->GetDataHeight()) * texelHeight;
    const float uLow = fx * sourceRect.x;
    const float uHigh = fx * (sourceRect.x + sourceRect.width);
    const float vLow = fy * sourceRect.y;
    const float vHigh = fy * (sourceRect.y + sourceRect.height);

    Rectf pixelRect;
    const Rectf snapped = SnapGUIRect(screenRect, pixelRect);
    // GUI coordinates grow downwards: the bottom edge takes the low v.
    const float left = snapped.x;
    const float right = snapped.x + snapped.width;
    const float top = snapped.y;
    const float bottom = snapped.y + snapped.height;

    // Sized for the nine-slice: a 4 by 4 grid has 16 vertices, and its 9 cells take 6 indices
    // each, 54 in all.
    GUIVertex vertices[16];
    uint16_t indices[54];
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    if (leftBorder == 0 && rightBorder == 0 && topBorder == 0 && bottomBorder == 0)
    {
        vertices[0] = Vertex(left, bottom, color, uLow, vLow);
        vertices[1] = Vertex(right, bottom, color, uHigh, vLow);
        vertices[2] = Vertex(left, top, color, uLow, vHigh);
        vertices[3] = Vertex(right, top, color, uHigh, vHigh);
        // Both triangles run in the same direction as those of the nine-slice cells below, so the
        // two shapes face the same way.
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(quad, quad + 6, indices);
        vertexCount = 4;
        indexCount = 6;
    }
    else
    {
        Vector2f pixel;
        // The inner corners, bottom left and top right, are snapped as well, so that the slice
        // lines fall on whole pixels. From 10 to 110 with borders of 8, the columns stand at 10,
        // 18, 102 and 110.
        const Vector2f inner0 = SnapGUIPoint(Vector2f(left + leftBorder, bottom - bottomBorder), pixel);
        const Vector2f inner1 = SnapGUIPoint(Vector2f(right - rightBorder, top + topBorder), pixel);
        const float xs[4] = {left, inner0.x, inner1.x, right};
        const float ys[4] = {bottom, inner0.y, inner1.y, top};
        // A left border of 8 on a texture with texels of 1/64 ends 0.125 after uLow. The border
        // parts thus keep one texel per GUI unit, and only the middle stretches.
        const float us[4] = {uLow, uLow + leftBorder * texelWidth, uHigh - rightBorder * texelWidth, uHigh};
        const float vs[4] = {vLow, vLow + bottomBorder * texelHeight, vHigh - topBorder * texelHeight, vHigh};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                vertices[row * 4 + column] = Vertex(xs[column], ys[row], color, us[column], vs[row]);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                // The cell's lower left vertex; the last cell starts at 2 * 4 + 2 = 10 and ends at
                // vertex 15, the last of the grid.
                const uint16_t i = static_cast<uint16_t>(row * 4 + column);
                const uint16_t cell[6] = {i,
                                          static_cast<uint16_t>(i + 4),
                                          static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 4),
                                          static_cast<uint16_t>(i + 5)};
                std::copy(cell, cell + 6, indices + indexCount);
                indexCount += 6;
            }
        vertexCount = 16;
    }

    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr)
    {
        ErrorString("DrawGUITexture: material is null");
        return;
    }

    // The values stay on the material after the call: the last draw's are what it holds.
    material->BuildProperties();
    material->UnshareMaterialData();
    const GUIPropertyNames& names = PropertyNames();
    material->SetTexture(names.mainTex, texture);
    material->SetFloat(names.manualTex2SRGB, GetActiveColorSpace() == kActiveColorSpaceLinear ? 1.0f : 0.0f);
    material->SetTextureScaleAndOffset(names.mainTex, ContentScale(*texture), Vector2f(0.0f, 0.0f));
    GUIRectProperties values;
    // Takes the snapped rectangle rather than screenRect, so that the values given to the shader
    // agree with the edges of the vertices.
    ComputeGUIRectProperties(snapped, borderWidths, cornerRadii, values);
    material->SetFloatArray(names.rect, values.rect, 4);
    material->SetFloatArray(names.cornerRadii, values.cornerRadii, 4);
    material->SetFloatArray(names.borderWidths, values.borderWidths, 4);

    const int32_t passCount = material->GetPassCount();
    // A negative pass gets through here because it asks for all of them. The material's properties
    // have been written by this point even if the pass is rejected.
    if (pass >= passCount)
    {
        const Shader* shader = material->GetShader();
        ErrorString(Format("Invalid pass number (%d) for Graphics.DrawTexture. Material=%s, npasses=%d", pass,
                           shader != nullptr ? shader->GetName() : "", passCount)
                        .c_str());
        return;
    }

    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    uint16_t* indexMemory = nullptr;
    // Without a chunk the draw is dropped silently, and there is nothing to release.
    if (vbo == nullptr ||
        !vbo->GetChunkWith16BitIndices(sizeof(GUIVertex), vertexCount, indexCount, kPrimitiveTriangles, &vertexMemory,
                                       &indexMemory) ||
        vertexMemory == nullptr || indexMemory == nullptr)
        return;
    std::copy(vertices, vertices + vertexCount, static_cast<GUIVertex*>(vertexMemory));
    std::copy(indices, indices + indexCount, indexMemory);
    // The written memory is handed back before the first DrawChunk; all passes then draw this one
    // chunk.
    vbo->ReleaseChunk(vertexCount, indexCount);

    const Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    ShaderPassContext& context = GetDefaultPassContext();
    // With three passes, -1 runs 0 to 2, and 1 runs pass 1 alone.
    const int32_t first = pass < 0 ? 0 : pass;
    const int32_t end = pass < 0 ? passCount : pass + 1;
    for (int32_t p = first; p < end; ++p)
    {
        // All ones: the pass could not be applied, so it has no vertex input.
        const uint32_t channels = material->SetPass(p, context, subShader, 0);
        // A failed pass is skipped and the later ones still draw. The vertex declaration is looked
        // up per pass because each pass may use other channels.
        if (channels != static_cast<uint32_t>(-1))
            vbo->DrawChunk(GUIVertexFormat().GetVertexDeclaration(device, channels));
    }
}

// Zero borders select the four-vertex quad, and the source rectangle covers the whole content.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material, int32_t pass)
{
    DrawGUITexture(screenRect, texture, Rectf{0.0f, 0.0f, 1.0f, 1.0f}, 0, 0, 0, 0, color, Vector4f(0, 0, 0, 0),
                   Vector4f(0, 0, 0, 0), material, pass);
}

// Any non-zero border selects the 16-vertex grid. The zero border widths passed on concern the
// material's values, not the slicing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material, int32_t pass)
{
    DrawGUITexture(screenRect, texture, Rectf{0.0f, 0.0f, 1.0f, 1.0f}, leftBorder, rightBorder, topBorder, bottomBorder,
                   color, Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), material, pass);
}
