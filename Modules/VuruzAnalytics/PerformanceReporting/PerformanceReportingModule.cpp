/*
 * Keeps the single reporting object behind the load and clean-up callbacks of a static module.
 * Loading creates it and registers its notifications, clean-up undoes both, and the accessor
 * returns the pointer in between.
 */
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReportingModule.h"
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReporting.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"

using VuruzEngine::Analytics::PerformanceReporting;

namespace
{
PerformanceReporting* s_Reporting = nullptr;

// Fills the first callback of the module entry, for which there is nothing to do here.
void NoBindings() {}

void LoadPerformanceReportingModule()
{
    // A repeated load keeps the existing object, whose address is already registered with the
    // engine.
    if (s_Reporting != nullptr)
        return;
    s_Reporting = VZ_NEW(PerformanceReporting, kMemDefault)();
    s_Reporting->RegisterCallbacks();
}

void UnloadPerformanceReportingModule()
{
    if (s_Reporting == nullptr)
        return;
    // Notifications go first, while the object they point to is still whole.
    s_Reporting->UnregisterCallbacks();
    VZ_DELETE(s_Reporting, kMemDefault);
    s_Reporting = nullptr;
}
} // namespace

void InstallPerformanceReportingModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterPerformanceReportingModule,
                             StaticModuleCallbacks{&NoBindings, &LoadPerformanceReportingModule,
                                                   &UnloadPerformanceReportingModule});
}

PerformanceReporting* GetPerformanceReporting()
{
    return s_Reporting;
}
