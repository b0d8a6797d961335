#include "Modules/VuruzAnalytics/Public/Events/SceneLoadTimeEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
SceneLoadTimeEvent::SceneLoadTimeEvent() : BaseAnalyticsEvent("sceneLoadingTime", 0)
{
}

void SceneLoadTimeEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    writer.Transfer(sceneName, "scene_name");
    writer.Transfer(sceneIndex, "scene_index");
    writer.Transfer(backgroundTime, "background_time");
    writer.Transfer(integrateTime, "integrate_time");
    writer.Transfer(timeSlicedIntegrateTime, "ts_integrate_time");
    writer.Transfer(totalTime, "total_time");
}
} // namespace Analytics
} // namespace VuruzEngine
