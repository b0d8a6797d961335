#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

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

VO2ROD_CLASS_BEGIN(VuruzEngine_SystemInfo, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SystemInfo",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
