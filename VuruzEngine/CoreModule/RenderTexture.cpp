/*
 * Implements render textures on top of engine calls: the constructors, size, active target,
 * descriptor and creation. The creating constructors share one order: base constructor,
 * validation, Internal_Create, then the settings, which need the engine object to exist.
 * Descriptor problems raise an argument exception, while a rejected format ends the constructor
 * early. The small named constructors near the top give each overload its own address for the
 * registration at the end.
 */
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/GraphicsFormatUtility.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TextureCreation.h"

namespace
{
// Values of the read/write argument and of the engine's active colour space, used when the
// constructor below decides on sRGB conversion.
constexpr int32_t kReadWriteDefault = 0;
constexpr int32_t kReadWriteSRGB = 2;
constexpr int32_t kColorSpaceLinear = 1;

// Turns the typed pointer into the ScriptingObject pointer that the engine bindings take.
ScriptingObject* Self(VuruzEngine_RenderTexture* self)
{
    return TextureSelf(&self->base);
}

// Raises the named System exception with its parameter name filled in. The class must be
// ArgumentException or derive from it, as ArgumentNullException does, because the object is
// written to through that layout. It never returns, so callers need no return statement after it.
[[noreturn]] void ThrowArgument(const char* className, const char* message, const char* parameter)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", className, message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

void Internal_Create(VuruzEngine_RenderTexture* self)
{
    Binding::RenderTexture_Internal_Create::Call(Self(self));
}

// The descriptor is passed to the engine by address, so callers hold it in a local variable that
// lives through the call.
void SetDescriptor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor* desc)
{
    Binding::RenderTexture_SetRenderTextureDescriptor_Injected::Call(Self(self), desc);
}

// Width and height go through the virtual setters of Texture, so an override in a derived class
// takes part, while depth goes straight to the engine. Call it after Internal_Create.
void SetSizeAndDepth(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth)
{
    Texture_VirtualSetWidth(&self->base, width);
    Texture_VirtualSetHeight(&self->base, height);
    Binding::RenderTexture_set_depth::Call(Self(self), depth);
}

// From here on, each wrapper fixes one overload of RenderTexture_ctor. The overloaded name alone
// would be ambiguous where the registration takes a function's address.
void RenderTexture_ctor_Default(VuruzEngine_RenderTexture* self)
{
    RenderTexture_ctor(self);
}

void RenderTexture_ctor_Descriptor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor desc)
{
    RenderTexture_ctor(self, desc);
}

void RenderTexture_ctor_Copy(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTexture* textureToCopy)
{
    RenderTexture_ctor(self, textureToCopy);
}

void RenderTexture_ctor_ReadWrite(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                                  int32_t format, int32_t readWrite)
{
    RenderTexture_ctor(self, width, height, depth, format, readWrite);
}

// Passes no read/write mode, so its value comes from the declaration of RenderTexture_ctor and not
// from this wrapper.
void RenderTexture_ctor_Format(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                               int32_t format)
{
    RenderTexture_ctor(self, width, height, depth, format);
}

// Leaves both the format and the read/write mode to the declaration of RenderTexture_ctor.
void RenderTexture_ctor_Depth(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth)
{
    RenderTexture_ctor(self, width, height, depth);
}

VuruzEngine_RenderTextureDescriptor RenderTexture_GetDescriptor(VuruzEngine_RenderTexture* self)
{
    return RenderTexture_get_descriptor(self);
}
} // namespace

// Runs the base constructor without creating an engine texture. It is registered with family
// access, so in scripts it serves derived classes.
void RenderTexture_ctor(VuruzEngine_RenderTexture* self)
{
    Texture_ctor(&self->base);
}

void RenderTexture_ctor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor desc)
{
    Texture_ctor(&self->base);
    // Validation comes before Internal_Create, so a bad descriptor raises before any engine
    // texture has been made for this object.
    RenderTexture_ValidateRenderTextureDesc(desc);
    Internal_Create(self);
    SetDescriptor(self, &desc);
}

void RenderTexture_ctor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTexture* textureToCopy)
{
    Texture_ctor(&self->base);
    // The engine's equality also catches a source that was destroyed but still has a script
    // object. It must run before the descriptor is read from that source.
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(textureToCopy), nullptr))
        ThrowArgument("ArgumentNullException", "The render texture to copy is null or destroyed.", "textureToCopy");
    // Checks the source's descriptor by the same rules as one passed in by a script, again ahead
    // of creation.
    RenderTexture_ValidateRenderTextureDesc(RenderTexture_get_descriptor(textureToCopy));
    Internal_Create(self);
    // The descriptor is fetched into a local because SetDescriptor needs an address. What is
    // copied is the description of the texture, such as size and sample count; no pixels are
    // transferred here.
    VuruzEngine_RenderTextureDescriptor desc = RenderTexture_get_descriptor(textureToCopy);
    SetDescriptor(self, &desc);
}

