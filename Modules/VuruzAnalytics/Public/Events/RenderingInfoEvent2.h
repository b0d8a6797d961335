#pragma once
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"

namespace VuruzEngine
{
namespace Analytics
{
// The frame statistics since the previous report, under the context that closed them (a scene
// change or a change of the target frame rate); everything lives in the parameter document.
class RenderingInfoEvent2 : public BaseAnalyticsEventWithParam
{
public:
    RenderingInfoEvent2();
};
} // namespace Analytics
} // namespace VuruzEngine
