/*
 * Binds texture encoding and image decoding to the engine and registers the same operations as a
 * managed class. The shorter overloads fill in a default and forward to the fuller ones, and those
 * make the engine call with the texture cast to a plain object pointer. No state is kept here, and
 * results come back as the engine returns them, apart from the flag turned into a bool.
 */
#include "VuruzEngine/ImageConversionModule/ImageConversion.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/ImageConversionModule/ImageConversionModuleImage.h"

namespace
{
ScriptingObject* AsManaged(VuruzEngine_Texture2D* tex)
{
    return reinterpret_cast<ScriptingObject*>(tex);
}

// The wrappers from here on each have a name of their own, so the class definition below can refer
// to one overload of an overloaded function.
ScriptingArray* EncodeToJPGDefault(VuruzEngine_Texture2D* tex)
{
    return ImageConversion_EncodeToJPG(tex);
}

ScriptingArray* EncodeToJPGQuality(VuruzEngine_Texture2D* tex, int32_t quality)
{
    return ImageConversion_EncodeToJPG(tex, quality);
}

bool LoadImageDefault(VuruzEngine_Texture2D* tex, ScriptingArray* data)
{
    return ImageConversion_LoadImage(tex, data);
}

bool LoadImageMarked(VuruzEngine_Texture2D* tex, ScriptingArray* data, bool markNonReadable)
{
    return ImageConversion_LoadImage(tex, data, markNonReadable);
}
} // namespace

ScriptingArray* ImageConversion_EncodeToPNG(VuruzEngine_Texture2D* tex)
{
    return Binding::ImageConversion_EncodeToPNG::Call(AsManaged(tex));
}

ScriptingArray* ImageConversion_EncodeToJPG(VuruzEngine_Texture2D* tex, int32_t quality)
{
    return Binding::ImageConversion_EncodeToJPG::Call(AsManaged(tex), quality);
}

ScriptingArray* ImageConversion_EncodeToJPG(VuruzEngine_Texture2D* tex)
{
    return ImageConversion_EncodeToJPG(tex, kImageConversionDefaultJPGQuality);
}

bool ImageConversion_LoadImage(VuruzEngine_Texture2D* tex, ScriptingArray* data, bool markNonReadable)
{
    // Bools cross the binding as integers: true goes in as 1, and any nonzero result comes back as
    // true.
    return Binding::ImageConversion_LoadImage::Call(AsManaged(tex), data, markNonReadable ? 1 : 0) != 0;
}

bool ImageConversion_LoadImage(VuruzEngine_Texture2D* tex, ScriptingArray* data)
{
    // Without the flag the texture is not marked non-readable.
    return ImageConversion_LoadImage(tex, data, false);
}

// Abstract together with sealed is how managed metadata expresses a static class, so both flags
// belong together.
VO2ROD_CLASS_BEGIN(VuruzEngine_ImageConversion, VUZ_IMAGE_CONVERSION_MODULE_IMAGE, "VuruzEngine", "ImageConversion",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("EncodeToPNG", ImageConversion_EncodeToPNG, "System.Byte[]", "VuruzEngine.Texture2D", flags);
    // Overloads share a managed name and differ by signature string, which has to list the
    // wrapper's parameters in the same order.
    VO2ROD_METHOD("EncodeToJPG", EncodeToJPGQuality, "System.Byte[]", "VuruzEngine.Texture2D,System.Int32", flags);
    VO2ROD_METHOD("EncodeToJPG", EncodeToJPGDefault, "System.Byte[]", "VuruzEngine.Texture2D", flags);
    VO2ROD_METHOD("LoadImage", LoadImageMarked, "System.Boolean", "VuruzEngine.Texture2D,System.Byte[],System.Boolean",
                  flags);
    VO2ROD_METHOD("LoadImage", LoadImageDefault, "System.Boolean", "VuruzEngine.Texture2D,System.Byte[]", flags);
VO2ROD_CLASS_END()
