/*
 * Gives managed code the base texture class and gives native code the same members as functions.
 * Most accessors go straight to an engine binding. Size and readability are virtual: the
 * Texture_Virtual functions look up the receiver's override in its method table and call it, so
 * derived classes answer for themselves. Subclass constructors run Texture_ctor, then a format
 * check, and create the engine texture if the check passes. Pixel access goes through
 * Texture_RequireReadable, which raises when the texture's own class says it is not readable.
 */
#include "VuruzEngine/CoreModule/Texture.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"
#include "VuruzEngine/CoreModule/FormatUsage.h"
#include "VuruzEngine/CoreModule/GraphicsFormat.h"
#include "VuruzEngine/CoreModule/GraphicsFormatUtility.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RenderTextureFormat.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "VuruzEngine/CoreModule/TextureFormat.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

namespace
{
// Finds a member as Texture itself declares it, by name and parameter count. The result identifies
// the virtual slot; it is not necessarily the function that will run.
ScriptingMethodPtr TextureMember(const char* name, int parameterCount)
{
    return scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Texture), name, parameterCount);
}

// The override of the receiver's class for a member Texture declares.
void* Override(VuruzEngine_Texture* self, ScriptingMethodPtr declared)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The lookup reads the receiver's class, which is why null is turned into
    // NullReferenceException first. The result is an untyped pointer, so the caller must cast it
    // to the exact native signature of the member: the receiver first, then the declared
    // parameters.
    return scripting_object_get_virtual_method(TextureSelf(self), declared)->nativeFunction;
}

// The base implementation that the method table points to. Native code reaches it through
// Texture_VirtualGetWidth, which picks an override instead when the receiver's class has one.
int32_t Texture_get_width(VuruzEngine_Texture* self)
{
    return Binding::Texture_GetDataWidth::Call(TextureSelf(self));
}

int32_t Texture_get_height(VuruzEngine_Texture* self)
{
    return Binding::Texture_GetDataHeight::Call(TextureSelf(self));
}

// Only render textures can be resized from scripts.
void Texture_set_size(VuruzEngine_Texture*, int32_t)
{
    // Serves as the body of both set_width and set_height. A class that allows resizing has to
    // override the setters, or this exception reaches the caller.
    RaiseCorlibException("System", "NotImplementedException", "The size of this texture cannot be set.");
}

// The answer for classes that do not override readability; the binding's result is compared with
// zero to get a bool.
bool Texture_get_isReadable(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_isReadable::Call(TextureSelf(self)) != 0;
}

// Each axis has its own wrap setting in the engine, and nothing is cached here, so a getter
// reflects whatever was last set there.
int32_t Texture_get_wrapModeU(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_wrapModeU::Call(TextureSelf(self));
}

void Texture_set_wrapModeU(VuruzEngine_Texture* self, int32_t mode)
{
    Binding::Texture_set_wrapModeU::Call(TextureSelf(self), mode);
}

int32_t Texture_get_wrapModeV(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_wrapModeV::Call(TextureSelf(self));
}

void Texture_set_wrapModeV(VuruzEngine_Texture* self, int32_t mode)
{
    Binding::Texture_set_wrapModeV::Call(TextureSelf(self), mode);
}

int32_t Texture_get_wrapModeW(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_wrapModeW::Call(TextureSelf(self));
}

void Texture_set_wrapModeW(VuruzEngine_Texture* self, int32_t mode)
{
    Binding::Texture_set_wrapModeW::Call(TextureSelf(self), mode);
}

// The refusal texts name the enumeration value as its ToString does.
void LogWithContext(bool error, const std::string& message, VuruzEngine_Texture* context)
{
    // The log calls take the message as a managed object, so the UTF-8 text becomes a managed
    // string first. The texture goes along as context, so that the log entry can be traced to it.
    ScriptingObject* text = reinterpret_cast<ScriptingObject*>(scripting_string_new(message.c_str()));
    if (error)
        Debug_LogErrorWithContext(text, TextureSelf(context));
    else
        Debug_LogWarningWithContext(text, TextureSelf(context));
}
} // namespace

