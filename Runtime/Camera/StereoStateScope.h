#pragma once

class GfxDevice;

// Saves the device's per-eye stereo matrices for a scope while single-pass stereo is on, and
// restores them at its end; without stereo it does nothing.
class StereoStateScope
{
public:
    explicit StereoStateScope(GfxDevice& device);
    ~StereoStateScope();
    StereoStateScope(const StereoStateScope&) = delete;
    StereoStateScope& operator=(const StereoStateScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Saved;
};
