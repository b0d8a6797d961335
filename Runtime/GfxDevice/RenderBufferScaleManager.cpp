/*
 * Keeps the set of scalable surfaces and a ring of per-frame records behind one lazily created
 * instance. A surface is passed to the device for scaling as it registers, but only if a factor
 * differs from 1.0 and a device exists. Each frame record takes the factors and the vSync
 * callback's answer at the moment it is filled.
 */
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<RenderBufferScaleManager> s_Instance(kMemGfxDevice, "RenderBufferScaleManager", "GfxDevice");
QualityVSyncCountFunction s_QualityVSyncCount = nullptr;
} // namespace

RenderBufferScaleManager::RenderBufferScaleManager(float widthScale, float heightScale)
    : m_WidthScale(widthScale), m_HeightScale(heightScale), m_FrameData(), m_FrameDataIndex(0)
{
    // Uses slot 0 and leaves the index at 1, so the next frame does not overwrite the record just
    // given to the device.
    RenderBufferScaleFrameData* first = NextFrameData();
    if (IsGfxDevice())
        GetGfxDevice().SetBufferScaleFrameData(first);
}

void RenderBufferScaleManager::RegisterSurface(RenderSurfaceBase* surface)
{
    m_Surfaces.insert(surface);
    if (IsScaled() && IsGfxDevice())
        GetGfxDevice().ScaleRenderSurface(surface, m_WidthScale, m_HeightScale);
}

bool RenderBufferScaleManager::UnregisterSurface(RenderSurfaceBase* surface, bool restore)
{
    if (restore && IsScaled() && IsGfxDevice())
        GetGfxDevice().ScaleRenderSurface(surface, 1.0f, 1.0f);
    return m_Surfaces.erase(surface) != 0;
}

RenderBufferScaleFrameData* RenderBufferScaleManager::NextFrameData()
{
    RenderBufferScaleFrameData& record = m_FrameData[m_FrameDataIndex];
    record.widthScale = m_WidthScale;
    record.heightScale = m_HeightScale;
    record.vSyncCount = s_QualityVSyncCount != nullptr ? s_QualityVSyncCount() : 0;
    // The index runs 0, 1, 2, 0, so a record is overwritten by the third call after the one that
    // filled it.
    m_FrameDataIndex = (m_FrameDataIndex + 1) % kFrameDataCount;
    return &record;
}

RenderBufferScaleManager& GetRenderBufferScaleManager()
{
    return s_Instance.Get();
}

void InitRenderBufferScaleManager()
{
    s_Instance.Get();
}

void SetQualityVSyncCountFunction(QualityVSyncCountFunction function)
{
    s_QualityVSyncCount = function;
}