// Writes no field and creates no engine texture. A derived constructor calls this first and makes
// the texture afterwards.
void Texture_ctor(VuruzEngine_Texture* self)
{
    (void)self;
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

int32_t Texture_VirtualGetWidth(VuruzEngine_Texture* self)
{
    // Looked up on the first call and kept, as in the other Texture_Virtual functions. The name
    // must match an entry in the class table below, so a renamed member has to change in both
    // places.
    static const ScriptingMethodPtr declared = TextureMember("get_width", 0);
    // The cast repeats the signature of Texture_get_width. An override registered under the same
    // name must have that native signature too, because nothing checks it at run time.
    return reinterpret_cast<int32_t (*)(VuruzEngine_Texture*)>(Override(self, declared))(self);
}

int32_t Texture_VirtualGetHeight(VuruzEngine_Texture* self)
{
    static const ScriptingMethodPtr declared = TextureMember("get_height", 0);
    return reinterpret_cast<int32_t (*)(VuruzEngine_Texture*)>(Override(self, declared))(self);
}

void Texture_VirtualSetWidth(VuruzEngine_Texture* self, int32_t value)
{
    static const ScriptingMethodPtr declared = TextureMember("set_width", 1);
    // For a class without its own setter this ends in Texture_set_size and raises
    // NotImplementedException.
    reinterpret_cast<void (*)(VuruzEngine_Texture*, int32_t)>(Override(self, declared))(self, value);
}

void Texture_VirtualSetHeight(VuruzEngine_Texture* self, int32_t value)
{
    static const ScriptingMethodPtr declared = TextureMember("set_height", 1);
    reinterpret_cast<void (*)(VuruzEngine_Texture*, int32_t)>(Override(self, declared))(self, value);
}

// Asks the receiver's class rather than the base binding; a Texture2D, for example, answers
// through its own readability call.
bool Texture_VirtualIsReadable(VuruzEngine_Texture* self)
{
    static const ScriptingMethodPtr declared = TextureMember("get_isReadable", 0);
    return reinterpret_cast<bool (*)(VuruzEngine_Texture*)>(Override(self, declared))(self);
}

int32_t Texture_get_wrapMode(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_wrapMode::Call(TextureSelf(self));
}

int32_t Texture_get_filterMode(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_filterMode::Call(TextureSelf(self));
}

void Texture_set_filterMode(VuruzEngine_Texture* self, int32_t mode)
{
    Binding::Texture_set_filterMode::Call(TextureSelf(self), mode);
}

int32_t Texture_get_anisoLevel(VuruzEngine_Texture* self)
{
    return Binding::Texture_get_anisoLevel::Call(TextureSelf(self));
}

void Texture_set_anisoLevel(VuruzEngine_Texture* self, int32_t level)
{
    Binding::Texture_set_anisoLevel::Call(TextureSelf(self), level);
}

void Texture_set_mipMapBias(VuruzEngine_Texture* self, float bias)
{
    Binding::Texture_set_mipMapBias::Call(TextureSelf(self), bias);
}

VuruzEngine_Vector2 Texture_get_texelSize(VuruzEngine_Texture* self)
{
    // The binding writes the result through a pointer instead of returning the struct, so the
    // storage is set up here and starts at zero.
    VuruzEngine_Vector2 size = {0.0f, 0.0f};
    Binding::Texture_get_texelSize_Injected::Call(TextureSelf(self), &size);
    return size;
}

// Has three outcomes: a supported format passes silently, an unsupported compressed one passes
// with a warning, and an unsupported uncompressed one is logged as an error and refused. The
// caller must stop on false, as the Texture2D constructor does, since nothing is thrown.
bool Texture_ValidateFormat(VuruzEngine_Texture* self, int32_t textureFormat)
{
    if (SystemInfo_SupportsTextureFormat(textureFormat))
        return true;
    // Looked up after the support test, so the usual successful path does not pay for building the
    // name.
    const std::string name = EnumValueName(VO2ROD_CLASS(VuruzEngine_TextureFormat), textureFormat);
    // A compressed format the device lacks is still made: its data are decompressed on upload.
    if (GraphicsFormatUtility_IsCompressedTextureFormat(textureFormat))
    {
        LogWithContext(false, "Texture format " + name + " is not supported by this device; it is decompressed instead.",
                       self);
        return true;
    }
    LogWithContext(true, "Texture creation failed: texture format " + name + " is not supported by this device.", self);
    return false;
}

// Support depends on the pair of format and usage, so one format may pass for one usage and fail
// for another. Unlike the TextureFormat check there is no exception for compressed formats: an
// unsupported pair is refused.
bool Texture_ValidateGraphicsFormat(VuruzEngine_Texture* self, int32_t graphicsFormat, int32_t usage)
{
    if (SystemInfo_IsFormatSupported(graphicsFormat, usage))
        return true;
    LogWithContext(true,
                   "Texture creation failed: graphics format " +
                       EnumValueName(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_GraphicsFormat), graphicsFormat) +
                       " does not support " +
                       EnumValueName(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_FormatUsage), usage) +
                       " on this device.",
                   self);
    return false;
}

// Same contract as the other two checks: silent on success, an error in the log and false on
// refusal, and no exception.
bool Texture_ValidateRenderTextureFormat(VuruzEngine_Texture* self, int32_t renderTextureFormat)
{
    if (SystemInfo_SupportsRenderTextureFormat(renderTextureFormat))
        return true;
    LogWithContext(true,
                   "Render texture creation failed: format " +
                       EnumValueName(VO2ROD_CLASS(VuruzEngine_RenderTextureFormat), renderTextureFormat) +
                       " is not supported by this device.",
                   self);
    return false;
}

// Builds the exception and returns it without raising it, so native callers and the managed member
// can both use it. The texture must not be null, because its name goes into the message.
ScriptingObject* Texture_CreateNonReadableException(VuruzEngine_Texture* texture)
{
    const std::string name = scripting_string_to_utf8(EngineObject_get_name(&texture->base));
    const std::string message = "Texture '" + name +
                                "' is not readable, the texture memory can not be accessed from scripts. You can make "
                                "the texture readable in the Texture Import Settings.";
    auto* exception =
        reinterpret_cast<VuruzEngine_VuruzException*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_VuruzException)));
    // The allocation and the constructor are separate steps; the message is set by this call, so
    // it has to come before the object is returned.
    VuruzException_ctor(exception, scripting_string_new(message.c_str()));
    return &exception->base.header;
}

