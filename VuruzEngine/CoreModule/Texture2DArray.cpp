#include "VuruzEngine/CoreModule/Texture2DArray.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
ScriptingObject* Self(VuruzEngine_Texture2DArray* self)
{
    return TextureSelf(&self->base);
}

bool Texture2DArray_get_isReadable(VuruzEngine_Texture2DArray* self)
{
    return Binding::Texture2DArray_get_isReadable::Call(Self(self)) != 0;
}

void Texture2DArray_Internal_Create(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                                    int32_t graphicsFormat, int32_t flags)
{
    if (Binding::Texture2DArray_Internal_CreateImpl::Call(Self(self), width, height, depth, graphicsFormat, flags) == 0)
        ThrowTextureCreationFailed(kTexture2DArrayCreationFailed);
}

void Texture2DArray_ctor_Graphics(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                                  int32_t graphicsFormat, int32_t flags)
{
    Texture2DArray_ctor(self, width, height, depth, graphicsFormat, flags);
}

void Texture2DArray_ctor_Linear(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                                int32_t format, bool mipChain, bool linear)
{
    Texture2DArray_ctor(self, width, height, depth, format, mipChain, linear);
}

void Texture2DArray_ctor_Format(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                                int32_t format, bool mipChain)
{
    Texture2DArray_ctor(self, width, height, depth, format, mipChain);
}
} // namespace

void Texture2DArray_ctor(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                         int32_t graphicsFormat, int32_t flags)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateGraphicsFormat(&self->base, graphicsFormat, kFormatUsageSample))
        return;
    Texture2DArray_Internal_Create(self, width, height, depth, graphicsFormat, flags);
}

void Texture2DArray_ctor(VuruzEngine_Texture2DArray* self, int32_t width, int32_t height, int32_t depth,
                         int32_t textureFormat, bool mipChain, bool linear)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateFormat(&self->base, textureFormat))
        return;
    Texture2DArray_Internal_Create(self, width, height, depth, GraphicsFormatOf(textureFormat, !linear),
                                   MipChainFlags(mipChain));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Texture2DArray, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Texture2DArray",
                   VO2ROD_DEF(VuruzEngine_Texture), kTypeAttrPublic | kTypeAttrSealed)
    constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Texture2DArray_ctor_Graphics, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.Experimental.Rendering.GraphicsFormat,"
                  "VuruzEngine.Experimental.Rendering.TextureCreationFlags",
                  kCtor);
    VO2ROD_METHOD(".ctor", Texture2DArray_ctor_Linear, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean,System.Boolean", kCtor);
    VO2ROD_METHOD(".ctor", Texture2DArray_ctor_Format, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean", kCtor);
    VO2ROD_METHOD("get_isReadable", Texture2DArray_get_isReadable, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName | kMethodAttrVirtual);
VO2ROD_CLASS_END()
