#pragma once
#include <deque>
#include <vector>
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

class Camera;
class GraphicsSettings;
class QualitySettings;
class RendererSceneSnapshot;

// One draw that reached the device, with the states in force then.
struct LightingDraw
{
    bool quad;
    uint32_t indexCount; // all ranges of a mesh draw
    Matrix4x4f world;    // device world matrix at a mesh draw
    Matrix4x4f projection;
    float quadViewZ; // camera-space z of the last quad corner
    float quadRight; // viewport x of the last quad corner (the rectangle's right edge)
    GfxRasterState raster;
    GfxDepthState depth;
    GfxStencilState stencil;
    int32_t stencilRef;
    GfxBlendState blend;
};

// The recording device, keeping the descriptors of the state objects it hands out and every draw with
// the states set at that moment.
class LightingCaptureDevice : public RecordingGfxDevice
{
public:
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override;
    void ImmediateBegin(GfxPrimitiveType type, uint32_t channelMask) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateEnd() override;

    std::vector<LightingDraw> draws;

private:
    LightingDraw Current();

    std::deque<GfxBlendState> m_Blends;
    std::deque<GfxDepthState> m_Depths;
    std::deque<GfxStencilState> m_Stencils;
    std::deque<GfxRasterState> m_Rasters;
    GfxBlendState m_Blend;
    GfxDepthState m_Depth;
    GfxStencilState m_Stencil;
    int32_t m_StencilRef = 0;
    GfxRasterState m_Raster;
    bool m_InImmediate = false;
    float m_LastNormalZ = 0.0f;
    float m_LastVertexX = 0.0f;
};

// Index counts of the built-in meshes the fixture makes.
enum : uint32_t
{
    kIcosahedronIndexCount = 60,
    kIcosphereIndexCount = 240,
    kPyramidIndexCount = 18,
    kCubeIndexCount = 36,
};

// A camera at the origin looking down +z (near 0.3, far 1000), the render manager with a camera
// stack, quality and graphics settings, the built-in light meshes and cube in the resource table,
// and the deferred shading and reflections materials.
class DeferredLightingTest : public RenderLoopTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible light record whose state the fixture owns.
    VisibleLightData& AddLight(int32_t type, const Vector3f& position, float range);
    DeferredPassState PassState(bool hdr);
    RenderTexture* TemporaryTexture(int32_t width, int32_t height);

    LightingCaptureDevice m_Capture;
    CameraStackState m_Stack;
    Camera* m_Camera = nullptr;
    bool m_InitializedResourceTable = false;
    CameraLoopContext* m_Context = nullptr;
    GraphicsSettings* m_Graphics = nullptr;
    QualitySettings* m_Quality = nullptr;
    Material* m_DeferredMaterial = nullptr;
    Material* m_ReflectionsMaterial = nullptr;
    std::deque<VisibleLightData> m_Lights;
    DeferredLayerStencilTable m_NoCulledLayers;
};
