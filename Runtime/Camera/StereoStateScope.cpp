/*
 * Decides once, on construction, whether to save, so the restore matches it even if the stereo
 * mode changes meanwhile.
 */
#include "Runtime/Camera/StereoStateScope.h"
#include "Runtime/GfxDevice/GfxDevice.h"

StereoStateScope::StereoStateScope(GfxDevice& device) : m_Device(device), m_Saved(device.GetSinglePassStereo() != 0)
{
    if (m_Saved)
        m_Device.SaveStereoMatrices();
}

StereoStateScope::~StereoStateScope()
{
    if (m_Saved)
        m_Device.RestoreStereoMatrices();
}
