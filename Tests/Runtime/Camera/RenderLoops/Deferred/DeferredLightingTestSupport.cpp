/*
 * Provides the engine surroundings that deferred lighting tests need, and a device that turns each
 * draw into a snapshot of the state it was made with. State handles given out by the device point
 * to stored descriptor copies; the setters read them back into the current state, which each
 * recorded draw then copies. Meshes arrive through DrawBuffers and quads through the immediate
 * calls, both ending up in one list in drawing order. The fixture replaces global devices,
 * services and managers in SetUp, and TearDown has to undo this before the base fixture goes.
 */
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightingTestSupport.h"
#include <cmath>
#include <cstring>
#include <map>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightMeshFixture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// The stored copy's address serves as the handle. A deque doesn't move its elements on push_back,
// so earlier handles stay valid; a vector could move them.
template <typename Descriptor, typename Handle> Handle* HandleOf(std::deque<Descriptor>& store, const Descriptor& d)
{
    store.push_back(d);
    return reinterpret_cast<Handle*>(&store.back());
}

// Accepts only handles made by HandleOf from the same descriptor type, since the cast can't check
// this. A null handle gives a default descriptor.
template <typename Descriptor, typename Handle> Descriptor DescriptorOf(const Handle* handle)
{
    return handle != nullptr ? *reinterpret_cast<const Descriptor*>(handle) : Descriptor();
}

bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 64;
    height = 64;
    return true;
}

bool AllPathsSupported(int32_t)
{
    return true;
}

} // namespace

// The base call is made for its record and its result is dropped. Callers must get this device's
// own handle, because the setter reads the descriptor through it.
DeviceBlendState* LightingCaptureDevice::CreateBlendState(const GfxBlendState& state)
{
    RecordingGfxDevice::CreateBlendState(state);
    return HandleOf<GfxBlendState, DeviceBlendState>(m_Blends, state);
}

DeviceDepthState* LightingCaptureDevice::CreateDepthState(const GfxDepthState& state)
{
    RecordingGfxDevice::CreateDepthState(state);
    return HandleOf<GfxDepthState, DeviceDepthState>(m_Depths, state);
}

DeviceStencilState* LightingCaptureDevice::CreateStencilState(const GfxStencilState& state)
{
    RecordingGfxDevice::CreateStencilState(state);
    return HandleOf<GfxStencilState, DeviceStencilState>(m_Stencils, state);
}

DeviceRasterState* LightingCaptureDevice::CreateRasterState(const GfxRasterState& state)
{
    RecordingGfxDevice::CreateRasterState(state);
    return HandleOf<GfxRasterState, DeviceRasterState>(m_Rasters, state);
}

void LightingCaptureDevice::SetBlendState(const DeviceBlendState* state)
{
    RecordingGfxDevice::SetBlendState(state);
    // The descriptor is copied by value, so a recorded draw shows the blend state of its own time,
    // whatever is set later.
    m_Blend = DescriptorOf<GfxBlendState>(state);
}

void LightingCaptureDevice::SetRasterState(const DeviceRasterState* state)
{
    RecordingGfxDevice::SetRasterState(state);
    m_Raster = DescriptorOf<GfxRasterState>(state);
}

void LightingCaptureDevice::SetDepthState(const DeviceDepthState* state)
{
    RecordingGfxDevice::SetDepthState(state);
    m_Depth = DescriptorOf<GfxDepthState>(state);
}

void LightingCaptureDevice::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    RecordingGfxDevice::SetStencilState(state, stencilRef);
    m_Stencil = DescriptorOf<GfxStencilState>(state);
    // The reference isn't part of the stencil descriptor, so it is kept beside it.
    m_StencilRef = stencilRef;
}

// Gathers the state and matrices in force right now. The quad and index fields start neutral and
// are filled in by the caller that knows the kind of draw.
LightingDraw LightingCaptureDevice::Current()
{
    LightingDraw draw;
    draw.quad = false;
    draw.indexCount = 0;
    draw.world = GetWorldMatrix();
    draw.projection = GetProjectionMatrix();
    draw.quadViewZ = 0.0f;
    draw.quadRight = 0.0f;
    draw.raster = m_Raster;
    draw.depth = m_Depth;
    draw.stencil = m_Stencil;
    draw.stencilRef = m_StencilRef;
    draw.blend = m_Blend;
    return draw;
}

