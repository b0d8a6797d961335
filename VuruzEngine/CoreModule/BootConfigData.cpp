#include "VuruzEngine/CoreModule/BootConfigData.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void BootConfigData_ctor(VuruzEngine_BootConfigData* self, intptr_t nativeHandle)
{
    if (nativeHandle == 0)
        vo2rod_collections::RaiseArgument("The boot configuration needs a native pointer; zero was given.");
    self->m_Ptr = nativeHandle;
}

VuruzEngine_BootConfigData* BootConfigData_WrapBootConfigData(intptr_t nativeHandle)
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_BootConfigData>(VO2ROD_CLASS(VuruzEngine_BootConfigData));
    BootConfigData_ctor(self, nativeHandle);
    return self;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_BootConfigData, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "BootConfigData",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", BootConfigData_ctor, "System.Void", "System.IntPtr", kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("WrapBootConfigData", BootConfigData_WrapBootConfigData, "VuruzEngine.BootConfigData", "System.IntPtr",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
