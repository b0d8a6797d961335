#pragma once
#include "Runtime/Math/Matrix4x4.h"

class GfxDevice;

// Saves the device's world, view and projection matrices for a scope; restores them at its end (also
// on early exits) and refreshes the camera clip-plane built-ins from what was restored.
class SavedDeviceMatrices
{
public:
    explicit SavedDeviceMatrices(GfxDevice& device);
    ~SavedDeviceMatrices();
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
