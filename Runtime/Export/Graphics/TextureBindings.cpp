/*
 * Carries script calls on textures of each kind to the native classes: creation, sampling
 * settings, pixel reads and writes, atlas packing, region copies and format queries. The
 * Internal_CreateImpl calls go through CreateFromScript, passing a lambda that runs the class's
 * own InitTexture. Most Texture2D pixel calls resolve the texture, call RequireReadable and only
 * then touch data. Pixels and colours cross the boundary as raw bytes, so managed and native
 * structures must match in layout.
 */
#include <cstdint>
#include <cstring>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture2DScripting.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Graphics/Texture/TextureAtlas.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace TextureBindings
{
// Scripts may only touch the CPU pixels of a readable texture; otherwise the managed exception, raised
// before anything is changed.
void RequireReadable(const Texture& texture)
{
    // Returns quietly for a readable texture; callers go straight on to the pixels and rely on the
    // raise below not returning.
    if (texture.IsReadable())
        return;
    scripting_raise_exception(CreateVuruzExceptionFormat(
        "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the "
        "texture readable in the Texture Import Settings.",
        texture.GetName()));
}

// The script constructors share one shape: a fresh object, reset, initialised by the class's own
// checks, then coloured, bound and awoken. A refused size or format leaves no object behind.
template <class T, class Init> ScriptingBool CreateFromScript(ScriptingObjectPtr self, int32_t graphicsFormat, Init init)
{
    // T has to be the exact class produced, because the result is cast to it below without a
    // check.
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;
    T& texture = *static_cast<T*>(object);
    // Defaults are set before init runs, so whatever init stores is not wiped again.
    texture.ResetFields();
    const GraphicsFormat format = static_cast<GraphicsFormat>(graphicsFormat);
    // Init sees only the TextureFormat; whether the data is sRGB is taken separately from the
    // graphics format further down.
    if (!init(texture, GetGraphicsFormatTextureFormat(format)))
    {
        // Deleted before any wrapper is bound, so no script object is left pointing at it. The
        // script sees 0.
        DeleteObject(&texture);
        return 0;
    }
    // Stores 1 for an sRGB graphics format and 0 for any other. This happens before the awake
    // call, so the texture is awoken with its colour space already set.
    texture.SetColorSpace(IsSRGBGraphicsFormat(format) ? 1 : 0);
    // Binding waits until init has succeeded; a null wrapper skips it and the texture is awoken
    // all the same.
    if (self != nullptr)
        BindScriptingWrapper(self, &texture);
    texture.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return 1;
}

// A managed float coordinate as whole pixels; values no int can hold (NaN, huge) become 0 or the
// nearest limit instead of undefined conversions, and the pixel calls refuse them as out of range.
int32_t ToPixel(float value)
{
    // NaN is the one value that is not equal to itself. It has to be caught first, as it would
    // fail both comparisons below and reach the cast.
    if (!(value == value))
        return 0;
    // -2147483648 is exact as a float, so the lower limit itself is caught here along with
    // everything beneath it.
    if (value <= -2147483648.0f)
        return INT32_MIN;
    // The constant is not exact: as a float it rounds up to 2147483648. The largest float below
    // that is 2147483520, which fits an int, so whatever passes this test can be cast.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    // The cast drops the fraction towards zero: 2.9 becomes 2, and -2.9 becomes -2, not -3.
    return static_cast<int32_t>(value);
}

// Looked up on each call by assembly, namespace and name; nothing is cached here.
ScriptingClassPtr RectClass()
{
    return GetRequiredElementClass("VuruzEngine.CoreModule.dll", "VuruzEngine", "Rect");
}
} // namespace TextureBindings

// --- Texture ---

int32_t InternalCalls::Texture_GetDataWidth(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetDataWidth();
}

int32_t InternalCalls::Texture_GetDataHeight(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetDataHeight();
}

int32_t InternalCalls::Texture_get_anisoLevel(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_Aniso;
}

int32_t InternalCalls::Texture_get_filterMode(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_FilterMode;
}

ScriptingBool InternalCalls::Texture_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).IsReadable() ? 1 : 0;
}

void InternalCalls::Texture_get_texelSize_Injected(ScriptingObjectPtr self, void* result)
{
    const Vector2f size = GetRequiredEngineObject<Texture>(self).GetTexelSize();
    // The caller's buffer must have room for two floats.
    std::memcpy(result, &size, sizeof(size));
}

int32_t InternalCalls::Texture_get_wrapMode(ScriptingObjectPtr self)
{
    // The single wrap mode is answered from the U axis, so a texture with different modes per axis
    // reports only that one here.
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_WrapU;
}

int32_t InternalCalls::Texture_get_wrapModeU(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_WrapU;
}