void LightingCaptureDevice::DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology,
                                        const VertexStreamSource* streams, int32_t streamCount,
                                        const DrawBuffersRange* ranges, int32_t rangeCount,
                                        VertexDeclaration* declaration)
{
    RecordingGfxDevice::DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
    // Buffers drawn inside an immediate batch belong to the quad that ImmediateEnd records;
    // without this return the quad could appear twice.
    if (m_InImmediate)
        return;
    LightingDraw draw = Current();
    // One call is one recorded draw, however many ranges it has: ranges of 60 and 18 indices give
    // 78.
    for (int32_t i = 0; i < rangeCount; ++i)
        draw.indexCount += ranges[i].indexCount;
    draws.push_back(draw);
}

void LightingCaptureDevice::ImmediateBegin(GfxPrimitiveType type, uint32_t channelMask)
{
    m_InImmediate = true;
    RecordingGfxDevice::ImmediateBegin(type, channelMask);
}

void LightingCaptureDevice::ImmediateNormal(float x, float y, float z)
{
    // Just the last normal of a batch survives; its z is reported as the quad's view depth.
    m_LastNormalZ = z;
    RecordingGfxDevice::ImmediateNormal(x, y, z);
}

void LightingCaptureDevice::ImmediateVertex(float x, float y, float z)
{
    // The last vertex's x becomes quadRight, so it is the right edge only if the quad ends on its
    // right side.
    m_LastVertexX = x;
    RecordingGfxDevice::ImmediateVertex(x, y, z);
}

void LightingCaptureDevice::ImmediateEnd()
{
    // The snapshot is taken before the base class ends the batch, and the flag is cleared after
    // it, so draws the base makes while ending are still ignored.
    LightingDraw draw = Current();
    draw.quad = true;
    draw.quadViewZ = m_LastNormalZ;
    draw.quadRight = m_LastVertexX;
    draws.push_back(draw);
    RecordingGfxDevice::ImmediateEnd();
    m_InImmediate = false;
}

