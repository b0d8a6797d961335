/*
 * Copies the view and projection on construction and puts them back on destruction; the world
 * matrix in use before is not kept.
 */
#include "Runtime/Camera/SavedViewProjectionMatrices.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SavedViewProjectionMatrices::SavedViewProjectionMatrices(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

SavedViewProjectionMatrices::~SavedViewProjectionMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    UpdateCameraWorldClipPlanes(m_Device);
}
