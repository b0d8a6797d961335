#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include "Runtime/Utilities/STLAllocator.h"

struct RenderSurfaceBase;

// What the device gets each frame: the factors and the current quality level's vSync count.
struct RenderBufferScaleFrameData
{
    float widthScale;
    float heightScale;
    int32_t vSyncCount;
};

// Dynamic-resolution factors shared by every registered (scalable) render surface. Nothing changes
// the factors after construction yet, so the scaling paths are present but idle at 1.0.
// Only the thread that creates and destroys render surfaces touches the set; it is not locked.
class RenderBufferScaleManager
{
public:
    static constexpr int kFrameDataCount = 3;

    // Hands the first frame record to the current device, when there is one.
    explicit RenderBufferScaleManager(float widthScale = 1.0f, float heightScale = 1.0f);

    void RegisterSurface(RenderSurfaceBase* surface);
    // True when the surface was registered. With `restore`, a scaled surface is first set back to 1.0.
    bool UnregisterSurface(RenderSurfaceBase* surface, bool restore);
    bool IsRegistered(RenderSurfaceBase* surface) const { return m_Surfaces.count(surface) != 0; }

    float GetWidthScale() const { return m_WidthScale; }
    float GetHeightScale() const { return m_HeightScale; }

    // Fills the next record of the ring of three and answers it; the device reads it on its own thread
    // while the following frames use the other two.
    RenderBufferScaleFrameData* NextFrameData();

private:
    bool IsScaled() const { return m_WidthScale != 1.0f || m_HeightScale != 1.0f; }

    float m_WidthScale;
    float m_HeightScale;
    std::set<RenderSurfaceBase*, std::less<RenderSurfaceBase*>, stl_allocator<RenderSurfaceBase*, GfxDeviceId>>
        m_Surfaces;
    RenderBufferScaleFrameData m_FrameData[kFrameDataCount];
    int m_FrameDataIndex;
};

// The process-wide instance, created on first call.
RenderBufferScaleManager& GetRenderBufferScaleManager();
// Only makes sure the instance exists (engine graphics initialisation).
void InitRenderBufferScaleManager();

// The current quality level's vSync count, filled in by the quality settings at start-up; 0 while unset.
typedef int32_t (*QualityVSyncCountFunction)();
void SetQualityVSyncCountFunction(QualityVSyncCountFunction function);