void DeferredLightingTest::SetUp()
{
    RegisterQualitySettingsClass();
    RenderLoopTest::SetUp();
    // The base SetUp comes first because it installs its own device; both device pointers are then
    // turned to the capturing one.
    SetGfxDevice(&m_Capture);
    SetRealGfxDevice(&m_Capture);
    MakeEveryFormatRenderable();
    InstallRenderTargetCameraHooks();
    // Starts from the current services and replaces two, so the others keep working.
    CameraServices services = GetCameraServices();
    services.getScreenSize = &ScreenSize;
    services.supportsRenderingPath = &AllPathsSupported;
    SetCameraServices(services);
    CreateRenderManager();
    InitializeManagerContext();

    m_Graphics = static_cast<GraphicsSettings*>(Produce(
        GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
    m_Graphics->ResetFields();
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Graphics);
    m_Quality = static_cast<QualitySettings*>(Produce(
        QualitySettings::GetStaticType(), QualitySettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
    m_Quality->ResetFields();
    // Each quality level gets the same shadow setting, so results don't depend on which level is
    // current.
    for (QualitySetting& level : m_Quality->GetLevelsForUpdate())
        level.shadows = 2;
    SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);

    // The built-in meshes live under the IDs the resource table reserves in its file.
    CreatePersistentManager();
    // Noted before the table is filled, since afterwards it would no longer tell whether this
    // fixture did the filling.
    m_InitializedResourceTable = !GetBuiltinResourceTable().IsReady();
    if (GetBuiltinResourceTable().GetRows().empty())
        GetBuiltinResourceTable().Initialize();
    MakeDeferredBuiltinMeshes();

    // The component names are a variable argument list, and the null pointer ends it.
    GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_Camera = gameObject.QueryComponent<Camera>();
    m_Camera->ResetFields();
    GetRenderManager().SetCurrentCamera(m_Camera, &m_Stack);
    m_Context = &MakeContext(0);
    m_Context->camera = m_Camera;

    Shader& deferred = MakeLightModeShader("Hidden/Internal-DeferredShading", {"ALWAYS", "ALWAYS"});
    m_DeferredMaterial = Material::CreateMaterial(&deferred, 61);
    Shader& reflections = MakeLightModeShader("Hidden/Internal-DeferredReflections", {"ALWAYS", "ALWAYS"});
    m_ReflectionsMaterial = Material::CreateMaterial(&reflections, 61);

    // A table without culled layers: with -1 for each layer, no light gets stencil bits to test.
    m_NoCulledLayers.mask = 0;
    for (int32_t& bit : m_NoCulledLayers.bits)
        bit = -1;
    m_NoCulledLayers.count = 0;
}

void DeferredLightingTest::TearDown()
{
    SetDeferredCameraStereoFunction(nullptr);
    // Each record holds the one reference that AddLight created, so it is released here, before
    // the records are dropped.
    for (VisibleLightData& light : m_Lights)
        if (light.light != nullptr)
            light.light->Release();
    m_Lights.clear();
    // Temporary textures go back while the render manager and the buffer manager still exist; both
    // are taken down below.
    m_Stack.ReleaseTemporaries();
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
    DestroyRenderManager();
    CleanupRenderBufferManager();
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
    RemoveRenderTargetCameraHooks();
    SetCameraServices(CameraServices{});
    // The base fixture's device has to be current again before its own TearDown runs.
    SetGfxDevice(&m_Device);
    SetRealGfxDevice(&m_Device);
    // Later tests of the program find built-in resources missing silently, as before any start-up.
    if (m_InitializedResourceTable)
        GetBuiltinResourceTable().Reset();
    RenderLoopTest::TearDown();
}

VisibleLightData& DeferredLightingTest::AddLight(int32_t type, const Vector3f& position, float range)
{
    SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    state->m_Type = type;
    state->m_Range = range;
    state->m_SpotAngle = 60.0f;
    // The cotangent of half the 60 degree spot angle: 1 / tan(30 degrees) is about 1.732. Change
    // both values together.
    state->m_SpotCotangent = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    state->m_FinalColor = ColorRGBAf(1, 1, 1, 1);
    state->m_LocalToWorld.SetTranslate(position);
    // The transform is a pure translation, so negating the position gives its inverse. Lights made
    // here have no rotation or scale.
    state->m_WorldToLocal.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
    // IDs run 1000, 1001 and so on, so each light of a test has its own.
    state->m_OwnerInstanceID = 1000 + static_cast<int32_t>(m_Lights.size());
    VisibleLightData record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.light = state;
    record.bakingOutput = LightBakingOutput();
    record.lightType = type;
    record.cullingMask = ~0u;
    record.onScreen = true;
    record.shadowRecordIndex = -1;
    record.position = position;
    record.range = range;
    // The middle of the screen, from 0.25 to 0.75 on both axes. Tests that depend on screen size
    // overwrite it.
    record.screenRect[0] = LightScreenRect{0.25f, 0.25f, 0.5f, 0.5f};
    record.fade = 1.0f;
    m_Lights.push_back(record);
    return m_Lights.back();
}

// The state borrows the fixture's context and materials, so it must not be used after TearDown.
DeferredPassState DeferredLightingTest::PassState(bool hdr)
{
    DeferredPassState state;
    state.context = m_Context;
    state.passContext = &GetDefaultPassContext();
    state.deferredMaterial = m_DeferredMaterial;
    state.reflectionsMaterial = m_ReflectionsMaterial;
    state.lightProbeContext = nullptr;
    state.hdr = hdr;
    return state;
}

// The texture belongs to the render buffer manager, which TearDown cleans up, so don't keep the
// pointer beyond the test.
RenderTexture* DeferredLightingTest::TemporaryTexture(int32_t width, int32_t height)
{
    return GetRenderBufferManager().GetTempBuffer(width, height, 0, 0, 0, 0, 1, 0);
}
