/*
 * Ties a managed settings object to its native configuration set and passes on news of updates.
 * The native side is held through m_Ptr and released once, by Dispose or by the finaliser,
 * whichever comes first. Updates come in through a static method, which runs the handlers stored
 * on the object it is given.
 */
#include "VuruzEngine/VuruzAnalyticsModule/RemoteConfigSettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsDelegates.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

namespace
{
// The zero left in m_Ptr makes every later call return at once, so disposing twice does no harm.
void Destroy(VuruzEngine_RemoteConfigSettings* self)
{
    if (self->m_Ptr == 0)
        return;
    Binding::RemoteConfigSettings_Internal_Destroy::Call(self->m_Ptr);
    self->m_Ptr = 0;
}

void RemoteConfigSettings_Finalize(VuruzEngine_RemoteConfigSettings* self)
{
    Destroy(self);
}
} // namespace

void RemoteConfigSettings_Dispose(VuruzEngine_RemoteConfigSettings* self)
{
    Destroy(self);
    // The finaliser would find a zero handle from here on, so the collector is told to skip it.
    scripting_gc_suppress_finalize(&self->header);
}

void RemoteConfigSettings_RemoteConfigSettingsUpdated(VuruzEngine_RemoteConfigSettings* settings,
                                                      bool wasLastUpdatedFromServer)
{
    // The object is an ordinary argument of a static method, so its null check is written out
    // before Updated is read from it.
    if (settings == nullptr)
        vo2rod_collections::RaiseNullReference();
    void* arguments[] = {&wasLastUpdatedFromServer};
    // Updated is null while nobody has subscribed, and the helper then does nothing. Subscribers
    // receive the flag alone, not the settings object it belongs to.
    InvokeAnalyticsNotification(settings->Updated, arguments);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_RemoteConfigSettings, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine", "RemoteConfigSettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    // The handlers belong to each object, so an update reaches only the subscribers of the
    // settings it was raised for.
    VO2ROD_FIELD(Updated, "System.Action`1<System.Boolean>", kFieldAttrPrivate);
    VO2ROD_METHOD("Finalize", RemoteConfigSettings_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", RemoteConfigSettings_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("RemoteConfigSettingsUpdated", RemoteConfigSettings_RemoteConfigSettingsUpdated, "System.Void",
                  "VuruzEngine.RemoteConfigSettings,System.Boolean", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
