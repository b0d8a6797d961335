/*
 * Backs the managed 2D texture class with calls into the engine. Construction runs the base
 * constructor, checks the format, converts it to a graphics format and asks the engine to create
 * the texture, raising an exception if that fails. The overloads for pixels fill in missing
 * arguments and meet in one full form. GetPixel, GetPixelBilinear, SetPixels, Apply and ReadPixels
 * ask the base class for readability before the engine call, while the remaining pixel members
 * leave the whole request to the engine. Uniquely named forwarders connect the overloaded
 * functions to the class table.
 */
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
// Goes through the embedded base to the object header, which is the form the bindings take.
ScriptingObject* Self(VuruzEngine_Texture2D* self)
{
    return TextureSelf(&self->base);
}

// Overrides the base member, so Texture_VirtualIsReadable, and with it Texture_RequireReadable,
// ends up here for a 2D texture.
bool Texture2D_get_isReadable(VuruzEngine_Texture2D* self)
{
    return Binding::Texture2D_get_isReadable::Call(Self(self)) != 0;
}

void Texture2D_Internal_Create(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t graphicsFormat,
                               int32_t flags, intptr_t nativeTexture)
{
    // The binding reports failure as zero rather than by raising; turning that into an exception
    // keeps a constructor from completing as though the texture existed.
    if (Binding::Texture2D_Internal_CreateImpl::Call(Self(self), width, height, graphicsFormat, flags, nativeTexture) == 0)
        ThrowTextureCreationFailed(kTextureCreationFailed);
}

// Overloads share one C++ name, and a bare name cannot say which one is meant when the class table
// needs a function. This forwarder and those after it give each managed signature a name of its
// own and add no behaviour.
void Texture2D_ctor_Size(VuruzEngine_Texture2D* self, int32_t width, int32_t height)
{
    Texture2D_ctor(self, width, height);
}

void Texture2D_ctor_Format(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t format, bool mipChain)
{
    // A function pointer carries no default arguments, so the forwarder must have exactly the
    // managed parameters; linear and nativeTexture take their declared defaults in this call.
    Texture2D_ctor(self, width, height, format, mipChain);
}

void Texture2D_ctor_Linear(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t format, bool mipChain,
                           bool linear)
{
    Texture2D_ctor(self, width, height, format, mipChain, linear);
}

void Texture2D_ctor_Native(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t format, bool mipChain,
                           bool linear, intptr_t nativeTexture)
{
    Texture2D_ctor(self, width, height, format, mipChain, linear, nativeTexture);
}

void Texture2D_SetPixels_Block(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                               int32_t blockHeight, ScriptingArray* colors, int32_t mipLevel)
{
    Texture2D_SetPixels(self, x, y, blockWidth, blockHeight, colors, mipLevel);
}

// Takes the colors for a complete mip level; the block's size is worked out in the function it
// calls.
void Texture2D_SetPixels_Level(VuruzEngine_Texture2D* self, ScriptingArray* colors, int32_t mipLevel)
{
    Texture2D_SetPixels(self, colors, mipLevel);
}

void Texture2D_SetPixels_All(VuruzEngine_Texture2D* self, ScriptingArray* colors)
{
    Texture2D_SetPixels(self, colors);
}

ScriptingArray* Texture2D_GetPixels_Block(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                          int32_t blockHeight)
{
    return Texture2D_GetPixels(self, x, y, blockWidth, blockHeight);
}

// Passes the level explicitly, whereas the block form without a level reads level 0.
ScriptingArray* Texture2D_GetPixels_Mip(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                        int32_t blockHeight, int32_t mipLevel)
{
    return Texture2D_GetPixels(self, x, y, blockWidth, blockHeight, mipLevel);
}

void Texture2D_Apply_Flags(VuruzEngine_Texture2D* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture2D_Apply(self, updateMipmaps, makeNoLongerReadable);
}

void Texture2D_Apply_Default(VuruzEngine_Texture2D* self)
{
    Texture2D_Apply(self);
}

void Texture2D_ReadPixels_Mips(VuruzEngine_Texture2D* self, VuruzEngine_Rect source, int32_t destX, int32_t destY,
                               bool recalculateMipMaps)
{
    Texture2D_ReadPixels(self, source, destX, destY, recalculateMipMaps);
}

void Texture2D_ReadPixels_Default(VuruzEngine_Texture2D* self, VuruzEngine_Rect source, int32_t destX, int32_t destY)
{
    Texture2D_ReadPixels(self, source, destX, destY);
}

