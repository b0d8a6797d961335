/*
 * Exercises the switch from the built-in render passes to a managed pipeline: the hooks, the
 * pipeline asset, the default materials, the render context and the bridge. The hooks are
 * process-wide function pointers, so a test installs its own and puts back an empty set at the
 * end. The tests with a managed pipeline register a small asset class, bind an instance of it to a
 * native object and hand that object out through TestPipelineAsset. Setting s_PipelineAsset to
 * null or back then turns the pipeline off and on without touching the hooks.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Shaders/ScriptableRenderContext.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
using ScriptableRenderPipelineTest = ShaderObjectTest;

int s_Released = 0;
void CountRelease(void*)
{
    ++s_Released;
}
bool RuntimeUp()
{
    return true;
}
} // namespace

TEST_F(ScriptableRenderPipelineTest, WithoutAPipelineAssetNothingIsDelegated)
{
    ScriptableRenderPipelineHooks hooks = {};
    // The runtime is reported as up, so the missing asset is what makes the requests below return
    // null.
    hooks.isScriptingRuntimeUp = &RuntimeUp;
    SetScriptableRenderPipelineHooks(hooks);
    EXPECT_FALSE(IsScriptableRenderPipelineActive());
    EXPECT_EQ(nullptr, GetRenderPipelineInstance());
    // Runs one step past both ends, from -1 to the count itself, so indices outside the range must
    // give null as well.
    for (int32_t kind = -1; kind <= kRenderPipelineDefaultMaterialKindCount; ++kind)
        EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterial(kind)) << kind;
    EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterialMethodName(-1));
    EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterialMethodName(8));
    EXPECT_STREQ("GetDefaultLineMaterial", GetRenderPipelineDefaultMaterialMethodName(2));
    EXPECT_STREQ("GetDefault2DMaterial", GetRenderPipelineDefaultMaterialMethodName(7));
    SetScriptableRenderPipelineHooks(ScriptableRenderPipelineHooks{});
}

TEST_F(ScriptableRenderPipelineTest, ContextsReportTheMissingBlitShaderAndGiveBackWhatTheyHold)
{
    ScriptableRenderPipelineHooks hooks = {};
    // Three kinds of resource share one counter, so the expected total is 1 + 1 + 1 = 3.
    // CountRelease ignores its argument, which is why the counter's own address can stand for each
    // resource.
    hooks.releaseTemporaryTexture = &CountRelease;
    hooks.releaseCommandBuffer = &CountRelease;
    hooks.destroyCullResults = &CountRelease;
    SetScriptableRenderPipelineHooks(hooks);
    s_Released = 0;
    TestLogRecorder log;
    {
        ScriptableRenderContext first;
        first.AddTemporaryTexture(&s_Released);
        first.RetainCommandBuffer(&s_Released);
        first.AddCullResults(&s_Released);
        EXPECT_GE(first.GetEntries().capacity(), 128u);
        ScriptableRenderContext second;
        // Without a scripting runtime the render call does nothing.
        second.Render({}, nullptr, nullptr);
    }
    // Checked after the block, because the resources are held until first is destroyed. The second
    // context holds none, so it adds a message but no release.
    EXPECT_EQ(3, s_Released);
    ASSERT_EQ(2u, log.Entries().size());
    for (const TestLogRecorder::Entry& entry : log.Entries())
        EXPECT_EQ("Unable to use Blit. Shader is not yet initialized!", entry.message);
    EXPECT_EQ(nullptr, ScriptableRenderContext::GetBlitMaterial());
    SetScriptableRenderPipelineHooks(ScriptableRenderPipelineHooks{});
}

#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

#define VUZ_SHADER_OBJECTS_TEST_IMAGE "ShaderObjectsTests.dll"

// A pipeline asset as a game would write it: default materials for some kinds only.
struct ShaderObjectsTests_TestPipeline
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(ShaderObjectsTests_TestPipeline);

namespace
{
// Shared between the test body and the managed methods below. The test fills these variables and
// clears them again before the runtime is destroyed, so no pointer is left over for the next test.
ScriptingObjectPtr s_MaterialWrapper = nullptr;
ScriptingObjectPtr s_StaleWrapper = nullptr;
Object* s_PipelineAsset = nullptr;
int s_ManagedCalls = 0;

ScriptingObject* TestPipeline_GetDefaultMaterial(ShaderObjectsTests_TestPipeline*)
{
    ++s_ManagedCalls;
    return s_MaterialWrapper;
}

// Hands back a wrapper whose native object has been deleted; the call counts, yet no material may
// come of it.
ScriptingObject* TestPipeline_GetDefaultUIMaterial(ShaderObjectsTests_TestPipeline*)
{
    ++s_ManagedCalls;
    return s_StaleWrapper;
}

Object* TestPipelineAsset()
{
    return s_PipelineAsset;
}

// A pipeline asset that makes no pipeline: the managed render loop then renders nothing.
void TestPipeline_DestroyCreatedInstances(ShaderObjectsTests_TestPipeline*)
{
}

ScriptingObject* TestPipeline_CreatePipeline(ShaderObjectsTests_TestPipeline*)
{
    return nullptr;
}
} // namespace

VO2ROD_CLASS_BEGIN(ShaderObjectsTests_TestPipeline, VUZ_SHADER_OBJECTS_TEST_IMAGE, "ShaderObjectsTests", "TestPipeline",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic)
    builder.Interface("VuruzEngine.Experimental.Rendering.IRenderPipelineAsset");
    VO2ROD_METHOD("DestroyCreatedInstances", TestPipeline_DestroyCreatedInstances, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("CreatePipeline", TestPipeline_CreatePipeline, "VuruzEngine.Experimental.Rendering.IRenderPipeline",
                  "", kMethodAttrPublic | kMethodAttrVirtual);
    // Just two default-material methods are registered. The lookup goes by method name, so a
    // request for the line material, GetDefaultLineMaterial, finds nothing to call.
    VO2ROD_METHOD("GetDefaultMaterial", TestPipeline_GetDefaultMaterial, "VuruzEngine.Object", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetDefaultUIMaterial", TestPipeline_GetDefaultUIMaterial, "VuruzEngine.Object", "",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

TEST_F(ScriptableRenderPipelineTest, DefaultMaterialsComeFromTheManagedPipelineAsset)
{
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SHADER_OBJECTS_TEST_IMAGE},
                                             {0, 2, 0}));
    // Through the class itself, so its registration is linked in.
    const Vuruz::Type* materialType = Material::GetStaticType();
    Object* material = Produce(materialType, materialType, 0, kMemBaseObject, kCreateObjectDefault);
    Object* stale = Produce(materialType, materialType, 0, kMemBaseObject, kCreateObjectDefault);
    // A plain text asset serves as the native side. What makes it a pipeline asset is the
    // TestPipeline wrapper bound to it below.
    Object* asset = Produce(&TypeRecords::TextAsset, &TypeRecords::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, asset);
    // The core module has no managed material class yet; any engine-object wrapper carries the pointer.
    s_MaterialWrapper = scripting_object_new_bound(VO2ROD_CLASS(VuruzEngine_ScriptableObject), material);
    // Bound while the object lives and deleted afterwards: the wrapper stays usable as a managed
    // object but no longer leads to a native one.
    s_StaleWrapper = scripting_object_new_bound(VO2ROD_CLASS(VuruzEngine_ScriptableObject), stale);
    DeleteObject(stale);
    BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(ShaderObjectsTests_TestPipeline)), asset);
    s_PipelineAsset = asset;
    ScriptableRenderPipelineHooks hooks = {};
    hooks.getPipelineAsset = &TestPipelineAsset;
    SetScriptableRenderPipelineHooks(hooks);
    s_ManagedCalls = 0;

    EXPECT_TRUE(IsScriptableRenderPipelineActive());
    EXPECT_EQ(asset->GetCachedScriptingObject(), GetRenderPipelineInstance());
    EXPECT_EQ(material, GetRenderPipelineDefaultMaterial(kRenderPipelineDefaultMaterial));
    // No such method: no material and no call; a destroyed material gives none.
    EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterial(kRenderPipelineDefaultLineMaterial));
    EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterial(kRenderPipelineDefaultUIMaterial));
    EXPECT_EQ(nullptr, GetRenderPipelineDefaultMaterial(8));
    // Only the default and the UI request reached managed code: 1 + 1 = 2. The line material has
    // no method and kind 8 is out of range, so neither may be counted.
    EXPECT_EQ(2, s_ManagedCalls);

    // Activity is asked of the hook again, so clearing the variable is enough to end it. The
    // wrappers are cleared before the runtime they belong to goes.
    s_PipelineAsset = nullptr;
    EXPECT_FALSE(IsScriptableRenderPipelineActive());
    SetScriptableRenderPipelineHooks(ScriptableRenderPipelineHooks{});
    s_MaterialWrapper = nullptr;
    s_StaleWrapper = nullptr;
    DestroyTestMonoManager();
}

#include "Runtime/Camera/Camera.h"
#include "Runtime/Shaders/ScriptableRenderPipelineBridge.h"

namespace
{
int s_ClearedCameras = 0;
void CountClearedCamera(Camera&)
{
    ++s_ClearedCameras;
}
} // namespace

TEST_F(ScriptableRenderPipelineTest, TheBridgeStandsInForTheBuiltInPassesOnlyWhileAPipelineIsActive)
{
    ASSERT_NE(nullptr,
              CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SHADER_OBJECTS_TEST_IMAGE},
                                    {0, 2, 0}));
    Object* asset = Produce(&TypeRecords::TextAsset, &TypeRecords::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    Object* camera = Produce(Camera::GetStaticType(), Camera::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, asset);
    ASSERT_NE(nullptr, camera);
    BindScriptingWrapper(scripting_object_new(VO2ROD_CLASS(ShaderObjectsTests_TestPipeline)), asset);
    ScriptableRenderPipelineHooks hooks = {};
    hooks.getPipelineAsset = &TestPipelineAsset;
    hooks.clearPerCameraData = &CountClearedCamera;
    SetScriptableRenderPipelineHooks(hooks);
    s_ClearedCameras = 0;

    // The hook is installed but returns null, which must count as no pipeline.
    s_PipelineAsset = nullptr;
    EXPECT_FALSE(UpdateScriptableRenderPipelineBridge());
    EXPECT_EQ(nullptr, RenderManager::GetScriptableRenderPipeline());
    s_PipelineAsset = asset;
    // A changed asset takes effect on the installed bridge through this call, so it runs after
    // each change.
    ASSERT_TRUE(UpdateScriptableRenderPipelineBridge());
    IScriptableRenderPipeline* bridge = RenderManager::GetScriptableRenderPipeline();
    ASSERT_NE(nullptr, bridge);
    {
        TestLogRecorder log;
        // No camera: no context (it would report the missing blit shader) and nothing to clear.
        bridge->Render(nullptr, 0);
        EXPECT_TRUE(log.Entries().empty());
        // One camera: one context for the call, and the camera's per-camera data goes afterwards.
        Camera* cameras[1] = {static_cast<Camera*>(camera)};
        // One message means one context, as a context reports the missing shader once.
        // CreatePipeline returns null, so the managed side draws nothing, and the camera's data
        // must be cleared even then.
        bridge->Render(cameras, 1);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Unable to use Blit. Shader is not yet initialized!", log.Entries()[0].message);
        EXPECT_EQ(1, s_ClearedCameras);
    }
    // The asset is gone: the built-in passes draw again.
    s_PipelineAsset = nullptr;
    // Withdrawn while the hooks and the runtime are still there. The bridge pointer taken above
    // must not be used from here on.
    EXPECT_FALSE(UpdateScriptableRenderPipelineBridge());
    EXPECT_EQ(nullptr, RenderManager::GetScriptableRenderPipeline());
    SetScriptableRenderPipelineHooks(ScriptableRenderPipelineHooks{});
    DestroyTestMonoManager();
}
