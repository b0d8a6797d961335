#include "Modules/VuruzAnalytics/Public/Events/XRDeviceInfoEvent.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
bool IsZero(const Vector3f& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
} // namespace

// The build has no XR display or tracking provider: only the device's name and model have a source,
// and the rest keep the values of a missing device.
XRDeviceInfoEvent::XRDeviceInfoEvent()
    : BaseAnalyticsEvent("xrDeviceInfo", 2), m_XRDeviceName(AnalyticsDeviceInfo::GetXRDeviceName()),
      m_XRDeviceModel(AnalyticsDeviceInfo::GetXRDeviceModel()), m_RefreshRate(0.0f), m_FieldOfView(0.0f),
      m_PlayAreaDimension(0.0f, 0.0f, 0.0f), m_TrackedAreaDimension(0.0f, 0.0f, 0.0f), m_RenderScale(0.0f),
      m_AspectRatio(-1.0f), m_UserIPD(0.0f), m_MirrorMode(-1), m_StereoRenderingMode(-1)
{
}

XRDeviceInfoEvent::~XRDeviceInfoEvent() = default;

void XRDeviceInfoEvent::WriteFields(JSONWrite& writer)
{
    BaseAnalyticsEvent::WriteFields(writer);
    if (!m_XRDeviceName.empty())
        writer.Transfer(m_XRDeviceName, "xr_device_name");
    if (!m_XRDeviceModel.empty())
        writer.Transfer(m_XRDeviceModel, "xr_device_model");
    if (m_RefreshRate != 0.0f)
        writer.Transfer(m_RefreshRate, "vr_refresh_rate");
    if (!IsZero(m_PlayAreaDimension))
        writer.Transfer(m_PlayAreaDimension, "vr_play_area_dimension");
    if (!IsZero(m_TrackedAreaDimension))
        writer.Transfer(m_TrackedAreaDimension, "vr_tracked_area_dimension");
    if (!m_PlayAreaGeometry.empty())
        writer.TransferArray(m_PlayAreaGeometry, "vr_play_area_geometry");
    if (!m_TrackedAreaGeometry.empty())
        writer.TransferArray(m_TrackedAreaGeometry, "vr_tracked_area_geometry");
    if (m_RenderScale != 0.0f)
        writer.Transfer(m_RenderScale, "vr_render_scale");
    if (m_AspectRatio >= 0.0f)
        writer.Transfer(m_AspectRatio, "vr_aspectratio");
    if (m_FieldOfView != 0.0f)
        writer.Transfer(m_FieldOfView, "vr_field_of_view");
    if (m_UserIPD != 0.0f)
        writer.Transfer(m_UserIPD, "vr_user_device_ipd");
    if (m_MirrorMode != -1)
        writer.Transfer(m_MirrorMode, "vr_device_mirror_mode");
    if (m_StereoRenderingMode != -1)
        writer.Transfer(m_StereoRenderingMode, "stereo_rendering_mode");
}
} // namespace Analytics
} // namespace VuruzEngine
