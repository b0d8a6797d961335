#pragma once
#include <cstdint>
#include <map>
#include <set>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;

// The engine-facing face of the canvas module.
class IUISystem
{
public:
    virtual void Unused() {}
    virtual ~IUISystem() {}
};

namespace UI
{
class Canvas;
class CanvasRenderer;

// Knows every canvas that draws by itself and, per canvas, the renderers whose records are stale;
// the frame's canvas steps run through it. Main thread only.
class CanvasManager : public IUISystem
{
public:
    enum CameraListBits : uint32_t
    {
        kOnScreenCameras = 1,
        kOffScreenCameras = 2,
    };

    CanvasManager();
    ~CanvasManager() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    size_t GetCanvasIndex(const Canvas& canvas) const;
    void SortCanvases();
    static bool CompareCanvases(Canvas* a, Canvas* b);
    const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveCanvasDirtyRenderers(Canvas* canvas);
    void SyncDirtyRenderers(Canvas& canvas);
    bool HasDirtyRenderers(Canvas* canvas) const;

    void UpdateCanvasRectTransforms();
    void UpdateScreenSpaceCameraCanvases();
    void UpdateCanvases();
    void EmitGeometryForCameras(uint32_t cameraLists, int32_t displayFilter);
    void EmitGeometryForCamera(Camera& camera);
    void RenderOverlays(int32_t display);

    bool WarnedOverlayInVR() const { return m_WarnedOverlayInVR; }
    void ResetOverlayInVRWarning() { m_WarnedOverlayInVR = false; }

    // Creation at the canvas class's set-up: the loop steps, the frame hooks and the callbacks.
    static void InitializeClass();
    static void CleanupClass();

private:
    void PrepareOverlayRendering(int32_t display);
    void CheckOverlayInVR(Canvas& canvas);

    dynamic_array<Canvas*> m_Canvases;
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
    bool m_WarnedOverlayInVR;
};

// Null before the canvas class is set up and after its clean-up.
CanvasManager* GetCanvasManager();
// The rendering size of a secondary display, else the screen's.
Vector2f GetCanvasDisplaySize(int32_t display);

// The VR question the overlay warning asks; absent in this build (no device registered).
typedef bool (*CanvasVRActiveQuery)(Canvas& canvas);
void SetCanvasVRActiveQuery(CanvasVRActiveQuery query);
} // namespace UI
