#pragma once
#include "Runtime/Graphics/RenderTextureDesc.h"

class RenderTexture;

// The render targets of one stereo frame, borrowed from the temporary pool: one shared texture, or
// one per eye when the description's surfaceUsage is 1. Owns only the loan.
class StereoRenderTexture
{
public:
    StereoRenderTexture() = default;
    ~StereoRenderTexture();
    StereoRenderTexture(const StereoRenderTexture&) = delete;
    StereoRenderTexture& operator=(const StereoRenderTexture&) = delete;

    void Allocate(const RenderTextureDesc& desc);
    void Release();
    bool IsAllocated() const { return m_Allocated; }
    // Eye 1 falls back to eye 0's texture when both eyes share it.
    RenderTexture* GetEyeTexture(int eye) const;

private:
    RenderTexture* m_Eyes[2] = {nullptr, nullptr};
    bool m_Allocated = false;
};