void RenderTexture_ctor_GraphicsFormat(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                                       int32_t graphicsFormat)
{
    Texture_ctor(&self->base);
    // An unusable format returns before Internal_Create, so no engine texture is made and none of
    // the settings below are sent.
    if (!Texture_ValidateGraphicsFormat(&self->base, graphicsFormat, kFormatUsageRender))
        return;
    Internal_Create(self);
    SetSizeAndDepth(self, width, height, depth);
    // A graphics format covers both the channel layout and the sRGB property, but the engine takes
    // them as two settings. The first call passes the matching render texture format, the second
    // passes 1 for an sRGB format and 0 otherwise.
    Binding::RenderTexture_set_format::Call(Self(self), GraphicsFormatUtility_GetRenderTextureFormat(graphicsFormat));
    Binding::RenderTexture_SetSRGBReadWrite::Call(Self(self), GraphicsFormatUtility_IsSRGBFormat(graphicsFormat) ? 1 : 0);
}

void RenderTexture_ctor(VuruzEngine_RenderTexture* self, int32_t width, int32_t height, int32_t depth,
                        int32_t renderTextureFormat, int32_t readWrite)
{
    Texture_ctor(&self->base);
    // As with a graphics format, a rejected format leaves the constructor before anything is
    // created.
    if (!Texture_ValidateRenderTextureFormat(&self->base, renderTextureFormat))
        return;
    Internal_Create(self);
    SetSizeAndDepth(self, width, height, depth);
    Binding::RenderTexture_set_format::Call(Self(self), renderTextureFormat);
    const int32_t colorSpace = Binding::QualitySettings_get_activeColorSpace::Call();
    // The default mode follows the project: sRGB in linear colour space, none otherwise. An
    // explicit mode ignores the colour space. So mode 0 with colour space 1 gives 1, mode 0 with
    // colour space 0 gives 0, mode 2 gives 1 in either, and mode 1 gives 0 in either.
    const bool sRGB = readWrite == kReadWriteDefault ? colorSpace == kColorSpaceLinear : readWrite == kReadWriteSRGB;
    Binding::RenderTexture_SetSRGBReadWrite::Call(Self(self), sRGB ? 1 : 0);
}

int32_t RenderTexture_get_width(VuruzEngine_RenderTexture* self)
{
    return Binding::RenderTexture_get_width::Call(Self(self));
}

// Sends the value on unchecked; the test for a size above zero belongs to the descriptor path in
// RenderTexture_ValidateRenderTextureDesc.
void RenderTexture_set_width(VuruzEngine_RenderTexture* self, int32_t value)
{
    Binding::RenderTexture_set_width::Call(Self(self), value);
}

int32_t RenderTexture_get_height(VuruzEngine_RenderTexture* self)
{
    return Binding::RenderTexture_get_height::Call(Self(self));
}

void RenderTexture_set_height(VuruzEngine_RenderTexture* self, int32_t value)
{
    Binding::RenderTexture_set_height::Call(Self(self), value);
}

VuruzEngine_RenderTexture* RenderTexture_get_active()
{
    return reinterpret_cast<VuruzEngine_RenderTexture*>(Binding::RenderTexture_GetActive::Call());
}

// Null is a valid argument and reaches the engine as null. It is handled apart because Self forms
// the address of a member, which must not be done through a null pointer.
void RenderTexture_set_active(VuruzEngine_RenderTexture* value)
{
    Binding::RenderTexture_SetActive::Call(value != nullptr ? Self(value) : nullptr);
}

VuruzEngine_RenderTextureDescriptor RenderTexture_get_descriptor(VuruzEngine_RenderTexture* self)
{
    // The engine writes its answer through the pointer, so the struct starts out zeroed and is
    // then returned by value. Changing the returned copy does not affect the texture; that takes
    // SetRenderTextureDescriptor.
    VuruzEngine_RenderTextureDescriptor desc = VuruzEngine_RenderTextureDescriptor();
    Binding::RenderTexture_GetDescriptor_Injected::Call(Self(self), &desc);
    return desc;
}

void RenderTexture_SetRenderTextureDescriptor(VuruzEngine_RenderTexture* self, VuruzEngine_RenderTextureDescriptor desc)
{
    SetDescriptor(self, &desc);
}

// The binding reports success as an integer, and anything but zero counts as true.
bool RenderTexture_Create(VuruzEngine_RenderTexture* self)
{
    return Binding::RenderTexture_Create::Call(Self(self)) != 0;
}

