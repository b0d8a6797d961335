#pragma once
#include <cstdint>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// How long one scene load took, in microseconds.
class SceneLoadTimeEvent : public BaseAnalyticsEvent
{
public:
    SceneLoadTimeEvent();
    // The base's stamps, then the scene and its four durations.
    void WriteFields(JSONWrite& writer) override;

    core::string sceneName;
    int32_t sceneIndex = 0;
    uint64_t backgroundTime = 0;
    uint64_t integrateTime = 0;
    uint64_t timeSlicedIntegrateTime = 0;
    uint64_t totalTime = 0;
};
} // namespace Analytics
} // namespace VuruzEngine
