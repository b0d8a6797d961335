/*
 * Drives the render pipeline hooks the way the engine does, through looked-up managed methods and
 * internal call wrappers, with small script classes playing a game's asset, pipeline and
 * reflection system. DoRenderLoop leads to CreatePipeline on the asset and then to Render on the
 * pipeline, and both note what happened in static variables that SetUp clears and the tests read.
 * The current pipeline, the active rendering features and the reflection system outlive a single
 * test, so TearDown resets all three before the base fixture's own TearDown.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/RenderPipeline.h"
#include "VuruzEngine/CoreModule/RenderPipelineInterfaces.h"
#include "VuruzEngine/CoreModule/RenderPipelineManager.h"
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystemSettings.h"
#include "VuruzEngine/CoreModule/SupportedRenderingFeatures.h"

// Script classes of a pipeline: an asset that counts what it makes and destroys, a pipeline that
// records its renders, one that keeps the base Render, and a reflection system that counts disposals.
struct RenderPipelineHooksTests_Asset
{
    // No fields beyond the object header: what the asset counts goes to the statics below, which
    // all instances share.
    ScriptingObject header;
};
struct RenderPipelineHooksTests_Pipeline
{
    // The base comes first, so the object, its base and its header share one address. The casts
    // between ScriptingObject and the pipeline types rely on that.
    VuruzEngine_Experimental_Rendering_RenderPipeline base;
};
// Registers no Render of its own, so a render call ends up in the base class's version.
struct RenderPipelineHooksTests_BarePipeline
{
    VuruzEngine_Experimental_Rendering_RenderPipeline base;
};
struct RenderPipelineHooksTests_ReflectionSystem
{
    ScriptingObject header;
    // Counted in the object rather than in a static, so a test can tell which of two systems was
    // disposed. The tests read it without setting it, so they rely on a new object starting
    // zeroed.
    int32_t disposals;
};
// Declared early because Asset_CreatePipeline names the class before the block that defines it.
VO2ROD_DECLARE_CLASS(RenderPipelineHooksTests_Pipeline);

namespace
{
int s_Created = 0;
int s_Destroyed = 0;
int s_Renders = 0;
intptr_t s_RenderedHandle = 0;
// Compared by address and never dereferenced, so it may also be null.
ScriptingArray* s_RenderedCameras = nullptr;

void Asset_DestroyCreatedInstances(RenderPipelineHooksTests_Asset*)
{
    ++s_Destroyed;
}

ScriptingObject* Asset_CreatePipeline(RenderPipelineHooksTests_Asset*)
{
    ++s_Created;
    // The base constructor is called by hand after the allocation. The result goes back as a plain
    // object pointer, since the method is registered as returning the interface.
    auto* pipeline =
        vo2rod_collections::NewObject<RenderPipelineHooksTests_Pipeline>(VO2ROD_CLASS(RenderPipelineHooksTests_Pipeline));
    RenderPipeline_ctor(&pipeline->base);
    return &pipeline->base.header;
}

// Does not call the base Render. The count adds up over calls, while the handle and the camera
// array are those of the last call.
void Pipeline_Render(RenderPipelineHooksTests_Pipeline*, VuruzEngine_Experimental_Rendering_ScriptableRenderContext context,
                     ScriptingArray* cameras)
{
    ++s_Renders;
    s_RenderedHandle = context.m_Ptr;
    s_RenderedCameras = cameras;
}

// Answers true, so a tick that reaches this object can be told from the false given when no system
// is set.
bool ReflectionSystem_Tick(RenderPipelineHooksTests_ReflectionSystem*)
{
    return true;
}

void ReflectionSystem_Dispose(RenderPipelineHooksTests_ReflectionSystem* self)
{
    ++self->disposals;
}
} // namespace

#define TEST_IMAGE "RenderPipelineHooksTests.dll"
// The parameters of Render in the order of Pipeline_Render's arguments, leaving out the object
// itself.
#define RENDER_ARGUMENTS "VuruzEngine.Experimental.Rendering.ScriptableRenderContext,VuruzEngine.Camera[]"

VO2ROD_CLASS_BEGIN(RenderPipelineHooksTests_Asset, TEST_IMAGE, "RenderPipelineHooksTests", "Asset",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.Experimental.Rendering.IRenderPipelineAsset");
    // The asset is reached through its interface, and a CLI method that implements an interface
    // member must be virtual.
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("DestroyCreatedInstances", Asset_DestroyCreatedInstances, "System.Void", "", member);
    VO2ROD_METHOD("CreatePipeline", Asset_CreatePipeline, "VuruzEngine.Experimental.Rendering.IRenderPipeline", "",
                  member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(RenderPipelineHooksTests_Pipeline, TEST_IMAGE, "RenderPipelineHooksTests", "Pipeline",
                   VO2ROD_DEF(VuruzEngine_Experimental_Rendering_RenderPipeline), kTypeAttrPublic)
    VO2ROD_METHOD("Render", Pipeline_Render, "System.Void", RENDER_ARGUMENTS, kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(RenderPipelineHooksTests_BarePipeline, TEST_IMAGE, "RenderPipelineHooksTests", "BarePipeline",
                   VO2ROD_DEF(VuruzEngine_Experimental_Rendering_RenderPipeline), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(RenderPipelineHooksTests_ReflectionSystem, TEST_IMAGE, "RenderPipelineHooksTests",
                   "ReflectionSystem", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem");
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("TickRealtimeProbes", ReflectionSystem_Tick, "System.Boolean", "", member);
    VO2ROD_METHOD("Dispose", ReflectionSystem_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

namespace
{
// Gives each test zeroed counters and leaves no pipeline, custom features or reflection system
// behind. The helpers wrap the engine's calls, so a test body reads as a sequence of render loops
// and settings.
class RenderPipelineHooksTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the base fixture and the lookup below. A fatal failure
        // in SetUp makes gtest skip the test body.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // DoRenderLoop builds its invocation on this method, so a failed lookup stops the test
        // here rather than inside a call.
        ASSERT_NE(nullptr, GetCoreScriptingClasses().renderPipelineManager_DoRenderLoop_Internal);
        s_Created = s_Destroyed = s_Renders = 0;
        s_RenderedHandle = 0;
        s_RenderedCameras = nullptr;
    }
    void TearDown() override
    {
        // Runs while the fixture is still alive, since cleaning up can call back into script
        // objects: the asset's DestroyCreatedInstances and the reflection system's Dispose.
        RenderPipelineManager_CleanupRenderPipeline();
        InvokeSetScriptableRuntimeReflectionSystem(nullptr);
        SupportedRenderingFeatures_set_active(nullptr);
        BehaviourFixture::TearDown();
    }

    // The engine's call, as its render loop makes it.
    static void DoRenderLoop(ScriptingObject* asset, ScriptingArray* cameras, void* handle)
    {
        // The arguments are positional, so they must be added in the order of the managed method:
        // asset, cameras, handle.
        ScriptingInvocation invocation(GetCoreScriptingClasses().renderPipelineManager_DoRenderLoop_Internal);
        invocation.AddObject(asset);
        invocation.AddArray(cameras);
        invocation.AddIntPtr(handle);
        // A managed exception comes back through this slot and fails the expectation below, so a
        // test that expects one can't use this helper.
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        EXPECT_EQ(nullptr, exception);
    }
    static int32_t Fallback()
    {
        // The answer is written through the address passed as an IntPtr. No row expects -1, so a
        // call that writes nothing is noticed.
        int32_t mode = -1;
        ScriptingInvocation invocation(GetCoreScriptingClasses().supportedRenderingFeatures_FallbackMixedLightingModeByRef);
        invocation.AddIntPtr(&mode);
        invocation.Invoke();
        return mode;
    }
    // S gives the memory layout and klass the type the runtime sees, so the caller has to pass two
    // that belong together.
    template <typename S> static S* New(ScriptingClass* klass) { return vo2rod_collections::NewObject<S>(klass); }
};

TEST_F(RenderPipelineHooksTest, FallbackModePrefersASupportedDefaultThenTheRichestSupportedMode)
{
    struct Row
    {
        int32_t defaultModes;
        int32_t supportedModes;
        int32_t bakeTypes;
        int32_t fallback;
    };
    // The modes are bits and the answer is a number: bit 1 gives 0, bit 2 gives 1, bit 4 gives 2.
    // In {4, 3, 7} bit 4 is missing from 3, so the highest bit of 3 decides, which is 2 and gives
    // 1. {1, 7, 7} shows that the default wins: the highest bit of 7 would give 2, but the answer
    // is 0.
    const Row rows[] = {
        {0, 7, 7, 2}, // the defaults: shadowmask
        {2, 3, 7, 1}, // a supported default: subtractive
        {4, 3, 7, 1}, // an unsupported default falls to the second rule
        {4, 7, 7, 2}, {1, 7, 7, 0}, {0, 1, 7, 0},
        {0, 7, 5, 0}, // without baking no mixed mode is supported
    };
    for (const Row& row : rows)
    {
        ManagedRenderingFeatures* features = SupportedRenderingFeatures_New();
        SupportedRenderingFeatures_set_defaultMixedLightingModes(features, row.defaultModes);
        SupportedRenderingFeatures_set_supportedMixedLightingModes(features, row.supportedModes);
        SupportedRenderingFeatures_set_lightmapBakeTypes(features, row.bakeTypes);
        SupportedRenderingFeatures_set_active(features);
        EXPECT_EQ(row.fallback, Fallback()) << row.defaultModes << "/" << row.supportedModes << "/" << row.bakeTypes;
    }
    // An unset active instance reads as the defaults.
    SupportedRenderingFeatures_set_active(nullptr);
    EXPECT_EQ(2, Fallback());
}

TEST_F(RenderPipelineHooksTest, MixedBakingNeedsTheBakedBitAndAMixedMode)
{
    struct Row
    {
        int32_t bakeTypes;
        int32_t supportedModes;
        int32_t bakeType;
        bool supported;
    };
    // Asking for 1 needs bit 2 in bakeTypes and at least one mixed mode: 5 is 4 + 1 and lacks the
    // bit, and a mode set of 0 fails too. A request of 6 is 4 + 2, so against 5 it fails for the
    // missing 2. Asking for 2 alone works without a mixed mode.
    const Row rows[] = {
        {7, 7, 1, true}, {5, 7, 1, false}, {7, 0, 1, false}, {5, 7, 4, true}, {5, 7, 6, false}, {7, 0, 2, true},
    };
    for (const Row& row : rows)
    {
        ManagedRenderingFeatures* features = SupportedRenderingFeatures_New();
        SupportedRenderingFeatures_set_lightmapBakeTypes(features, row.bakeTypes);
        SupportedRenderingFeatures_set_supportedMixedLightingModes(features, row.supportedModes);
        SupportedRenderingFeatures_set_active(features);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the row.
        bool supported = !row.supported;
        InvokeIsLightmapBakeTypeSupported(row.bakeType, &supported);
        EXPECT_EQ(row.supported, supported) << row.bakeTypes << "/" << row.supportedModes << "/" << row.bakeType;
    }
}

TEST_F(RenderPipelineHooksTest, ANullAssetAfterAnAssetCleansItUpAndRendersNothing)
{
    ScriptingObject* asset = &New<RenderPipelineHooksTests_Asset>(VO2ROD_CLASS(RenderPipelineHooksTests_Asset))->header;
    // An empty array is enough, because the pipeline just notes which array it was given.
    ScriptingArray* cameras = scripting_array_new(GetCoreScriptingClasses().camera, sizeof(void*), 0);
    // The address of a local gives a handle value that can be recognised when it arrives in
    // Render.
    int loop = 0;
    // The first loop creates the pipeline and renders; the second finds it alive and just renders.
    // That makes one creation and two renders.
    DoRenderLoop(asset, cameras, &loop);
    DoRenderLoop(asset, cameras, &loop);
    EXPECT_EQ(1, s_Created) << "a live pipeline is kept";
    EXPECT_EQ(2, s_Renders);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&loop), s_RenderedHandle);
    EXPECT_EQ(cameras, s_RenderedCameras);

    // Gives the cleanup something visible to undo: the default modes go from 4 back to 0.
    ManagedRenderingFeatures* changed = SupportedRenderingFeatures_New();
    SupportedRenderingFeatures_set_defaultMixedLightingModes(changed, 4);
    SupportedRenderingFeatures_set_active(changed);
    // Going from an asset to null is what triggers the cleanup. The cameras and the handle are
    // valid here, so the missing render is due to the asset alone.
    DoRenderLoop(nullptr, cameras, &loop);
    EXPECT_EQ(1, s_Destroyed);
    EXPECT_EQ(2, s_Renders) << "nothing renders without an asset";
    EXPECT_EQ(nullptr, RenderPipelineManager_get_currentPipeline());
    EXPECT_NE(changed, SupportedRenderingFeatures_get_active()) << "cleanup restores the default features";
    EXPECT_EQ(0, SupportedRenderingFeatures_get_defaultMixedLightingModes(SupportedRenderingFeatures_get_active()));

    DoRenderLoop(nullptr, cameras, &loop);
    EXPECT_EQ(1, s_Destroyed) << "without a current asset there is nothing to clean up";
}

TEST_F(RenderPipelineHooksTest, ADisposedPipelineIsReplacedOnTheNextLoop)
{
    ScriptingObject* asset = &New<RenderPipelineHooksTests_Asset>(VO2ROD_CLASS(RenderPipelineHooksTests_Asset))->header;
    // A null camera array and a null handle will do, since Pipeline_Render stores them without
    // reading them.
    DoRenderLoop(asset, nullptr, nullptr);
    ScriptingObject* first = RenderPipelineManager_get_currentPipeline();
    // The manager is not told about this, so the next loop has to find out from the pipeline
    // itself that it was disposed.
    RenderPipeline_Dispose(reinterpret_cast<VuruzEngine_Experimental_Rendering_RenderPipeline*>(first));
    DoRenderLoop(asset, nullptr, nullptr);
    EXPECT_EQ(2, s_Created);
    EXPECT_NE(first, RenderPipelineManager_get_currentPipeline());
    EXPECT_EQ(0, s_Destroyed) << "the same asset stays current";
}

TEST_F(RenderPipelineHooksTest, RenderOnADisposedPipelineThrowsObjectDisposed)
{
    // Uses the class without an override, because the recording pipeline's Render would accept the
    // call even after disposal.
    auto* pipeline = New<RenderPipelineHooksTests_BarePipeline>(VO2ROD_CLASS(RenderPipelineHooksTests_BarePipeline));
    RenderPipeline_ctor(&pipeline->base);
    ScriptingObject* object = &pipeline->base.header;
    // The same call passes before Dispose, which ties the later exception to the disposal and not
    // to the null cameras or the zero context.
    EXPECT_FALSE(RaisedBy([&] { IRenderPipeline_Render(object, {0}, nullptr); }).Raised());
    EXPECT_FALSE(IRenderPipeline_get_disposed(object));
    RenderPipeline_Dispose(&pipeline->base);
    EXPECT_TRUE(IRenderPipeline_get_disposed(object));
    // Caught by hand instead of through RaisedBy, because the test reads the object name from the
    // exception itself. It stays null if nothing is thrown, and the assertion below then stops the
    // test.
    System_ObjectDisposedException* thrown = nullptr;
    try
    {
        IRenderPipeline_Render(object, {0}, nullptr);
    }
    catch (const ManagedException& exception)
    {
        thrown = reinterpret_cast<System_ObjectDisposedException*>(exception.GetException());
    }
    ASSERT_NE(nullptr, thrown);
    EXPECT_STREQ("System.ObjectDisposedException", thrown->base.base.header.klass->fullName.c_str());
    // Searched for rather than compared whole, so other text around it is accepted. The name is
    // that of the derived class, so it must come from the object's actual type and not from the
    // base.
    EXPECT_NE(std::string::npos,
              std::string(scripting_string_to_utf8(thrown->m_objectName)).find("RenderPipelineHooksTests.BarePipeline"));
}

TEST_F(RenderPipelineHooksTest, TheSameReflectionSystemSetTwiceIsNotDisposed)
{
    ScriptingClass* klass = VO2ROD_CLASS(RenderPipelineHooksTests_ReflectionSystem);
    auto* first = New<RenderPipelineHooksTests_ReflectionSystem>(klass);
    auto* second = New<RenderPipelineHooksTests_ReflectionSystem>(klass);
    // Setting the system that is already in place must not dispose it, or the manager would go on
    // ticking a disposed object. Only the change to second disposes first.
    InvokeSetScriptableRuntimeReflectionSystem(&first->header);
    InvokeSetScriptableRuntimeReflectionSystem(&first->header);
    EXPECT_EQ(0, first->disposals);
    InvokeSetScriptableRuntimeReflectionSystem(&second->header);
    EXPECT_EQ(1, first->disposals);
    EXPECT_EQ(0, second->disposals);

    // Fetched once and kept across the change below: the wrapper forwards to the system that is
    // set at the time of the tick.
    ScriptingObject* wrapper = InvokeGetScriptableRuntimeReflectionSystemSettingsInstance();
    bool ticked = false;
    InvokeTickRealtimeProbes(wrapper, &ticked);
    EXPECT_TRUE(ticked);
    InvokeSetScriptableRuntimeReflectionSystem(nullptr);
    EXPECT_EQ(1, second->disposals);
    // ticked is still true from the earlier tick, so false afterwards shows that the call wrote
    // it.
    InvokeTickRealtimeProbes(wrapper, &ticked);
    EXPECT_FALSE(ticked) << "no system, no tick";
}

// Static because the slot takes a plain function pointer, which can't carry state of its own.
bool s_BuiltinAnswer = false;
ScriptingBool BuiltinUpdate()
{
    return s_BuiltinAnswer;
}

TEST_F(RenderPipelineHooksTest, TheBuiltinSystemTicksWithTheEnginesAnswer)
{
    // Held in a local for the whole test, so that both ticks below reach BuiltinUpdate.
    ScopedInternalCallSlot<Binding::Experimental_Rendering_BuiltinRuntimeReflectionSystem_BuiltinUpdate> update{
        &BuiltinUpdate};
    ScriptingObject* builtin = InvokeBuiltinRuntimeReflectionSystemNew();
    ASSERT_NE(nullptr, builtin);
    InvokeSetScriptableRuntimeReflectionSystem(builtin);
    ScriptingObject* wrapper = InvokeGetScriptableRuntimeReflectionSystemSettingsInstance();
    // Both answers are tried, so a tick that returns a constant fails one of the rounds.
    for (bool answer : {true, false})
    {
        s_BuiltinAnswer = answer;
        bool ticked = !answer;
        InvokeTickRealtimeProbes(wrapper, &ticked);
        EXPECT_EQ(answer, ticked);
    }
}
TEST_F(RenderPipelineHooksTest, TheCameraListTakesOnlyItsOwnDelegateType)
{
    // The delegates made from this method are added, removed and counted but never invoked, so its
    // parameters don't have to fit a camera callback.
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(RenderPipelineHooksTests_Asset), "DestroyCreatedInstances", 0);
    auto* handler = reinterpret_cast<VuruzEngine_Experimental_Rendering_CameraAction*>(
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_CameraAction), nullptr, method));
    VuruzEngine_Experimental_Rendering_RenderPipeline_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_RenderPipeline);
    // The same handler added twice is held twice, giving a count of 2. Each removal takes one
    // entry off, and the last one leaves the field null rather than an empty delegate.
    RenderPipeline_add_beginCameraRendering(handler);
    RenderPipeline_add_beginCameraRendering(handler);
    EXPECT_EQ(2u, ManagedDelegate::GetInvocationCount(&statics->beginCameraRendering->base));
    RenderPipeline_remove_beginCameraRendering(handler);
    RenderPipeline_remove_beginCameraRendering(handler);
    EXPECT_EQ(nullptr, statics->beginCameraRendering);

    // The cast satisfies C++ alone: the object's class is still the int32_t callback type, and the
    // add has to notice that at run time. A refused add must leave the list unchanged.
    auto* other = reinterpret_cast<VuruzEngine_Experimental_Rendering_CameraAction*>(
        ManagedDelegate::Create(EventCallbackRecords<int32_t>::Class(), nullptr, method));
    EXPECT_EQ("System.InvalidCastException", RaisedBy([&] { RenderPipeline_add_beginCameraRendering(other); }).klass);
    EXPECT_EQ(nullptr, statics->beginCameraRendering);
}
} // namespace