ScriptingArray* Texture2D_PackTextures_Flag(VuruzEngine_Texture2D* self, ScriptingArray* textures, int32_t padding,
                                            int32_t maximumAtlasSize, bool makeNoLongerReadable)
{
    return Texture2D_PackTextures(self, textures, padding, maximumAtlasSize, makeNoLongerReadable);
}

ScriptingArray* Texture2D_PackTextures_Default(VuruzEngine_Texture2D* self, ScriptingArray* textures, int32_t padding,
                                               int32_t maximumAtlasSize)
{
    return Texture2D_PackTextures(self, textures, padding, maximumAtlasSize);
}

// C# shifts by the count modulo 32; a level past the chain still addresses one pixel.
int32_t LevelSize(int32_t size, int32_t mipLevel)
{
    // A width of 256 gives 32 at level 3. At level 10 the shift gives 0, which the next line
    // raises to 1. The mask keeps the shift within 0 to 31, since C++ leaves a shift of 32 or more
    // undefined: level 32 shifts by 0 and gives 256 again.
    const int32_t shifted = size >> (mipLevel & 31);
    return shifted > 1 ? shifted : 1;
}
} // namespace

// The short form means RGBA32 with a mip chain; the linear flag and the native texture keep their
// defaults.
void Texture2D_ctor(VuruzEngine_Texture2D* self, int32_t width, int32_t height)
{
    Texture2D_ctor(self, width, height, kManagedTextureFormatRGBA32, true);
}

void Texture2D_ctor(VuruzEngine_Texture2D* self, int32_t width, int32_t height, int32_t textureFormat, bool mipChain,
                    bool linear, intptr_t nativeTexture)
{
    // Has to come first: it runs the class initialization of VuruzEngine.Object, which the engine
    // relies on when it creates the texture.
    Texture_ctor(&self->base);
    // A refusal has already been logged and is not raised. The constructor then returns normally,
    // with the managed object existing but no engine texture created for it.
    if (!Texture_ValidateFormat(&self->base, textureFormat))
        return;
    // GraphicsFormatOf takes the opposite sense of linear, hence the negation; passing the flag
    // through unchanged would swap the two color interpretations.
    const int32_t graphicsFormat = GraphicsFormatOf(textureFormat, !linear);
    // The mip chain choice travels as creation flags rather than a bool. An engine failure raises
    // from here, unlike the format refusal above.
    Texture2D_Internal_Create(self, width, height, graphicsFormat, MipChainFlags(mipChain), nativeTexture);
}

int32_t Texture2D_get_format(VuruzEngine_Texture2D* self)
{
    return Binding::Texture2D_get_format::Call(Self(self));
}

VuruzEngine_Texture2D* Texture2D_get_whiteTexture()
{
    return reinterpret_cast<VuruzEngine_Texture2D*>(Binding::Texture2D_get_whiteTexture::Call());
}

VuruzEngine_Texture2D* Texture2D_get_blackTexture()
{
    return reinterpret_cast<VuruzEngine_Texture2D*>(Binding::Texture2D_get_blackTexture::Call());
}

VuruzEngine_Color Texture2D_GetPixel(VuruzEngine_Texture2D* self, int32_t x, int32_t y)
{
    // Comes before the binding, so an unreadable texture raises the descriptive exception and no
    // color is returned.
    Texture_RequireReadable(&self->base);
    VuruzEngine_Color color = {0.0f, 0.0f, 0.0f, 0.0f};
    Binding::Texture2D_GetPixelImpl_Injected::Call(Self(self), 0, x, y, &color);
    return color;
}

// Takes u and v as texture coordinates and returns a filtered color, where GetPixel takes whole
// pixel positions. The readability rule and the result passed by pointer are the same.
VuruzEngine_Color Texture2D_GetPixelBilinear(VuruzEngine_Texture2D* self, float u, float v)
{
    Texture_RequireReadable(&self->base);
    VuruzEngine_Color color = {0.0f, 0.0f, 0.0f, 0.0f};
    Binding::Texture2D_GetPixelBilinearImpl_Injected::Call(Self(self), 0, u, v, &color);
    return color;
}

// The full form in which the SetPixels overloads end. The readability check sits here, so the
// shorter forms need none of their own.
void Texture2D_SetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ScriptingArray* colors, int32_t mipLevel)
{
    Texture_RequireReadable(&self->base);
    Binding::Texture2D_SetPixelsImpl::Call(Self(self), x, y, blockWidth, blockHeight, colors, mipLevel, 0);
}

