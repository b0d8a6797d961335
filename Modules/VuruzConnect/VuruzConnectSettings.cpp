/*
 * Implements the connect settings manager, which contains the records of five services, and
 * defines how they are all stored. The constructor lists the services in m_Services, and Reset and
 * Cleanup reach them through that list, while TransferFields names each one itself and hands it to
 * its SerializeTraits. A new service therefore needs both a RegisterService call and a Transfer
 * line. The free accessors fetch the manager from the manager context and return references into
 * it.
 */
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

// The services' stored forms. The field orders are the format's, not the declaration orders: crash
// reporting keeps its address first, and ads put "m_InitializeOnStartup" before "m_TestMode".
template <> struct SerializeTraits<CrashReportingSettings>
{
    static const char* GetTypeString() { return "CrashReportingSettings"; }
    // One body serves each transfer type passed in, so reading and writing keep the same order;
    // moving a line changes the stored layout for both.
    template <class TransferFunction> static void Transfer(CrashReportingSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_EventUrl, "m_EventUrl");
        transfer.Transfer(data.m_Enabled, "m_Enabled");
        // The bool before it would leave the integer that follows unaligned; without this call the
        // positions of the later fields shift.
        transfer.Align();
        transfer.Transfer(data.m_LogBufferSize, "m_LogBufferSize");
        transfer.Align();
    }
};

template <> struct SerializeTraits<VuruzPurchasingSettings>
{
    static const char* GetTypeString() { return "VuruzPurchasingSettings"; }
    template <class TransferFunction> static void Transfer(VuruzPurchasingSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Enabled, "m_Enabled");
        transfer.Transfer(data.m_TestMode, "m_TestMode");
        transfer.Align();
    }
};

template <> struct SerializeTraits<VuruzAnalyticsSettings>
{
    static const char* GetTypeString() { return "VuruzAnalyticsSettings"; }
    template <class TransferFunction> static void Transfer(VuruzAnalyticsSettings& data, TransferFunction& transfer)
    {
        // Transferred directly, not through SetEnabled, so loading analytics as off leaves
        // purchasing's stored switch as it is.
        transfer.Transfer(data.m_Enabled, "m_Enabled");
        transfer.Transfer(data.m_TestMode, "m_TestMode");
        transfer.Transfer(data.m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Align();
    }
};

template <> struct SerializeTraits<VuruzAdsSettings>
{
    static const char* GetTypeString() { return "VuruzAdsSettings"; }
    template <class TransferFunction> static void Transfer(VuruzAdsSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Enabled, "m_Enabled");
        transfer.Transfer(data.m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Transfer(data.m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(data.m_GameId, "m_GameId");
    }
};

template <> struct SerializeTraits<PerformanceReportingSettings>
{
    static const char* GetTypeString() { return "PerformanceReportingSettings"; }
    template <class TransferFunction>
    static void Transfer(PerformanceReportingSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Enabled, "m_Enabled");
        transfer.Align();
    }
};

namespace
{
// Set by a static initialiser, so the class's factory and size are registered without an explicit
// call; the bool gives that initialiser a variable to run for.
const bool s_VuruzConnectSettingsHooksSet = SetNativeClassHooks(
    TypeRecords::VuruzConnectSettings,
    NativeClassHooks{&NativeObjectFactory<VuruzConnectSettings>, static_cast<int32_t>(sizeof(VuruzConnectSettings)),
                     nullptr, nullptr, nullptr});
} // namespace

VuruzConnectSettings::VuruzConnectSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Services(kMemDynamicArray), m_Enabled(false), m_TestMode(false),
      m_TestInitMode(0)
{
    (void)s_VuruzConnectSettingsHooksSet;
    // The service members are already built when the body runs, so their addresses can be listed;
    // this order is also that of Reset and Cleanup.
    RegisterService(m_CrashReportingSettings);
    RegisterService(m_VuruzPurchasingSettings);
    RegisterService(m_VuruzAnalyticsSettings);
    RegisterService(m_VuruzAdsSettings);
    RegisterService(m_PerformanceReportingSettings);
}

VuruzConnectSettings::~VuruzConnectSettings()
{
    // Runs before the members are destroyed, so a service can still reach its owner and the other
    // services.
    for (BaseConnectSettings* service : m_Services)
        service->Cleanup();
}

void VuruzConnectSettings::RegisterService(BaseConnectSettings& service)
{
    m_Services.push_back(&service);
    service.SetOwner(this);
}

const Vuruz::Type* VuruzConnectSettings::GetType() const
{
    return &TypeRecords::VuruzConnectSettings;
}

const Vuruz::Type* VuruzConnectSettings::GetStaticType()
{
    return &TypeRecords::VuruzConnectSettings;
}

// The three address strings keep their values; only the switches, the init mode and the services
// are reset here.
void VuruzConnectSettings::ResetFields()
{
    GlobalGameManager::ResetFields();
    m_Enabled = false;
    m_TestMode = false;
    m_TestInitMode = 0;
    for (BaseConnectSettings* service : m_Services)
        service->Reset();
}

// Defined below the SerializeTraits specialisations, since C++ requires a specialisation to be
// declared before the first use that would instantiate the general template.
template <class TransferFunction> void VuruzConnectSettings::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
    transfer.Transfer(m_EventOldUrl, "m_EventOldUrl");
    transfer.Transfer(m_EventUrl, "m_EventUrl");
    transfer.Transfer(m_ConfigUrl, "m_ConfigUrl");
    transfer.Transfer(m_TestInitMode, "m_TestInitMode");
    transfer.Align();
    transfer.Transfer(m_CrashReportingSettings, "CrashReportingSettings");
    transfer.Transfer(m_VuruzPurchasingSettings, "VuruzPurchasingSettings");
    transfer.Transfer(m_VuruzAnalyticsSettings, "VuruzAnalyticsSettings");
    transfer.Transfer(m_VuruzAdsSettings, "VuruzAdsSettings");
    transfer.Transfer(m_PerformanceReportingSettings, "PerformanceReportingSettings");
}

IMPLEMENT_OBJECT_TRANSFER(VuruzConnectSettings)

VuruzConnectSettings* GetVuruzConnectSettingsPtr()
{
    // A pointer, so the caller can test it for null; the reference form below dereferences it at
    // once.
    return static_cast<VuruzConnectSettings*>(GetManagerPtrFromContext(ManagerContext::kVuruzConnectSettings));
}

VuruzConnectSettings& GetVuruzConnectSettings()
{
    return *static_cast<VuruzConnectSettings*>(GetManagerFromContext(ManagerContext::kVuruzConnectSettings));
}

CrashReportingSettings& GetCrashReportingSettings()
{
    // The reference points into the manager and is valid only as long as the manager lives.
    return GetVuruzConnectSettings().m_CrashReportingSettings;
}

VuruzPurchasingSettings& GetVuruzPurchasingSettings()
{
    return GetVuruzConnectSettings().m_VuruzPurchasingSettings;
}

VuruzAnalyticsSettings& GetVuruzAnalyticsSettings()
{
    return GetVuruzConnectSettings().m_VuruzAnalyticsSettings;
}

VuruzAdsSettings& GetVuruzAdsSettings()
{
    return GetVuruzConnectSettings().m_VuruzAdsSettings;
}

PerformanceReportingSettings& GetPerformanceReportingSettings()
{
    return GetVuruzConnectSettings().m_PerformanceReportingSettings;
}

// A call to this from another source file makes the linker pull this object file in from a static
// library, and with it the initialiser that sets the class hooks.
void LinkVuruzConnectSettingsClass()
{
    (void)s_VuruzConnectSettingsHooksSet;
}
