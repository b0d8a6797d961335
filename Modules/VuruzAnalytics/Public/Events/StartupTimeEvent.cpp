#include "Modules/VuruzAnalytics/Public/Events/StartupTimeEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
const char* const StartupTimeEvent::kFieldNames[kMilestoneCount] = {
    "gfx_before_init", "gfx_initialized", "gfx_done",     "assemblies_done",   "domain_done", "first_scene",
    "scene_init",      "scene_done",      "splash_begin", "splash_fading_out", "splash_done"};

StartupTimeEvent::StartupTimeEvent() : BaseAnalyticsEvent("startupTime", 1)
{
}

void StartupTimeEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    for (int i = 0; i < kMilestoneCount; ++i)
        if (times[i] != 0)
            writer.Transfer(times[i], kFieldNames[i]);
}
} // namespace Analytics
} // namespace VuruzEngine