void Texture2D_SetPixels(VuruzEngine_Texture2D* self, ScriptingArray* colors, int32_t mipLevel)
{
    // The block must have the size of the chosen level, not of the whole texture. A 256 by 64
    // texture at level 2 gives 64 by 16; at level 7 it gives 2 by 1, because the height would
    // otherwise drop to 0.
    const int32_t width = LevelSize(Texture_VirtualGetWidth(&self->base), mipLevel);
    const int32_t height = LevelSize(Texture_VirtualGetHeight(&self->base), mipLevel);
    Texture2D_SetPixels(self, 0, 0, width, height, colors, mipLevel);
}

void Texture2D_SetPixels(VuruzEngine_Texture2D* self, ScriptingArray* colors)
{
    // Level 0 is the full size, so the width and height are used as they are, without LevelSize.
    Texture2D_SetPixels(self, 0, 0, Texture_VirtualGetWidth(&self->base), Texture_VirtualGetHeight(&self->base), colors,
                        0);
}

// The level goes to the engine unchanged, and no block size is computed on this side. The array
// holds Color32 elements, as the class table declares, not the Color elements of SetPixels.
void Texture2D_SetPixels32(VuruzEngine_Texture2D* self, ScriptingArray* colors, int32_t mipLevel)
{
    Binding::Texture2D_SetAllPixels32::Call(Self(self), colors, mipLevel);
}

// The native return type does not show the element type; the class table declares
// VuruzEngine.Color here and VuruzEngine.Color32 for Texture2D_GetPixels32.
ScriptingArray* Texture2D_GetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                    int32_t blockHeight, int32_t mipLevel)
{
    return Binding::Texture2D_GetPixels::Call(Self(self), x, y, blockWidth, blockHeight, mipLevel);
}

ScriptingArray* Texture2D_GetPixels(VuruzEngine_Texture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                    int32_t blockHeight)
{
    return Texture2D_GetPixels(self, x, y, blockWidth, blockHeight, 0);
}

ScriptingArray* Texture2D_GetPixels32(VuruzEngine_Texture2D* self, int32_t mipLevel)
{
    return Binding::Texture2D_GetPixels32::Call(Self(self), mipLevel);
}

ScriptingArray* Texture2D_GetRawTextureData(VuruzEngine_Texture2D* self)
{
    return Binding::Texture2D_GetRawTextureData::Call(Self(self));
}

// Sends the changes made to the CPU copy to the graphics device. Passing true for
// makeNoLongerReadable gives up that copy, so a later SetPixels, GetPixel or Apply raises in
// Texture_RequireReadable.
void Texture2D_Apply(VuruzEngine_Texture2D* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture_RequireReadable(&self->base);
    Binding::Texture2D_ApplyImpl::Call(Self(self), updateMipmaps ? 1 : 0, makeNoLongerReadable ? 1 : 0);
}

void Texture2D_Apply(VuruzEngine_Texture2D* self)
{
    // Rebuilds the mip levels and keeps the texture readable, so more edits can follow.
    Texture2D_Apply(self, true, false);
}

void Texture2D_ReadPixels(VuruzEngine_Texture2D* self, VuruzEngine_Rect source, int32_t destX, int32_t destY,
                          bool recalculateMipMaps)
{
    Texture_RequireReadable(&self->base);
    // The rectangle is this function's own copy, and its address is valid for the length of the
    // call. Pixels land in the CPU copy, which is why the texture must be readable; Apply uploads
    // them.
    Binding::Texture2D_ReadPixelsImpl_Injected::Call(Self(self), &source, destX, destY, recalculateMipMaps ? 1 : 0);
}

// The result is an array of VuruzEngine.Rect according to the class table; ScriptingArray alone
// does not say so.
ScriptingArray* Texture2D_PackTextures(VuruzEngine_Texture2D* self, ScriptingArray* textures, int32_t padding,
                                       int32_t maximumAtlasSize, bool makeNoLongerReadable)
{
    return Binding::Texture2D_PackTextures::Call(Self(self), textures, padding, maximumAtlasSize,
                                                 makeNoLongerReadable ? 1 : 0);
}