// Checks run in a fixed order and the first failure raises, so a descriptor with width 0 and 3
// samples reports the width. The parameter name in the exception is the path of the offending
// field. Passing the descriptor by value keeps the caller's copy untouched.
void RenderTexture_ValidateRenderTextureDesc(VuruzEngine_RenderTextureDescriptor desc)
{
    if (desc.width <= 0)
        ThrowArgument("ArgumentException", "The render texture width must be greater than zero.", "desc.width");
    if (desc.height <= 0)
        ThrowArgument("ArgumentException", "The render texture height must be greater than zero.", "desc.height");
    if (desc.volumeDepth <= 0)
        ThrowArgument("ArgumentException", "The render texture volume depth must be greater than zero.",
                      "desc.volumeDepth");
    // Sample counts are limited to these four powers of two: 1 means no multisampling, and 0, 3 or
    // 16 is refused.
    if (desc.msaaSamples != 1 && desc.msaaSamples != 2 && desc.msaaSamples != 4 && desc.msaaSamples != 8)
        ThrowArgument("ArgumentException", "The render texture sample count must be 1, 2, 4 or 8.", "desc.msaaSamples");
    // The bit count is obtained through the descriptor's getter. Zero means no depth buffer and
    // passes; 32 is refused.
    const int32_t depthBits = RenderTextureDescriptor_get_depthBufferBits(&desc);
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        ThrowArgument("ArgumentException", "The render texture depth buffer must have 0, 16 or 24 bits.",
                      "desc.depthBufferBits");
}

VO2ROD_CLASS_BEGIN(VuruzEngine_RenderTexture, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RenderTexture",
                   VO2ROD_DEF(VuruzEngine_Texture), kTypeAttrPublic)
    constexpr uint32_t kPublic = kMethodAttrPublic;
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Width and height are virtual accessors, which is what allows SetSizeAndDepth to reach them
    // through the base Texture.
    constexpr uint32_t kVirtual = kAccessor | kMethodAttrVirtual;
    constexpr uint32_t kStatic = kAccessor | kMethodAttrStatic;
    // The constructors share the name .ctor and are told apart by their parameter lists, so each
    // string must match the C++ parameters of its function after self.
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_Default, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_Descriptor, "System.Void", "VuruzEngine.RenderTextureDescriptor", kAccessor);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_Copy, "System.Void", "VuruzEngine.RenderTexture", kAccessor);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_GraphicsFormat, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.Experimental.Rendering.GraphicsFormat", kAccessor);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_ReadWrite, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.RenderTextureFormat,"
                  "VuruzEngine.RenderTextureReadWrite",
                  kAccessor);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_Format, "System.Void",
                  "System.Int32,System.Int32,System.Int32,VuruzEngine.RenderTextureFormat", kAccessor);
    VO2ROD_METHOD(".ctor", RenderTexture_ctor_Depth, "System.Void", "System.Int32,System.Int32,System.Int32", kAccessor);
    VO2ROD_METHOD("get_width", RenderTexture_get_width, "System.Int32", "", kVirtual);
    VO2ROD_METHOD("set_width", RenderTexture_set_width, "System.Void", "System.Int32", kVirtual);
    VO2ROD_METHOD("get_height", RenderTexture_get_height, "System.Int32", "", kVirtual);
    VO2ROD_METHOD("set_height", RenderTexture_set_height, "System.Void", "System.Int32", kVirtual);
    VO2ROD_METHOD("get_active", RenderTexture_get_active, "VuruzEngine.RenderTexture", "", kStatic);
    VO2ROD_METHOD("set_active", RenderTexture_set_active, "System.Void", "VuruzEngine.RenderTexture", kStatic);
    VO2ROD_METHOD("get_descriptor", RenderTexture_get_descriptor, "VuruzEngine.RenderTextureDescriptor", "", kAccessor);
    // These three are private to the class on the script side. GetDescriptor returns the same
    // result as the public get_descriptor accessor.
    VO2ROD_METHOD("GetDescriptor", RenderTexture_GetDescriptor, "VuruzEngine.RenderTextureDescriptor", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("SetRenderTextureDescriptor", RenderTexture_SetRenderTextureDescriptor, "System.Void",
                  "VuruzEngine.RenderTextureDescriptor", kMethodAttrPrivate);
    VO2ROD_METHOD("ValidateRenderTextureDesc", RenderTexture_ValidateRenderTextureDesc, "System.Void",
                  "VuruzEngine.RenderTextureDescriptor", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Create", RenderTexture_Create, "System.Boolean", "", kPublic);
VO2ROD_CLASS_END()
