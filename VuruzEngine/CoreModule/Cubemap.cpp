/*
 * Builds cube map textures for scripts and registers their class with the runtime. Both overloads
 * of Cubemap_ctor follow one path: construct the base texture, check the format, then have the
 * engine create the native texture through Cubemap_Internal_Create. The wrappers in the unnamed
 * namespace give each script constructor a function of its own, which the class definition at the
 * end binds by signature.
 */
#include "VuruzEngine/CoreModule/Cubemap.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
ScriptingObject* Self(VuruzEngine_Cubemap* self)
{
    return TextureSelf(&self->base);
}

bool Cubemap_get_isReadable(VuruzEngine_Cubemap* self)
{
    return Binding::Cubemap_get_isReadable::Call(Self(self)) != 0;
}

// Both constructors end here. A zero result from the engine becomes a managed exception, so a
// failed creation isn't passed over in silence.
void Cubemap_Internal_Create(VuruzEngine_Cubemap* self, int32_t size, int32_t graphicsFormat, int32_t flags,
                             intptr_t nativeTexture)
{
    if (Binding::Cubemap_Internal_CreateImpl::Call(Self(self), size, graphicsFormat, flags, nativeTexture) == 0)
        ThrowTextureCreationFailed(kTextureCreationFailed);
}

// The type of the fourth argument picks the overload: an int32_t matches the flags version
// exactly, a bool the mip chain version. Changing either type would redirect the call without a
// compile error.
void Cubemap_ctor_Graphics(VuruzEngine_Cubemap* self, int32_t size, int32_t graphicsFormat, int32_t flags)
{
    Cubemap_ctor(self, size, graphicsFormat, flags);
}

void Cubemap_ctor_Native(VuruzEngine_Cubemap* self, int32_t size, int32_t format, bool mipChain, intptr_t nativeTexture)
{
    Cubemap_ctor(self, size, format, mipChain, nativeTexture);
}

void Cubemap_ctor_Format(VuruzEngine_Cubemap* self, int32_t size, int32_t format, bool mipChain)
{
    Cubemap_ctor(self, size, format, mipChain);
}
} // namespace

void Cubemap_ctor(VuruzEngine_Cubemap* self, int32_t size, int32_t graphicsFormat, int32_t flags)
{
    Texture_ctor(&self->base);
    // On a rejected format the constructor returns before the engine is asked for a texture,
    // though the base part has already been constructed.
    if (!Texture_ValidateGraphicsFormat(&self->base, graphicsFormat, kFormatUsageSample))
        return;
    Cubemap_Internal_Create(self, size, graphicsFormat, flags, 0);
}

void Cubemap_ctor(VuruzEngine_Cubemap* self, int32_t size, int32_t textureFormat, bool mipChain, intptr_t nativeTexture)
{
    Texture_ctor(&self->base);
    if (!Texture_ValidateFormat(&self->base, textureFormat))
        return;
    Cubemap_Internal_Create(self, size, GraphicsFormatOf(textureFormat, false), MipChainFlags(mipChain), nativeTexture);
}

// The three .ctor entries share one name and differ only in their parameter lists, so each list
// must match its wrapper's parameters after self.
VO2ROD_CLASS_BEGIN(VuruzEngine_Cubemap, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Cubemap", VO2ROD_DEF(VuruzEngine_Texture),
                   kTypeAttrPublic | kTypeAttrSealed)
    constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Cubemap_ctor_Graphics, "System.Void",
                  "System.Int32,VuruzEngine.Experimental.Rendering.GraphicsFormat,"
                  "VuruzEngine.Experimental.Rendering.TextureCreationFlags",
                  kCtor);
    VO2ROD_METHOD(".ctor", Cubemap_ctor_Native, "System.Void",
                  "System.Int32,VuruzEngine.TextureFormat,System.Boolean,System.IntPtr", kCtor);
    VO2ROD_METHOD(".ctor", Cubemap_ctor_Format, "System.Void", "System.Int32,VuruzEngine.TextureFormat,System.Boolean",
                  kCtor);
    VO2ROD_METHOD("get_isReadable", Cubemap_get_isReadable, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName | kMethodAttrVirtual);
VO2ROD_CLASS_END()
