/*
 * Hooks the analytics module into the static module callbacks; one flag makes a second load, or an
 * unload without a load, do nothing, and an unload clears it so the module can load again.
 */
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalyticsModule.h"
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalytics.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"

namespace
{
bool s_Loaded = false;

void NoBindings() {}

void LoadAnalyticsModule()
{
    if (s_Loaded)
        return;
    // Set before the two create calls, so a nested load returns at the check.
    s_Loaded = true;
    CreateAnalyticsSessionService();
    CreateVuruzAnalytics();
}

void UnloadAnalyticsModule()
{
    if (!s_Loaded)
        return;
    s_Loaded = false;
    DestroyVuruzAnalytics();
    DestroyAnalyticsSessionService();
}
} // namespace

void InstallVuruzAnalyticsModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterAnalyticsModule,
                             StaticModuleCallbacks{&NoBindings, &LoadAnalyticsModule, &UnloadAnalyticsModule});
}
