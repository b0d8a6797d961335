/*
 * Answers questions about texture and graphics formats by passing the format's integer value to
 * the engine and returning its answer. The crunch query is the exception, as it is settled here
 * without a call. The functions share no state and can be called in any order.
 */
#include "VuruzEngine/CoreModule/GraphicsFormatUtility.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t GraphicsFormatUtility_GetGraphicsFormat(int32_t textureFormat, bool sRGB)
{
    // The flag crosses to the engine as 0 or 1, and the resulting format comes back as a plain
    // integer.
    return Binding::Experimental_Rendering_GraphicsFormatUtility_GetGraphicsFormat_Native_TextureFormat::Call(
        textureFormat, sRGB ? 1 : 0);
}

bool GraphicsFormatUtility_IsSRGBFormat(int32_t graphicsFormat)
{
    // Any non-zero answer counts as true.
    return Binding::Experimental_Rendering_GraphicsFormatUtility_IsSRGBFormat::Call(graphicsFormat) != 0;
}

int32_t GraphicsFormatUtility_GetRenderTextureFormat(int32_t graphicsFormat)
{
    return Binding::Experimental_Rendering_GraphicsFormatUtility_GetRenderTextureFormat::Call(graphicsFormat);
}

bool GraphicsFormatUtility_IsCompressedTextureFormat(int32_t textureFormat)
{
    return Binding::Experimental_Rendering_GraphicsFormatUtility_IsCompressedTextureFormat::Call(textureFormat) != 0;
}

bool GraphicsFormatUtility_IsCrunchFormat(int32_t)
{
    // The answer does not depend on the argument, which is why the parameter has no name.
    return false;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_GraphicsFormatUtility, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "GraphicsFormatUtility", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    constexpr uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    // The C++ side carries enums as int32_t, while the strings name the enum types that managed
    // callers see. Texture formats and graphics formats are separate numberings, so the compiler
    // cannot catch one passed for the other.
    VO2ROD_METHOD("GetGraphicsFormat", GraphicsFormatUtility_GetGraphicsFormat,
                  "VuruzEngine.Experimental.Rendering.GraphicsFormat", "VuruzEngine.TextureFormat,System.Boolean", kStatic);
    VO2ROD_METHOD("IsSRGBFormat", GraphicsFormatUtility_IsSRGBFormat, "System.Boolean",
                  "VuruzEngine.Experimental.Rendering.GraphicsFormat", kStatic);
    VO2ROD_METHOD("GetRenderTextureFormat", GraphicsFormatUtility_GetRenderTextureFormat, "VuruzEngine.RenderTextureFormat",
                  "VuruzEngine.Experimental.Rendering.GraphicsFormat", kStatic);
    VO2ROD_METHOD("IsCompressedTextureFormat", GraphicsFormatUtility_IsCompressedTextureFormat, "System.Boolean",
                  "VuruzEngine.TextureFormat", kStatic);
    VO2ROD_METHOD("IsCrunchFormat", GraphicsFormatUtility_IsCrunchFormat, "System.Boolean", "VuruzEngine.TextureFormat",
                  kStatic);
VO2ROD_CLASS_END()
