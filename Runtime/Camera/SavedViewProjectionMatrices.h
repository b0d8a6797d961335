#pragma once
#include "Runtime/Math/Matrix4x4.h"

class GfxDevice;

// Like SavedDeviceMatrices for the view and projection only; restoring the view starts the world
// matrix from the identity.
class SavedViewProjectionMatrices
{
public:
    explicit SavedViewProjectionMatrices(GfxDevice& device);
    ~SavedViewProjectionMatrices();
    SavedViewProjectionMatrices(const SavedViewProjectionMatrices&) = delete;
    SavedViewProjectionMatrices& operator=(const SavedViewProjectionMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