// Derives from the Texture class and registers no size members, so the width and height getters
// are inherited, and setting either still raises NotImplementedException.
VO2ROD_CLASS_BEGIN(VuruzEngine_Texture2D, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Texture2D",
                   VO2ROD_DEF(VuruzEngine_Texture), kTypeAttrPublic | kTypeAttrSealed)
    constexpr uint32_t kPublic = kMethodAttrPublic;
    constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Members with these flags have no receiver, so their native functions must not take a self
    // parameter.
    constexpr uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    // The type string lists the managed parameters in order and leaves out the receiver, which the
    // native function takes first. The two must agree, because the string is plain text that the
    // C++ compiler does not compare with the signature.
    VO2ROD_METHOD(".ctor", Texture2D_ctor_Size, "System.Void", "System.Int32,System.Int32", kCtor);
    VO2ROD_METHOD(".ctor", Texture2D_ctor_Format, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean", kCtor);
    VO2ROD_METHOD(".ctor", Texture2D_ctor_Linear, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean,System.Boolean", kCtor);
    VO2ROD_METHOD(".ctor", Texture2D_ctor_Native, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr",
                  kCtor);
    // The name and the virtual flag must match the entry in Texture's table; that is what makes
    // this an override instead of a separate member.
    VO2ROD_METHOD("get_isReadable", Texture2D_get_isReadable, "System.Boolean", "", kAccessor | kMethodAttrVirtual);
    VO2ROD_METHOD("get_format", Texture2D_get_format, "VuruzEngine.TextureFormat", "", kAccessor);
    VO2ROD_METHOD("get_whiteTexture", Texture2D_get_whiteTexture, "VuruzEngine.Texture2D", "", kStatic);
    VO2ROD_METHOD("get_blackTexture", Texture2D_get_blackTexture, "VuruzEngine.Texture2D", "", kStatic);
    VO2ROD_METHOD("GetPixel", Texture2D_GetPixel, "VuruzEngine.Color", "System.Int32,System.Int32", kPublic);
    VO2ROD_METHOD("GetPixelBilinear", Texture2D_GetPixelBilinear, "VuruzEngine.Color", "System.Single,System.Single",
                  kPublic);
    // The SetPixels entries differ in their parameter strings, and each names its own forwarder.
    // Swapping two forwarders would still compile but would pass arguments in the wrong places.
    VO2ROD_METHOD("SetPixels", Texture2D_SetPixels_Block, "System.Void",
                  "System.Int32,System.Int32,System.Int32,System.Int32,VuruzEngine.Color[],System.Int32", kPublic);
    VO2ROD_METHOD("SetPixels", Texture2D_SetPixels_Level, "System.Void", "VuruzEngine.Color[],System.Int32", kPublic);
    VO2ROD_METHOD("SetPixels", Texture2D_SetPixels_All, "System.Void", "VuruzEngine.Color[]", kPublic);
    VO2ROD_METHOD("SetPixels32", Texture2D_SetPixels32, "System.Void", "VuruzEngine.Color32[],System.Int32", kPublic);
    VO2ROD_METHOD("GetPixels", Texture2D_GetPixels_Block, "VuruzEngine.Color[]",
                  "System.Int32,System.Int32,System.Int32,System.Int32", kPublic);
    VO2ROD_METHOD("GetPixels", Texture2D_GetPixels_Mip, "VuruzEngine.Color[]",
                  "System.Int32,System.Int32,System.Int32,System.Int32,System.Int32", kPublic);
    VO2ROD_METHOD("GetPixels32", Texture2D_GetPixels32, "VuruzEngine.Color32[]", "System.Int32", kPublic);
    VO2ROD_METHOD("GetRawTextureData", Texture2D_GetRawTextureData, "System.Byte[]", "", kPublic);
    VO2ROD_METHOD("Apply", Texture2D_Apply_Flags, "System.Void", "System.Boolean,System.Boolean", kPublic);
    VO2ROD_METHOD("Apply", Texture2D_Apply_Default, "System.Void", "", kPublic);
    VO2ROD_METHOD("ReadPixels", Texture2D_ReadPixels_Mips, "System.Void",
                  "VuruzEngine.Rect,System.Int32,System.Int32,System.Boolean", kPublic);
    VO2ROD_METHOD("ReadPixels", Texture2D_ReadPixels_Default, "System.Void", "VuruzEngine.Rect,System.Int32,System.Int32",
                  kPublic);
    // The flag form and the default form are separate managed methods, because a default argument
    // in C++ is not visible to managed callers.
    VO2ROD_METHOD("PackTextures", Texture2D_PackTextures_Flag, "VuruzEngine.Rect[]",
                  "VuruzEngine.Texture2D[],System.Int32,System.Int32,System.Boolean", kPublic);
    VO2ROD_METHOD("PackTextures", Texture2D_PackTextures_Default, "VuruzEngine.Rect[]",
                  "VuruzEngine.Texture2D[],System.Int32,System.Int32", kPublic);
VO2ROD_CLASS_END()
