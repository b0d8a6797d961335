#pragma once
#include <cstdint>
#include "Modules/VuruzConnect/CrashReportingSettings.h"
#include "Modules/VuruzConnect/PerformanceReportingSettings.h"
#include "Modules/VuruzConnect/VuruzAdsSettings.h"
#include "Modules/VuruzConnect/VuruzAnalyticsSettings.h"
#include "Modules/VuruzConnect/VuruzPurchasingSettings.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// The switches and endpoints of the connected services, read from "globalgamemanagers". The services
// read it when they start; a missing manager means every service is off. No endpoint is built in.
class VuruzConnectSettings : public GlobalGameManager
{
public:
    VuruzConnectSettings(MemLabelId label, ObjectCreationMode mode);
    ~VuruzConnectSettings() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Clears the switches and resets every service; the three addresses stay.
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    bool GetEnabled() const { return m_Enabled; }
    // Crash reporting, purchasing, analytics, ads, performance reporting.
    const dynamic_array<BaseConnectSettings*>& GetServices() const { return m_Services; }

    CrashReportingSettings m_CrashReportingSettings;
    VuruzPurchasingSettings m_VuruzPurchasingSettings;
    VuruzAnalyticsSettings m_VuruzAnalyticsSettings;
    VuruzAdsSettings m_VuruzAdsSettings;
    PerformanceReportingSettings m_PerformanceReportingSettings;
    dynamic_array<BaseConnectSettings*> m_Services;
    bool m_Enabled;
    bool m_TestMode;
    core::string m_EventOldUrl;
    core::string m_EventUrl;
    core::string m_ConfigUrl;
    int32_t m_TestInitMode;

private:
    void RegisterService(BaseConnectSettings& service);
};

// Slot 17 of the manager context; the Ptr form is null when no settings were loaded, and callers
// check it before the others.
VuruzConnectSettings& GetVuruzConnectSettings();
VuruzConnectSettings* GetVuruzConnectSettingsPtr();
CrashReportingSettings& GetCrashReportingSettings();
VuruzPurchasingSettings& GetVuruzPurchasingSettings();
VuruzAnalyticsSettings& GetVuruzAnalyticsSettings();
VuruzAdsSettings& GetVuruzAdsSettings();
PerformanceReportingSettings& GetPerformanceReportingSettings();

// Keeps the class's registration in a program that names nothing else of it (the player).
void LinkVuruzConnectSettingsClass();
