#pragma once
#include <cstdint>
#include <vector>
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEvent.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// "xrDeviceInfo": the active XR device's display and tracking facts. Each member is written only
// when it differs from what a missing device gives.
class XRDeviceInfoEvent : public BaseAnalyticsEvent
{
public:
    XRDeviceInfoEvent();
    ~XRDeviceInfoEvent() override;

    void WriteFields(JSONWrite& writer) override;

    core::string m_XRDeviceName;
    core::string m_XRDeviceModel;
    float m_RefreshRate;
    float m_FieldOfView;
    Vector3f m_PlayAreaDimension;
    Vector3f m_TrackedAreaDimension;
    std::vector<Vector3f> m_PlayAreaGeometry;
    std::vector<Vector3f> m_TrackedAreaGeometry;
    float m_RenderScale;
    float m_AspectRatio;
    float m_UserIPD;
    int32_t m_MirrorMode;
    int32_t m_StereoRenderingMode;
};
} // namespace Analytics
} // namespace VuruzEngine