int32_t InternalCalls::Texture_get_wrapModeV(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_WrapV;
}

int32_t InternalCalls::Texture_get_wrapModeW(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture>(self).GetSettings().m_WrapW;
}

void InternalCalls::Texture_set_anisoLevel(ScriptingObjectPtr self, int32_t level)
{
    // Like the other sampling setters, this passes the script's value on unchanged; any limit is
    // up to the texture.
    GetRequiredEngineObject<Texture>(self).SetAnisoLevel(level);
}

void InternalCalls::Texture_set_filterMode(ScriptingObjectPtr self, int32_t mode)
{
    GetRequiredEngineObject<Texture>(self).SetFilterMode(mode);
}

void InternalCalls::Texture_set_mipMapBias(ScriptingObjectPtr self, float bias)
{
    GetRequiredEngineObject<Texture>(self).SetMipMapBias(bias);
}

void InternalCalls::Texture_set_wrapModeU(ScriptingObjectPtr self, int32_t mode)
{
    GetRequiredEngineObject<Texture>(self).SetWrapModeU(mode);
}

void InternalCalls::Texture_set_wrapModeV(ScriptingObjectPtr self, int32_t mode)
{
    GetRequiredEngineObject<Texture>(self).SetWrapModeV(mode);
}

void InternalCalls::Texture_set_wrapModeW(ScriptingObjectPtr self, int32_t mode)
{
    GetRequiredEngineObject<Texture>(self).SetWrapModeW(mode);
}

// --- Texture2D ---

void InternalCalls::Texture2D_ApplyImpl(ScriptingObjectPtr self, ScriptingBool updateMipmaps,
                                        ScriptingBool makeNoLongerReadable)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    // Checked before Apply because Apply may itself be asked to end readability; a second call
    // after that is judged by the new state.
    TextureBindings::RequireReadable(texture);
    texture.Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

void InternalCalls::Texture2D_GetPixelBilinearImpl_Injected(ScriptingObjectPtr self, int32_t image, float u, float v,
                                                            void* result)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // Fetched into a local and then copied, so the result buffer is written only once the read has
    // returned.
    const ColorRGBAf color = texture.GetPixelBilinear(image, u, v);
    std::memcpy(result, &color, sizeof(color));
}

void InternalCalls::Texture2D_GetPixelImpl_Injected(ScriptingObjectPtr self, int32_t image, int32_t x, int32_t y,
                                                    void* result)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // The coordinates are passed on unchecked at this level.
    const ColorRGBAf color = texture.GetPixel(image, x, y);
    std::memcpy(result, &color, sizeof(color));
}

ScriptingArrayPtr InternalCalls::Texture2D_GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y,
                                                     int32_t blockWidth, int32_t blockHeight, int32_t mipLevel)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // The block is first collected in a temporary native buffer, and a managed array is made only
    // once the read has succeeded.
    dynamic_array<ColorRGBAf> colors(kMemTempAlloc);
    // A refused block or mip level gives the script null, not an empty array.
    if (!Texture2DScripting::GetPixels(texture, x, y, blockWidth, blockHeight, mipLevel, colors))
        return nullptr;
    return CreateScriptingArrayOfValues(colors.data(), colors.size(), sizeof(ColorRGBAf), GetCoreScriptingClasses().color);
}

ScriptingArrayPtr InternalCalls::Texture2D_GetPixels32(ScriptingObjectPtr self, int32_t mipLevel)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // Negative means the request was refused, and the script gets null. Zero is a valid answer and
    // gives an empty array.
    const int32_t count = Texture2DScripting::GetPixels32Count(texture, mipLevel);
    if (count < 0)
        return nullptr;
    // Straight into the managed array: these are whole images, read every frame by some scripts.
    ScriptingArrayPtr colors = CreateScriptingArrayForValues(static_cast<size_t>(count), sizeof(ColorRGBA32),
                                                             GetCoreScriptingClasses().color32);
    // Element 0 is only asked for when there is one. The count goes along as the capacity, and it
    // matches the array just made.
    if (colors != nullptr && count != 0)
        texture.GetPixels32(mipLevel, static_cast<ColorRGBA32*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBA32))),
                            count);
    return colors;
}

ScriptingArrayPtr InternalCalls::Texture2D_GetRawTextureData(ScriptingObjectPtr self)
{
    // The bytes are kept in a local so that they outlive the array creation, which reads them
    // through a raw pointer.
    const dynamic_array<uint8_t> bytes = Texture2DScripting::GetRawTextureData(GetRequiredEngineObject<Texture2D>(self));
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    return CreateScriptingArrayOfValues(bytes.data(), bytes.size(), 1, classes != nullptr ? classes->byteClass : nullptr);
}

