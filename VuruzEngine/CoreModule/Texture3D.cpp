#include "VuruzEngine/CoreModule/Texture3D.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
ScriptingObject* Self(VuruzEngine_Texture3D* self)
{
    return TextureSelf(&self->base);
}

bool Texture3D_get_isReadable(VuruzEngine_Texture3D* self)
{
    return Binding::Texture3D_get_isReadable::Call(Self(self)) != 0;
}

void Texture3D_Internal_Create(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth,
                               int32_t graphicsFormat, int32_t flags)
{
    if (Binding::Texture3D_Internal_CreateImpl::Call(Self(self), width, height, depth, graphicsFormat, flags) == 0)
        ThrowTextureCreationFailed(kTextureCreationFailed);
}

void Texture3D_ctor_Graphics(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth,
                             int32_t graphicsFormat, int32_t flags)
{
    Texture3D_ctor(self, width, height, depth, graphicsFormat, flags);
}

void Texture3D_ctor_Format(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth, int32_t format,
                           bool mipChain)
{
    Texture3D_ctor(self, width, height, depth, format, mipChain);
}
} // namespace

void Texture3D_ctor(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth, int32_t graphicsFormat,
                    int32_t flags)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateGraphicsFormat(&self->base, graphicsFormat, kFormatUsageSample))
        return;
    Texture3D_Internal_Create(self, width, height, depth, graphicsFormat, flags);
}

void Texture3D_ctor(VuruzEngine_Texture3D* self, int32_t width, int32_t height, int32_t depth, int32_t textureFormat,
                    bool mipChain)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateFormat(&self->base, textureFormat))
        return;
    Texture3D_Internal_Create(self, width, height, depth, GraphicsFormatOf(textureFormat, false), MipChainFlags(mipChain));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Texture3D, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Texture3D",
                   VO2ROD_DEF(VuruzEngine_Texture), kTypeAttrPublic | kTypeAttrSealed)
    constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Texture3D_ctor_Graphics, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.Experimental.Rendering.GraphicsFormat,"
                  "VuruzEngine.Experimental.Rendering.TextureCreationFlags",
                  kCtor);
    VO2ROD_METHOD(".ctor", Texture3D_ctor_Format, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean", kCtor);
    VO2ROD_METHOD("get_isReadable", Texture3D_get_isReadable, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName | kMethodAttrVirtual);
VO2ROD_CLASS_END()
