#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
Vuruz::Type s_CasterRendererType;
// A renderer row no engine renderer uses, so the test type owns its update slot and callbacks.
constexpr uint32_t kCasterRendererType = 4;
constexpr uint32_t kUncalledRendererType = 13;

// A plain renderer: its node is the default one, drawn with its material.
class CasterRenderer : public Renderer
{
public:
    CasterRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kCasterRendererType, label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_CasterRendererType; }
};

void UpdateCasterRenderers(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t*, uint32_t count)
{
    UpdateRendererTransformsOfType(job, entries, count, &s_CasterRendererType, ~0u);
}

struct PreparationLog
{
    std::vector<ShadowCasterCullRecord*> beforeCulling;
    std::vector<std::vector<BaseRenderer*>> casterTypeCalls;
    int32_t uncalledTypeCalls = 0;
};
PreparationLog s_Log;

void RecordBeforeCulling(ShadowCasterCullRecord* casters)
{
    s_Log.beforeCulling.push_back(casters);
}

void RecordCasterType(BaseRenderer** renderers, uint32_t count, RendererListContext*)
{
    s_Log.casterTypeCalls.emplace_back(renderers, renderers + count);
}

void RecordUncalledType(BaseRenderer**, uint32_t, RendererListContext*)
{
    ++s_Log.uncalledTypeCalls;
}

// Renderers of the test type in the registry with a material whose shader has a shadow-caster pass,
// a spot light and a loop context over the registry's entries.
class ShadowPreparationTest : public RendererTestBase
{
protected:
    void RegisterTestTypes() override
    {
        RegisterRendererClass(s_CasterRendererType, &NativeObjectFactory<CasterRenderer>, "CasterRenderer", 920172);
    }
    void AfterClassInitialize() override
    {
        GetRendererUpdateManager().RegisterRendererType(
            kCasterRendererType, 0, &UpdateCasterRenderers, &RendererUpdateManager::PrepareAllJob,
            &RendererUpdateManager::PrepareOneJob, &RendererUpdateManager::FinishJob);
    }
    void SetUp() override
    {
        RendererTestBase::SetUp();
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        InstallRenderNodeReferences();
        s_Log = PreparationLog();
        SerializedShader serialized;
        serialized.m_Name = "Caster";
        SerializedSubShader subShader;
        for (const char* lightMode : {"FORWARDBASE", "SHADOWCASTER"})
        {
            SerializedPass pass = MakePlainTestPass(lightMode);
            pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID(lightMode);
            subShader.m_Passes.push_back(pass);
        }
        serialized.m_SubShaders.push_back(subShader);
        Shader& shader = MakeParsedTestShader(serialized);
        shader.UpdateShadowCasterPass();
        m_Material = Material::CreateMaterial(&shader, 0);

        m_Light.m_Type = kLightSpot;
        m_Light.m_Range = 100.0f;
        m_Light.m_Shadows.m_Type = 1;
        m_VisibleLight.light = &m_Light;
        m_CullData.cameraToWorld.SetIdentity();
        m_CullData.worldToCamera.SetIdentity();
        m_CullData.projection.SetIdentity();

        m_Context = CreateCameraLoopContext(nullptr, nullptr, m_Holder);
        m_Context->cullResults = &m_Results;
        GetBeforeShadowCasterCullingCallbacks().Register(&RecordBeforeCulling);
        GetGlobalCallbacks().rendererTypeCallbacks[kCasterRendererType].Register(&RecordCasterType);
        GetGlobalCallbacks().rendererTypeCallbacks[kUncalledRendererType].Register(&RecordUncalledType);
    }
    void TearDown() override
    {
        GetGlobalCallbacks().rendererTypeCallbacks[kUncalledRendererType].Unregister(&RecordUncalledType);
        GetGlobalCallbacks().rendererTypeCallbacks[kCasterRendererType].Unregister(&RecordCasterType);
        GetBeforeShadowCasterCullingCallbacks().Unregister(&RecordBeforeCulling);
        m_Casters.Reset();
        ReleaseCameraLoopContext(m_Holder);
        RemoveRenderNodeReferences();
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        RendererTestBase::TearDown();
    }

