#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"
#include "VuruzEngine/CoreModule/RenderTextureFormat.h"
#include "VuruzEngine/CoreModule/TextureFormat.h"

namespace
{
[[noreturn]] void ThrowUndefinedFormat(const char* message)
{
    ScriptingObject* exception =
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new("format");
    scripting_raise_exception(exception);
}
} // namespace

ScriptingString* SystemInfo_get_operatingSystem() { return Binding::SystemInfo_GetOperatingSystem::Call(); }
int32_t SystemInfo_get_operatingSystemFamily() { return Binding::SystemInfo_GetOperatingSystemFamily::Call(); }
ScriptingString* SystemInfo_get_processorType() { return Binding::SystemInfo_GetProcessorType::Call(); }
int32_t SystemInfo_get_processorFrequency() { return Binding::SystemInfo_GetProcessorFrequencyMHz::Call(); }
int32_t SystemInfo_get_processorCount() { return Binding::SystemInfo_GetProcessorCount::Call(); }
int32_t SystemInfo_get_systemMemorySize() { return Binding::SystemInfo_GetPhysicalMemoryMB::Call(); }
ScriptingString* SystemInfo_get_deviceName() { return Binding::SystemInfo_GetDeviceName::Call(); }
ScriptingString* SystemInfo_get_deviceModel() { return Binding::SystemInfo_GetDeviceModel::Call(); }
int32_t SystemInfo_get_graphicsMemorySize() { return Binding::SystemInfo_GetGraphicsMemorySize::Call(); }
ScriptingString* SystemInfo_get_graphicsDeviceName() { return Binding::SystemInfo_GetGraphicsDeviceName::Call(); }
int32_t SystemInfo_get_copyTextureSupport() { return Binding::SystemInfo_GetCopyTextureSupport::Call(); }

bool SystemInfo_IsFormatSupported(int32_t format, int32_t usage)
{
    return Binding::SystemInfo_IsFormatSupported::Call(format, usage) != 0;
}

bool SystemInfo_SupportsTextureFormat(int32_t format)
{
    if (!IsDefinedEnumValue(VO2ROD_CLASS(VuruzEngine_TextureFormat), format))
        ThrowUndefinedFormat("The value is not a TextureFormat.");
    return Binding::SystemInfo_SupportsTextureFormatNative::Call(format) != 0;
}

bool SystemInfo_SupportsRenderTextureFormat(int32_t format)
{
    if (!IsDefinedEnumValue(VO2ROD_CLASS(VuruzEngine_RenderTextureFormat), format))
        ThrowUndefinedFormat("The value is not a RenderTextureFormat.");
    return Binding::SystemInfo_HasRenderTextureNative::Call(format) != 0;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SystemInfo, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SystemInfo",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("SupportsTextureFormat", SystemInfo_SupportsTextureFormat, "System.Boolean", "VuruzEngine.TextureFormat",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("SupportsRenderTextureFormat", SystemInfo_SupportsRenderTextureFormat, "System.Boolean",
                  "VuruzEngine.RenderTextureFormat", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