namespace
{
// Adapts the function to the managed member, which is an instance method: the receiver comes first
// and is ignored, and the texture being reported is the argument.
ScriptingObject* Texture_CreateNonReadableExceptionMember(VuruzEngine_Texture*, VuruzEngine_Texture* texture)
{
    return Texture_CreateNonReadableException(texture);
}
} // namespace

void Texture_RequireReadable(VuruzEngine_Texture* self)
{
    // The readability query is virtual and raises NullReferenceException for a null receiver, so
    // the name lookup is not reached with null. When this function returns, the texture is
    // readable; otherwise control leaves the caller by exception.
    if (!Texture_VirtualIsReadable(self))
        scripting_raise_exception(Texture_CreateNonReadableException(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Texture, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Texture", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic)
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Members carrying this flag are the ones the Texture_Virtual functions dispatch on; without
    // it a derived class could not replace them.
    constexpr uint32_t kVirtual = kAccessor | kMethodAttrVirtual;
    // Family access: managed code can run this constructor from a derived class, but not create a
    // plain Texture.
    VO2ROD_METHOD(".ctor", Texture_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // The first virtual members in slot order: the size, then readability.
    VO2ROD_METHOD("get_width", Texture_get_width, "System.Int32", "", kVirtual);
    VO2ROD_METHOD("set_width", Texture_set_size, "System.Void", "System.Int32", kVirtual);
    VO2ROD_METHOD("get_height", Texture_get_height, "System.Int32", "", kVirtual);
    VO2ROD_METHOD("set_height", Texture_set_size, "System.Void", "System.Int32", kVirtual);
    VO2ROD_METHOD("get_isReadable", Texture_get_isReadable, "System.Boolean", "", kVirtual);
    VO2ROD_METHOD("get_wrapMode", Texture_get_wrapMode, "VuruzEngine.TextureWrapMode", "", kAccessor);
    VO2ROD_METHOD("get_wrapModeU", Texture_get_wrapModeU, "VuruzEngine.TextureWrapMode", "", kAccessor);
    VO2ROD_METHOD("set_wrapModeU", Texture_set_wrapModeU, "System.Void", "VuruzEngine.TextureWrapMode", kAccessor);
    VO2ROD_METHOD("get_wrapModeV", Texture_get_wrapModeV, "VuruzEngine.TextureWrapMode", "", kAccessor);
    VO2ROD_METHOD("set_wrapModeV", Texture_set_wrapModeV, "System.Void", "VuruzEngine.TextureWrapMode", kAccessor);
    VO2ROD_METHOD("get_wrapModeW", Texture_get_wrapModeW, "VuruzEngine.TextureWrapMode", "", kAccessor);
    VO2ROD_METHOD("set_wrapModeW", Texture_set_wrapModeW, "System.Void", "VuruzEngine.TextureWrapMode", kAccessor);
    VO2ROD_METHOD("get_filterMode", Texture_get_filterMode, "VuruzEngine.FilterMode", "", kAccessor);
    VO2ROD_METHOD("set_filterMode", Texture_set_filterMode, "System.Void", "VuruzEngine.FilterMode", kAccessor);
    VO2ROD_METHOD("get_anisoLevel", Texture_get_anisoLevel, "System.Int32", "", kAccessor);
    VO2ROD_METHOD("set_anisoLevel", Texture_set_anisoLevel, "System.Void", "System.Int32", kAccessor);
    VO2ROD_METHOD("set_mipMapBias", Texture_set_mipMapBias, "System.Void", "System.Single", kAccessor);
    VO2ROD_METHOD("get_texelSize", Texture_get_texelSize, "VuruzEngine.Vector2", "", kAccessor);
    // The three ValidateFormat overloads are told apart by their parameter type strings. Two of
    // them take one parameter, so a lookup by name and count, as TextureMember does, could not
    // choose between them.
    VO2ROD_METHOD("ValidateFormat", Texture_ValidateFormat, "System.Boolean", "VuruzEngine.TextureFormat",
                  kMethodAttrFamily);
    VO2ROD_METHOD("ValidateFormat", Texture_ValidateGraphicsFormat, "System.Boolean",
                  "VuruzEngine.Experimental.Rendering.GraphicsFormat,VuruzEngine.Experimental.Rendering.FormatUsage",
                  kMethodAttrFamily);
    VO2ROD_METHOD("ValidateFormat", Texture_ValidateRenderTextureFormat, "System.Boolean",
                  "VuruzEngine.RenderTextureFormat", kMethodAttrFamily);
    VO2ROD_METHOD("CreateNonReadableException", Texture_CreateNonReadableExceptionMember, "VuruzEngine.VuruzException",
                  "VuruzEngine.Texture", kMethodAttrPrivate);
VO2ROD_CLASS_END()
