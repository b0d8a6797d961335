/*
 * Builds arrays of cube maps for scripts and registers their class with the runtime. Each
 * CubemapArray_ctor overload constructs the base texture, validates the format, and only then
 * reaches CubemapArray_Internal_Create, which calls the engine. One overload takes a graphics
 * format and flags as given; the other derives both from a texture format, a mip chain choice and
 * a linear choice. Thin wrappers give the three script constructors separate functions to bind.
 */
#include "VuruzEngine/CoreModule/CubemapArray.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
ScriptingObject* Self(VuruzEngine_CubemapArray* self)
{
    return TextureSelf(&self->base);
}

bool CubemapArray_get_isReadable(VuruzEngine_CubemapArray* self)
{
    return Binding::CubemapArray_get_isReadable::Call(Self(self)) != 0;
}

// Shared last step of both constructors. The engine reports failure as zero, which is raised as a
// managed exception with the message kept for cubemap arrays.
void CubemapArray_Internal_Create(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount,
                                  int32_t graphicsFormat, int32_t flags)
{
    if (Binding::CubemapArray_Internal_CreateImpl::Call(Self(self), faceSize, cubemapCount, graphicsFormat, flags) == 0)
        ThrowTextureCreationFailed(kCubemapArrayCreationFailed);
}

void CubemapArray_ctor_Graphics(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount,
                                int32_t graphicsFormat, int32_t flags)
{
    CubemapArray_ctor(self, faceSize, cubemapCount, graphicsFormat, flags);
}

void CubemapArray_ctor_Linear(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t format,
                              bool mipChain, bool linear)
{
    CubemapArray_ctor(self, faceSize, cubemapCount, format, mipChain, linear);
}

// Passing mipChain as a bool selects the texture format overload, and its default leaves linear
// false. With an int32_t in that place the same five arguments would select the flags overload
// instead.
void CubemapArray_ctor_Format(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t format,
                              bool mipChain)
{
    CubemapArray_ctor(self, faceSize, cubemapCount, format, mipChain);
}
} // namespace

void CubemapArray_ctor(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t graphicsFormat,
                       int32_t flags)
{
    Texture_ctor(&self->base);
    // The graphics format is checked for sampling use. If the check fails, no native texture is
    // requested and the constructor simply returns.
    if (!Texture_ValidateGraphicsFormat(&self->base, graphicsFormat, kFormatUsageSample))
        return;
    CubemapArray_Internal_Create(self, faceSize, cubemapCount, graphicsFormat, flags);
}

void CubemapArray_ctor(VuruzEngine_CubemapArray* self, int32_t faceSize, int32_t cubemapCount, int32_t textureFormat,
                       bool mipChain, bool linear)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateFormat(&self->base, textureFormat))
        return;
    // The second argument of GraphicsFormatOf asks for sRGB, the opposite sense of linear, hence
    // the negation: linear = false passes true and gives an sRGB format, linear = true passes
    // false.
    CubemapArray_Internal_Create(self, faceSize, cubemapCount, GraphicsFormatOf(textureFormat, !linear),
                                 MipChainFlags(mipChain));
}

// Signature strings name the managed enum types, while the wrappers take those enums as int32_t.
// The order of the entries' parameters must stay that of the wrappers.
VO2ROD_CLASS_BEGIN(VuruzEngine_CubemapArray, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CubemapArray",
                   VO2ROD_DEF(VuruzEngine_Texture), kTypeAttrPublic | kTypeAttrSealed)
    constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", CubemapArray_ctor_Graphics, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.Experimental.Rendering.GraphicsFormat,"
                  "VuruzEngine.Experimental.Rendering.TextureCreationFlags",
                  kCtor);
    VO2ROD_METHOD(".ctor", CubemapArray_ctor_Linear, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean,System.Boolean", kCtor);
    VO2ROD_METHOD(".ctor", CubemapArray_ctor_Format, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean", kCtor);
    VO2ROD_METHOD("get_isReadable", CubemapArray_get_isReadable, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName | kMethodAttrVirtual);
VO2ROD_CLASS_END()
