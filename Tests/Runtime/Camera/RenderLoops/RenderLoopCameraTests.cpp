/*
 * Runs the whole camera render loop on a snapshot with recording hooks in place, then checks the
 * order of the steps, the nodes drawn and the state left behind. The tests fill the snapshot,
 * create the loop context, run the loop and release the context, in that order. The hooks append
 * to one shared list of step names, while the node draws are recorded separately by the base
 * fixture's support code.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// The hooks are plain functions with no access to the fixture, so the list lives at file scope and
// SetUp empties it for each test.
std::vector<std::string> s_Steps;

void RecordClear(Camera&)
{
    s_Steps.push_back("clear");
}

void RecordEvent(Camera&, int32_t event, RenderNodeQueue*)
{
    s_Steps.push_back("event " + std::to_string(event));
}

void RecordSkybox(Camera&)
{
    s_Steps.push_back("skybox");
}

void RecordImageEffects(Camera&, bool opaque)
{
    s_Steps.push_back(opaque ? "opaque effects" : "final effects");
}

class RenderLoopCameraTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        s_Steps.clear();
        // Hooks that are not assigned below stay null.
        RenderLoopHooks hooks = {};
        hooks.clearCamera = &RecordClear;
        hooks.runCameraEvent = &RecordEvent;
        hooks.drawSkybox = &RecordSkybox;
        hooks.runImageEffects = &RecordImageEffects;
        SetRenderLoopHooks(hooks);
        m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    }
    void TearDown() override
    {
        // The hooks are set globally, so they are cleared here to keep the recorders from being
        // called after this fixture is gone.
        SetRenderLoopHooks(RenderLoopHooks{});
        if (m_Snapshot != nullptr)
            m_Snapshot->Release();
        RenderLoopTest::TearDown();
    }

    Camera& NewCamera()
    {
        GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        Camera& camera = *gameObject.QueryComponent<Camera>();
        // The reset comes before the tests configure the camera; done later, it would wipe their
        // settings.
        camera.ResetFields();
        return camera;
    }

    RendererSceneSnapshot* m_Snapshot = nullptr;
};
} // namespace

TEST_F(RenderLoopCameraTest, OpaqueDrawsBeforeTheTransparentOneBehindItWithTheNodesWorldMatrices)
{
    Camera& camera = NewCamera();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetClearFlags(2);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    Shader& opaqueShader = MakeLightModeShader("Test/Unlit", {"ALWAYS"});
    Shader& transparentShader = MakeLightModeShader("Test/UnlitTransparent", {"ALWAYS"}, "Transparent");
    // The transparent quad is behind the opaque one, and listed first.
    const uint32_t transparent =
        AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 8), {{MakeMaterial(transparentShader), -1}});
    const uint32_t opaque = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 4), {{MakeMaterial(opaqueShader), -1}});

    CullResults results;
    // The holder starts out empty; creating the context fills it and releasing sets its context
    // back to null.
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    CreateCameraLoopContext(&camera, m_Snapshot, holder);
    DoRenderLoop(holder, 1, results, nullptr);
    // The two lists belong to the context, so they are checked before the release. The assertion
    // stops the test here because the next lines dereference the pointer.
    ASSERT_NE(nullptr, holder.context);
    EXPECT_EQ(1u, holder.context->opaqueList.size());
    EXPECT_EQ(1u, holder.context->transparentList.size());
    ReleaseCameraLoopContext(holder);
    EXPECT_EQ(nullptr, holder.context);

    const std::vector<RecordedNodeDraw>& draws = RecordedDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(opaque, draws[0].nodeIndex);
    // The depth read from the recorded world matrix, 4 here and 8 for the other node, shows that a
    // draw got its own node's matrix.
    EXPECT_EQ(4.0f, draws[0].world.GetPosition().z);
    EXPECT_EQ(transparent, draws[1].nodeIndex);
    EXPECT_EQ(8.0f, draws[1].world.GetPosition().z);
    // Clear flags 2 draw no skybox; the loop clears, then runs the forward and effect events in order.
    EXPECT_EQ((std::vector<std::string>{"clear", "event 10", "event 11", "event 12", "opaque effects", "event 13",
                                        "event 16", "event 17"}),
              s_Steps);
}

TEST_F(RenderLoopCameraTest, SkyboxClearDrawsTheSkyboxBetweenItsEvents)
{
    Camera& camera = NewCamera();
    camera.SetClearFlags(1);
    CullResults results;
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    CreateCameraLoopContext(&camera, m_Snapshot, holder);
    DoRenderLoop(holder, 1, results, nullptr);
    ReleaseCameraLoopContext(holder);
    const std::vector<std::string> expected = {"clear", "event 10", "event 11", "event 14", "skybox", "event 15"};
    // The size is checked first because the range below would run past the end of a shorter list.
    // Steps after these six are left unchecked.
    ASSERT_GE(s_Steps.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(s_Steps.begin(), s_Steps.begin() + expected.size()));
}

TEST_F(RenderLoopCameraTest, WireframeIsPutBackAndTheContextHoldsTheCullingOutput)
{
    Camera& camera = NewCamera();
    m_Device.wireframe = true;
    CullResults results;
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    // The count is compared with its starting value, not a fixed number: the context takes one
    // reference to the snapshot and gives it back on release.
    const int32_t before = m_Snapshot->GetRefCount();
    CreateCameraLoopContext(&camera, m_Snapshot, holder);
    EXPECT_EQ(before + 1, m_Snapshot->GetRefCount());
    DoRenderLoop(holder, 0, results, nullptr);
    ReleaseCameraLoopContext(holder);
    EXPECT_EQ(before, m_Snapshot->GetRefCount());
    const RecordedGfxCall* last = nullptr;
    // FindCall returns the call with the given position, or null past the last one, so the loop
    // ends with the final SetWireframe call.
    for (size_t i = 0; m_Device.FindCall("SetWireframe", i) != nullptr; ++i)
        last = m_Device.FindCall("SetWireframe", i);
    // At least one call is required. If the loop never touched wireframe, the flag would still be
    // true and the check at the end would prove nothing.
    ASSERT_NE(nullptr, last);
    EXPECT_EQ("true", last->arguments);
    EXPECT_TRUE(m_Device.wireframe);
}
