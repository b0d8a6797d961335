#include "Modules/VuruzAnalytics/Public/Events/RenderingInfoEvent2.h"

namespace VuruzEngine
{
namespace Analytics
{
RenderingInfoEvent2::RenderingInfoEvent2() : BaseAnalyticsEventWithParam("renderingInfo", 0)
{
}
} // namespace Analytics
} // namespace VuruzEngine