ScriptingArrayPtr InternalCalls::Texture2D_PackTextures(ScriptingObjectPtr self, ScriptingArrayPtr textures,
                                                        int32_t padding, int32_t maximumAtlasSize,
                                                        ScriptingBool makeNoLongerReadable)
{
    Texture2D& atlas = GetRequiredEngineObject<Texture2D>(self);
    // The array length is read a few lines down, so this relies on the raise not returning.
    if (textures == nullptr)
        scripting_raise_exception(CreateArgumentNullException("textures"));
    // The element class first: a missing one raises before the atlas is touched.
    const ScriptingClassPtr rectClass = TextureBindings::RectClass();
    const uint32_t count = scripting_array_length_u32(textures);
    // One slot per array element, so inputs and rects share the same indices.
    dynamic_array<Texture2D*> inputs(count, kMemTempAlloc);
    // Null elements are kept as null entries instead of being skipped. Skipping them would shift
    // the later textures away from their rectangles.
    for (uint32_t i = 0; i < count; ++i)
        inputs[i] = GetOptionalEngineObject<Texture2D>(ScriptingArrayElement<ScriptingObjectPtr>(textures, i));
    dynamic_array<AtlasRect> rects(count, kMemTempAlloc);
    // When packing fails the rectangles are dropped and the script gets null.
    if (!PackTexturesFromScript(atlas, static_cast<int32_t>(count), inputs.data(), rects.data(), padding,
                                maximumAtlasSize, makeNoLongerReadable != 0))
        return nullptr;
    // The rectangles are copied as raw AtlasRect values into an array of the managed Rect class,
    // so both must have the same size and field order. Three input textures give three rectangles.
    return CreateScriptingArrayOfValues(rects.data(), rects.size(), sizeof(AtlasRect), rectClass);
}

void InternalCalls::Texture2D_ReadPixelsImpl_Injected(ScriptingObjectPtr self, void* source, int32_t destX,
                                                      int32_t destY, ScriptingBool recalculateMipMaps)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // The managed rectangle is read as four floats in the order x, y, width, height.
    float rect[4];
    std::memcpy(rect, source, sizeof(rect));
    // The rectangle's position and size in whole pixels of the active render target.
    texture.ReadPixels(0, TextureBindings::ToPixel(rect[0]), TextureBindings::ToPixel(rect[1]),
                       TextureBindings::ToPixel(rect[2]), TextureBindings::ToPixel(rect[3]), destX, destY, false,
                       recalculateMipMaps != 0);
}

void InternalCalls::Texture2D_SetAllPixels32(ScriptingObjectPtr self, ScriptingArrayPtr colors, int32_t mipLevel)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    TextureBindings::RequireReadable(texture);
    // As in SetPixels, null and empty arrays both become a null pointer with length 0.
    const uint32_t length = colors != nullptr ? scripting_array_length_u32(colors) : 0;
    const ColorRGBA32* data =
        length != 0 ? static_cast<const ColorRGBA32*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBA32)))
                    : nullptr;
    // The length is passed even when it does not fit the mip level; no comparison is made here.
    Texture2DScripting::SetAllPixels32(texture, data, static_cast<int32_t>(length), mipLevel);
}

ScriptingObjectPtr InternalCalls::Texture2D_get_blackTexture()
{
    // The texture comes from the engine's generated set, and the script receives a wrapper for it
    // rather than a new texture.
    return GetOrCreateScriptingWrapper(GetBlackTexture());
}

int32_t InternalCalls::Texture2D_get_format(ScriptingObjectPtr self)
{
    // The pixel block's own format wins: it is what the data are in.
    const Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    // Without a pixel block there is no data format to report, so the texture's own format is used
    // instead.
    const TextureData* data = texture.GetTextureData();
    return data != nullptr ? data->GetFormat() : texture.GetTextureFormat();
}

ScriptingBool InternalCalls::Texture2D_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture2D>(self).IsReadable() ? 1 : 0;
}

ScriptingObjectPtr InternalCalls::Texture2D_get_whiteTexture()
{
    return GetOrCreateScriptingWrapper(GetWhiteTexture());
}

ScriptingBool InternalCalls::Texture2D_Internal_CreateImpl(ScriptingObjectPtr self, int32_t width, int32_t height,
                                                           int32_t graphicsFormat, int32_t flags,
                                                           intptr_t nativeTexture)
{
    // The lambda captures the parameters by reference, which holds because CreateFromScript calls
    // it before returning and does not store it.
    return TextureBindings::CreateFromScript<Texture2D>(self, graphicsFormat, [&](Texture2D& texture, TextureFormat format) {
        // The flags are passed whole, bit for bit; the array and volume classes below reduce them
        // to one yes or no.
        return texture.InitTexture(width, height, format, static_cast<uint32_t>(flags), 1, -1, nativeTexture);
    });
}

