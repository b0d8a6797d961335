/*
 * Borrows one or two temporary render textures for a stereo frame and returns them to the pool,
 * with m_Allocated pairing each loan with one release.
 */
#include "Runtime/Graphics/StereoRenderTexture.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Logging/LogAssert.h"

StereoRenderTexture::~StereoRenderTexture()
{
    // Keeps an unused object from logging Release's error on destruction.
    if (m_Allocated)
        Release();
}

void StereoRenderTexture::Allocate(const RenderTextureDesc& desc)
{
    // A second allocation would overwrite the pointers and lose the first loan, so it is refused.
    if (m_Allocated)
    {
        ErrorString("StereoRenderTexture already allocated.");
        return;
    }
    m_Allocated = true;
    RenderTextureDesc first = desc;
    m_Eyes[0] = GetRenderBufferManager().GetTempBufferFromDesc(first);
    if (desc.surfaceUsage == 1)
    {
        RenderTextureDesc second = desc;
        m_Eyes[1] = GetRenderBufferManager().GetTempBufferFromDesc(second);
    }
    else
        m_Eyes[1] = nullptr;
}

void StereoRenderTexture::Release()
{
    if (!m_Allocated)
    {
        ErrorString("Can't release a temp StereoRenderTexture that is not allocated.");
        return;
    }
    GetRenderBufferManager().ReleaseTempBuffer(m_Eyes[0]);
    if (m_Eyes[1] != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(m_Eyes[1]);
    // Clearing the state lets the object be allocated again.
    m_Eyes[0] = m_Eyes[1] = nullptr;
    m_Allocated = false;
}

RenderTexture* StereoRenderTexture::GetEyeTexture(int eye) const
{
    if (eye == 1 && m_Eyes[1] != nullptr)
        return m_Eyes[1];
    return m_Eyes[0];
}
