/*
 * Covers three areas of camera rendering. The first tests install a recording scriptable pipeline
 * and check what it is handed, which warnings appear and whether end-of-camera command buffers
 * still run. The billboard tests feed view matrices to the constant setup and compare the normal,
 * tangent and angle it writes to the device's built-in values. The last test runs native render
 * callbacks and command buffers event by event.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

const char* const kPipelineBusyWarning =
    "Attempting to render from camera 'Cam' that is current being used for rendering. Create a copy of the camera "
    "(Camera.CopyFrom) if you wish to do this.";
const char* const kPipelineInvalidWarning =
    "After executing OnPreRender callback, camera 'Cam' is no longer valid to use for rendering.";

// Pipeline that draws nothing: it notes its arguments and then, for each camera, runs the caller's
// callback followed by the test's nested action. The nested action therefore happens while the
// outer render is still going on.
class RecordingPipeline : public IScriptableRenderPipeline
{
public:
    // Forwards with no callback, so calls counts both entry points.
    void Render(Camera* const* cameras, size_t count) override { RenderWithCallback(cameras, count, nullptr, nullptr); }
    void RenderWithCallback(Camera* const* cameras, size_t count, PerCameraCallback callback, void* userData) override
    {
        ++calls;
        seen.assign(cameras, cameras + count);
        lastCallback = callback;
        lastUserData = userData;
        for (size_t i = 0; i < count; ++i)
        {
            // Taken before the callback runs; with several cameras the last one's state remains.
            renderingWhenCalled = cameras[i]->IsRendering();
            if (callback != nullptr)
                callback(*cameras[i], userData);
            if (nested)
                nested(*cameras[i]);
        }
    }
    int calls = 0;
    std::vector<Camera*> seen;
    PerCameraCallback lastCallback = nullptr;
    void* lastUserData = nullptr;
    bool renderingWhenCalled = false;
    std::function<void(Camera&)> nested;
};

int s_CallbackRuns = 0;
// Expects its own counter's address as user data, which shows that the pointer came through the
// pipeline unchanged.
void CountCallback(Camera&, void* userData)
{
    ++s_CallbackRuns;
    EXPECT_EQ(&s_CallbackRuns, userData);
}

// An empty viewport is enough to make a camera unusable for rendering.
void MakeInvalid(Camera* camera)
{
    camera->SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.0f, 0.0f});
}

// Installs the recording pipeline for the length of one test. The render manager holds only a
// pointer to this member, so TearDown has to take it out before the fixture is destroyed.
class PipelineRenderTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        RenderManager::SetScriptableRenderPipeline(&pipeline);
        s_CallbackRuns = 0;
    }
    void TearDown() override
    {
        // Done after every test of this fixture, although only one registers the callback, so that
        // it cannot stay behind when that test fails early.
        GetGlobalCallbacks().beforeCameraRender.Unregister(&MakeInvalid);
        RenderManager::SetScriptableRenderPipeline(nullptr);
        CameraRenderingTest::TearDown();
    }
    // A buffer that clears red at the end of the camera.
    RenderingCommandBuffer* AttachEndOfCameraClear(Camera& camera)
    {
        RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
        buffer->AddClearRenderTarget(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 0, 1.0f);
        GetCameraRenderData(camera).commandBuffers.AddBuffer(kCameraEventAfterEverything, buffer);
        // Gives up the creator's reference once the camera's list has the buffer; from here the
        // returned pointer is good only as long as the list keeps it.
        buffer->Release();
        return buffer;
    }

    RecordingPipeline pipeline;
};
} // namespace

// The second camera exists only to show that the pipeline gets the rendered camera and not all of
// them.
TEST_F(PipelineRenderTest, PipelineGetsTheCameraAloneWithTheCallbackThenEndOfCameraBuffersRun)
{
    Camera& camera = NewCamera("Cam");
    NewCamera("Other");
    AttachEndOfCameraClear(camera);
    camera.RenderWithPipeline(context, 0, &CountCallback, &s_CallbackRuns);
    EXPECT_EQ(1, pipeline.calls);
    ASSERT_EQ(1u, pipeline.seen.size());
    EXPECT_EQ(&camera, pipeline.seen[0]);
    EXPECT_TRUE(pipeline.renderingWhenCalled);
    EXPECT_EQ(1, s_CallbackRuns);
    EXPECT_FALSE(camera.IsRendering());
    // The pipeline itself clears nothing, so the single red clear comes from the attached buffer.
    ASSERT_EQ(1u, device.clearColors.size());
    EXPECT_EQ(1.0f, device.clearColors[0].r);
    EXPECT_TRUE(log.empty());
}

// The inner render is refused with a warning before it gets to the pipeline, so the call count
// stays at 1, and the refusal must not end the outer render or clear its rendering state.
TEST_F(PipelineRenderTest, RenderingItselfFromThePipelineWarnsWithThePipelineWording)
{
    Camera& camera = NewCamera("Cam");
    AttachEndOfCameraClear(camera);
    pipeline.nested = [&](Camera& self) {
        pipeline.nested = nullptr;
        self.RenderWithPipeline(context, 0, nullptr, nullptr);
    };
    camera.RenderWithPipeline(context, 0, nullptr, nullptr);
    EXPECT_EQ(1, pipeline.calls);
    EXPECT_EQ(Strings{kPipelineBusyWarning}, log);
    // The outer render completed: its end-of-camera buffer ran once.
    EXPECT_EQ(1u, device.clearColors.size());
    EXPECT_FALSE(camera.IsRendering());
}

// The global callback runs after the render was accepted but before the pipeline is called. The
// camera has to be checked again at that point, and neither the pipeline nor the attached buffer
// may run.
TEST_F(PipelineRenderTest, CameraMadeInvalidBeforeThePipelineWarnsAndRendersNothing)
{
    Camera& camera = NewCamera("Cam");
    AttachEndOfCameraClear(camera);
    GetGlobalCallbacks().beforeCameraRender.Register(&MakeInvalid);
    camera.RenderWithPipeline(context, 0, nullptr, nullptr);
    EXPECT_EQ(0, pipeline.calls);
    EXPECT_EQ(Strings{kPipelineInvalidWarning}, log);
    EXPECT_TRUE(device.clearColors.empty());
    EXPECT_FALSE(camera.IsRendering());
}

// A disabled camera can still be rendered by hand, without any message.
TEST_F(PipelineRenderTest, StandaloneRenderGoesThroughTheActivePipeline)
{
    Camera& camera = NewCamera("Cam");
    camera.SetEnabled(false);
    camera.StandaloneRender(0, nullptr, 0);
    EXPECT_EQ(1, pipeline.calls);
    EXPECT_EQ(Strings{}, Messages());
    EXPECT_FALSE(camera.IsStandaloneRendering());
}

// The normal is the view's backward axis with y dropped and the rest normalised: (0, s, s) becomes
// (0, 0, s) and then (0, 0, 1). The angle is that of the normal in the x-z plane, counted from +x
// towards +z and kept positive, so (0, 0, 1) gives pi/2 and (0, 0, -1) gives 3 pi/2 instead of
// -pi/2.
TEST_F(CameraRenderingTest, BillboardConstantsTurnAboutTheUpAxisTowardsTheViewer)
{
    const float pi = 3.14159265358979f;
    struct Case
    {
        const char* name;
        Vector3f backward; // the view's third row
        Vector3f normal;
        float angle;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {{"looking down -z", Vector3f(0, 0, 1), Vector3f(0, 0, 1), pi / 2},
                          {"tilted down", Vector3f(0, s, s), Vector3f(0, 0, 1), pi / 2},
                          {"looking down +x", Vector3f(-1, 0, 0), Vector3f(-1, 0, 0), pi},
                          {"looking down +z", Vector3f(0, 0, -1), Vector3f(0, 0, -1), 3 * pi / 2}};
    const int keyword = GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f view;
        // Only the third row is replaced. Apart from the first case the matrix is no true
        // rotation, which does not matter here because the ground direction comes from the
        // backward axis alone.
        view.SetIdentity();
        view.Get(2, 0) = c.backward.x;
        view.Get(2, 1) = c.backward.y;
        view.Get(2, 2) = c.backward.z;
        // The flag may change only the keyword; normal, tangent and angle are expected to be the
        // same for both values.
        for (bool faceCamera : {false, true})
        {
            // Cleared so that the flag found set below was set by this call.
            device.GetBuiltinValuesForUpdate().dirty = false;
            const float angle = SetupBillboardCameraParams(context.keywords, device.GetBuiltinValuesForUpdate(),
                                                           faceCamera, view, Vector3f(1, 2, 3));
            const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
            const Vector4f normal = builtins.vectors[kShaderVecBillboardNormal];
            const Vector4f tangent = builtins.vectors[kShaderVecBillboardTangent];
            const Vector4f params = builtins.vectors[kShaderVecBillboardCameraParams];
            EXPECT_NEAR(c.normal.x, normal.x, 1e-6f);
            EXPECT_NEAR(c.normal.z, normal.z, 1e-6f);
            EXPECT_EQ(0.0f, normal.y);
            // The tangent lies on the ground, at right angles to the normal.
            EXPECT_EQ(0.0f, tangent.y);
            EXPECT_NEAR(0.0f, tangent.x * normal.x + tangent.z * normal.z, 1e-6f);
            EXPECT_NEAR(1.0f, tangent.x * tangent.x + tangent.z * tangent.z, 1e-6f);
            // The position's z goes into the z component; w is taken by the angle.
            EXPECT_EQ(3.0f, params.z);
            EXPECT_NEAR(c.angle, params.w, 1e-5f);
            // The angle is also the return value, so the two must match exactly, without a
            // tolerance.
            EXPECT_EQ(angle, params.w);
            EXPECT_TRUE(builtins.dirty);
            // From the second case on, the false pass starts with the keyword still enabled by the
            // case before, so switching it off is tested too.
            EXPECT_EQ(faceCamera, context.keywords.IsEnabled(keyword));
        }
    }
}

// With no ground direction left (the backward axis within 0.001 of vertical) billboards take the
// camera's own x axis as their tangent.
TEST_F(CameraRenderingTest, BillboardConstantsLookingStraightUpOrDownTakeTheCamerasOwnXAxis)
{
    const float pi = 3.14159265358979f;
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        Vector3f right;    // the view's first row
        Vector3f backward; // the view's third row
        Vector3f tangent;
        Vector3f normal;
        float angle;
    };
    // In the almost vertical case 0.0009 squared is 8.1e-7, under the limit of 0.001 squared =
    // 1e-6. In the last case the camera's x axis is (-1, 0, 0) but the tangent is (1, 0, 0), which
    // shows that the axis is used only when the ground direction is missing.
    const Case cases[] = {
        {"down", Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1), 3 * pi / 2},
        {"down, turned", Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(0, 0, -1), Vector3f(-1, 0, 0), pi},
        {"up, turned half", Vector3f(s, 0, s), Vector3f(0, -1, 0), Vector3f(s, 0, s), Vector3f(s, 0, -s), 7 * pi / 4},
        // The ground part has length 0.0009: squared it is below the limit.
        {"almost down", Vector3f(1, 0, 0), Vector3f(0.0009f, 0.9999996f, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1),
         3 * pi / 2},
        // Looking along +z the ground tangent is found as usual.
        {"along +z", Vector3f(-1, 0, 0), Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 0, -1), 3 * pi / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f view;
        view.SetIdentity();
        // Sets the first row as well as the third, because the fallback reads the camera's x axis
        // from it.
        for (int i = 0; i < 3; ++i)
        {
            view.Get(0, i) = c.right[i];
            view.Get(2, i) = c.backward[i];
        }
        SetupBillboardCameraParams(context.keywords, device.GetBuiltinValuesForUpdate(), false, view,
                                   Vector3f(0, 0, 0));
        const DeviceBuiltinValues& builtins = device.GetBuiltinValues();
        const Vector4f tangent = builtins.vectors[kShaderVecBillboardTangent];
        const Vector4f normal = builtins.vectors[kShaderVecBillboardNormal];
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(c.tangent[i], tangent[i], 1e-6f) << i;
            EXPECT_NEAR(c.normal[i], normal[i], 1e-6f) << i;
        }
        EXPECT_EQ(0.0f, tangent.w);
        EXPECT_NEAR(c.angle, builtins.vectors[kShaderVecBillboardCameraParams].w, 1e-5f);
    }
}

// Goes through the camera's own setup instead of calling the billboard function directly, so it
// also covers passing on the transform's position.
TEST_F(CameraRenderingTest, SetupRenderWritesTheBillboardCameraPosition)
{
    Camera& camera = NewCamera("Cam");
    camera.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    camera.SetupRender(context, 0);
    const Vector4f params = device.GetBuiltinValues().vectors[kShaderVecBillboardCameraParams];
    EXPECT_EQ(4.0f, params.x);
    EXPECT_EQ(6.0f, params.z);
    // No quality settings: billboards face the view plane.
    EXPECT_FALSE(context.keywords.IsEnabled(GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS")));
}

namespace
{
std::vector<std::string> s_Order;
// The user data is the label to record, so one function can serve every registered callback.
void RecordKind(Camera&, void* userData)
{
    s_Order.push_back(static_cast<const char*>(userData));
}
} // namespace

// Kind 1 belongs to the event before opaque, kind 0 to the one before alpha and kind 2 to the one
// after alpha. The callbacks are registered as 2, 1, 0, 1, so choosing by position in the list
// would fail, and the two of kind 1 must keep their order of registration.
TEST_F(CameraRenderingTest, NativeRenderCallbacksRunAtTheirEventBeforeItsBuffers)
{
    Camera& camera = NewCamera("Cam");
    CameraRenderData& data = GetCameraRenderData(camera);
    // Writable arrays, because user data is a non-const void pointer and a string literal does not
    // convert to one.
    static char kind0[] = "kind 0", kind1[] = "kind 1", kind2[] = "kind 2", second1[] = "second kind 1";
    data.renderCallbacks.push_back(CameraRenderCallback{&RecordKind, kind2, 2});
    data.renderCallbacks.push_back(CameraRenderCallback{&RecordKind, kind1, 1});
    data.renderCallbacks.push_back(CameraRenderCallback{&RecordKind, kind0, 0});
    data.renderCallbacks.push_back(CameraRenderCallback{&RecordKind, second1, 1});
    RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    buffer->AddClearRenderTarget(1, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 0, 1.0f);
    data.commandBuffers.AddBuffer(kCameraEventBeforeForwardOpaque, buffer);
    buffer->Release();
    struct Case
    {
        int32_t event;
        Strings order;
        size_t clears;
    };
    // The last column counts clears: the buffer sits on the first event only, so the other events
    // must leave the device alone. The final two events have no callbacks either.
    const Case cases[] = {{kCameraEventBeforeForwardOpaque, {"kind 1", "second kind 1"}, 1},
                          {kCameraEventBeforeForwardAlpha, {"kind 0"}, 0},
                          {kCameraEventAfterForwardAlpha, {"kind 2"}, 0},
                          {kCameraEventAfterForwardOpaque, {}, 0},
                          {kCameraEventAfterEverything, {}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event);
        // Both records start empty for each event; otherwise calls from the previous one would be
        // counted again.
        s_Order.clear();
        device.clearColors.clear();
        camera.ExecuteCommandBuffers(c.event, context, nullptr);
        EXPECT_EQ(c.order, s_Order);
        EXPECT_EQ(c.clears, device.clearColors.size());
    }
}