    CasterRenderer& NewCaster(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("Caster", "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        CasterRenderer& renderer = *static_cast<CasterRenderer*>(
            GameObject::AddComponentInternal(gameObject, &s_CasterRendererType, nullptr, nullptr, nullptr));
        renderer.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        renderer.BoundsChanged();
        renderer.SetMaterialCount(1);
        renderer.SetMaterialInstanceID(m_Material->GetInstanceID(), 0);
        return renderer;
    }

    // The light's casters as the camera's culling left them: these renderers, at their bounds then.
    void CullCasters(const std::vector<CasterRenderer*>& casters)
    {
        RendererRegistry& registry = GetRendererRegistry();
        GetRendererUpdateManager().ProcessAllTransformChanges(&registry);
        m_Results.sources[0] = RendererSourceList{registry.GetBounds(), registry.GetEntries(),
                                                  static_cast<uint64_t>(registry.GetEntryCount())};
        AllocateIndexList(m_Casters.lists[0], static_cast<int32_t>(casters.size()));
        for (CasterRenderer* caster : casters)
        {
            m_Casters.lists[0].indices[m_Casters.lists[0].size++] = caster->GetSceneHandle();
            EncapsulateMinMaxAABB(m_Casters.bounds, registry.GetBounds()[caster->GetSceneHandle()]);
        }
    }

    RecordingGfxDevice m_Device;
    Material* m_Material = nullptr;
    SharedLightState m_Light{kMemDefault};
    VisibleLightData m_VisibleLight = {};
    ShadowCullData m_CullData = {};
    CullResults m_Results;
    ShadowCasterCullRecord m_Casters;
    CameraRenderLoop m_Holder = {nullptr, nullptr, nullptr};
    CameraLoopContext* m_Context = nullptr;
};

TEST_F(ShadowPreparationTest, ACasterMovedAfterCullingCastsFromItsNewBounds)
{
    CasterRenderer& caster = NewCaster(Vector3f(0, 0, -5));
    CullCasters({&caster});
    // Moved after the camera culled, as a pre-render script may do.
    caster.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(3, 0, -20));

    ShadowMapJobHeader* header = PrepareShadowMaps(*m_Context, m_CullData, m_VisibleLight, m_Casters);
    ASSERT_NE(nullptr, header);
    SyncFence(header->matrixJobFence);
    ASSERT_EQ(1u, header->casters.size());
    EXPECT_FLOAT_EQ(2.5f, header->casterBounds.minimum.x);
    EXPECT_FLOAT_EQ(3.5f, header->casterBounds.maximum.x);
    EXPECT_FLOAT_EQ(-20.5f, header->casterBounds.minimum.z);
    EXPECT_FLOAT_EQ(-19.5f, header->casterBounds.maximum.z);
    header->Release();
}

TEST_F(ShadowPreparationTest, TheCallbacksOfACasterTypeGetExactlyItsCastersOnce)
{
    CasterRenderer& first = NewCaster(Vector3f(0, 0, -5));
    NewCaster(Vector3f(0, 0, -6));
    CasterRenderer& second = NewCaster(Vector3f(1, 0, -7));
    CullCasters({&first, &second});

    ShadowMapJobHeader* header = PrepareShadowMaps(*m_Context, m_CullData, m_VisibleLight, m_Casters);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ((std::vector<ShadowCasterCullRecord*>{&m_Casters}), s_Log.beforeCulling);
    ASSERT_EQ(1u, s_Log.casterTypeCalls.size());
    EXPECT_EQ((std::vector<BaseRenderer*>{&first, &second}), s_Log.casterTypeCalls[0]);
    EXPECT_EQ(0, s_Log.uncalledTypeCalls);
    header->Release();
}
} // namespace