// --- Cube maps, volumes and arrays ---

ScriptingBool InternalCalls::Cubemap_Internal_CreateImpl(ScriptingObjectPtr self, int32_t ext, int32_t graphicsFormat,
                                                         int32_t flags, intptr_t nativeTexture)
{
    return TextureBindings::CreateFromScript<Cubemap>(self, graphicsFormat, [&](Cubemap& texture, TextureFormat format) {
        // The one extent serves as width and height, since cube faces are square. The 6 is the
        // number of faces, where Texture2D passes 1.
        return texture.InitTexture(ext, ext, format, static_cast<uint32_t>(flags), 6, -1, nativeTexture);
    });
}

ScriptingBool InternalCalls::Cubemap_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Cubemap>(self).IsReadable() ? 1 : 0;
}

ScriptingBool InternalCalls::CubemapArray_Internal_CreateImpl(ScriptingObjectPtr self, int32_t ext, int32_t count,
                                                              int32_t graphicsFormat, int32_t flags)
{
    // The extent is again used for both sides, and count gives the number of cubes. Any non-zero
    // flags value becomes true, so 1 and 4 have the same effect here.
    return TextureBindings::CreateFromScript<CubemapArray>(
        self, graphicsFormat,
        [&](CubemapArray& texture, TextureFormat format) { return texture.InitTexture(ext, ext, count, format, flags != 0); });
}

ScriptingBool InternalCalls::CubemapArray_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<CubemapArray>(self).IsReadable() ? 1 : 0;
}

ScriptingBool InternalCalls::Texture2DArray_Internal_CreateImpl(ScriptingObjectPtr self, int32_t width, int32_t height,
                                                                int32_t depth, int32_t graphicsFormat, int32_t flags)
{
    return TextureBindings::CreateFromScript<Texture2DArray>(
        self, graphicsFormat, [&](Texture2DArray& texture, TextureFormat format) {
            // Depth is passed in the position where the cube map array passes its count, and the
            // flags are reduced to a bool in the same way.
            return texture.InitTexture(width, height, depth, format, flags != 0);
        });
}

ScriptingBool InternalCalls::Texture2DArray_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture2DArray>(self).IsReadable() ? 1 : 0;
}

ScriptingBool InternalCalls::Texture3D_Internal_CreateImpl(ScriptingObjectPtr self, int32_t width, int32_t height,
                                                           int32_t depth, int32_t graphicsFormat, int32_t flags)
{
    return TextureBindings::CreateFromScript<Texture3D>(self, graphicsFormat, [&](Texture3D& texture, TextureFormat format) {
        // The argument order matches the 2D array above, but the texture produced is a volume.
        return texture.InitTexture(width, height, depth, format, flags != 0);
    });
}

ScriptingBool InternalCalls::Texture3D_get_isReadable(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Texture3D>(self).IsReadable() ? 1 : 0;
}

// --- Copies ---

void InternalCalls::Graphics_CopyTexture_Region(ScriptingObjectPtr src, int32_t srcElement, int32_t srcMip,
                                                int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                                                ScriptingObjectPtr dst, int32_t dstElement, int32_t dstMip,
                                                int32_t dstX, int32_t dstY)
{
    // A texture whose native object is gone arrives as null; the copy refuses it with its own message.
    CopyTextureRegion(GetOptionalEngineObject<Texture>(src), srcElement, srcMip, srcX, srcY, srcWidth, srcHeight,
                      GetOptionalEngineObject<Texture>(dst), dstElement, dstMip, dstX, dstY);
}

// --- Graphics formats ---

int32_t InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat(
    int32_t format, ScriptingBool sRGB)
{
    // The sRGB choice is a separate argument because the TextureFormat alone does not carry it; a
    // GraphicsFormat does, as IsSRGBFormat below shows.
    return GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(format), sRGB != 0);
}

int32_t InternalCalls::Experimental_Rendering_GraphicsFormatUtility_GetRenderTextureFormat(int32_t format)
{
    // The integer is cast to the enum without a range check, so unknown values are left to the
    // conversion.
    return GetGraphicsFormatRenderTextureFormat(static_cast<GraphicsFormat>(format));
}

ScriptingBool InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat(int32_t format)
{
    return IsCompressedTextureFormat(static_cast<TextureFormat>(format)) ? 1 : 0;
}

ScriptingBool InternalCalls::Experimental_Rendering_GraphicsFormatUtility_IsSRGBFormat(int32_t format)
{
    return IsSRGBGraphicsFormat(static_cast<GraphicsFormat>(format)) ? 1 : 0;
}
