#pragma once
#include <cstdint>
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class ShaderPropertySheet;
struct CanvasGeometryBuffers;

namespace UI
{
class Canvas;

// One batch of a camera-space or world-space canvas as a one-frame renderer, so that the camera sorts
// and draws it with the scene. It lives in its camera's (or the scene's) intermediate list, which
// destroys it; a canvas that goes first lets go of it through CanvasGone.
class CanvasBatchIntermediateRenderer : public IntermediateRenderer
{
public:
    struct DrawCall
    {
        DrawBuffersRange range;
        ShaderPropertySheet* sheet;
    };

    // Made and listed with the camera (the scene's list without one). Null when the list refused it.
    static CanvasBatchIntermediateRenderer* Create(Canvas* canvas, CanvasGeometryBuffers* buffers, uint32_t channelMask,
                                                   const Matrix4x4f& rootMatrix, uint16_t order, const AABB& bounds,
                                                   int32_t materialID, int32_t layer, Camera* camera,
                                                   bool usesClipRect);
    ~CanvasBatchIntermediateRenderer() override;

    // Takes a reference to the sheet (null allowed).
    void AddDrawCall(const DrawBuffersRange& range, ShaderPropertySheet* sheet);
    int32_t AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request) override;
    uint64_t GetSceneCullingMask() const override { return m_SceneMask; }
    // The canvas is going: the sheets and the buffers are let go now, and the canvas forgotten.
    void CanvasGone();

    uint16_t GetOrder() const { return m_Order; }
    bool UsesClipRect() const { return m_UsesClipRect != 0; }
    const dynamic_array<DrawCall>& GetDrawCalls() const { return m_DrawCalls; }
    CanvasBatchIntermediateRenderer* GetNextOfCanvas() const { return m_Next; }

private:
    CanvasBatchIntermediateRenderer();
    void ReleaseDrawCalls();
    void Unlink();

    Canvas* m_Canvas;
    CanvasBatchIntermediateRenderer* m_Previous;
    CanvasBatchIntermediateRenderer* m_Next;
    CanvasGeometryBuffers* m_Buffers;
    uint64_t m_SceneMask;
    uint32_t m_ChannelMask;
    uint16_t m_Order;
    uint8_t m_UsesClipRect;
    dynamic_array<DrawCall> m_DrawCalls;
};

// Lets every batch renderer of the list go of the canvas (their first is the canvas's head).
void ReleaseCanvasBatchRenderers(CanvasBatchIntermediateRenderer*& head);
} // namespace UI
