/*
 * Copies the three matrices on construction and writes them back on destruction, before the clip
 * planes are recomputed.
 */
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SavedDeviceMatrices::SavedDeviceMatrices(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

SavedDeviceMatrices::~SavedDeviceMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    // Goes after the view, because setting the view resets the world matrix to identity.
    m_Device.SetWorldMatrix(m_World);
    UpdateCameraWorldClipPlanes(m_Device);
}
