/*
 * Drives the render manager with cameras made by the fixture and compares the names they leave in
 * s_Rendered with an expected order. Depth, display number and target texture decide which cameras
 * a pass draws and when. One test replaces the render service to change a target in mid-pass, and
 * another installs a scriptable pipeline that receives the cameras in place of that service. The
 * last one groups the on-screen cameras into stacks without rendering.
 */
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/CullResults.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"

namespace
{
std::vector<std::string> Names(const std::list<int32_t>& ids)
{
    std::vector<std::string> names;
    // The manager's lists hold instance IDs, not pointers. Each ID is looked up and dereferenced
    // unchecked, so every listed camera must still be alive.
    for (int32_t id : ids)
        names.push_back(CameraName(*static_cast<Camera*>(InstanceIDToObject(id))));
    return names;
}

// The render service is a plain function pointer and cannot capture, so the texture reaches it
// through this variable. Set it before the pass starts.
Object* s_RetargetTexture = nullptr;

void RenderAndRetarget(Camera& camera, CullResults&, int32_t)
{
    CameraTest::s_Rendered.push_back(CameraName(camera));
    // Only A changes its target; B comes later in the pass and shows that the iteration survives
    // the change.
    if (CameraName(camera) == "A")
        camera.SetTargetTexture(s_RetargetTexture);
}

class RecordingPipeline : public IScriptableRenderPipeline
{
public:
    void Render(Camera* const* cameras, size_t count) override
    {
        for (size_t i = 0; i < count; ++i)
            names.push_back(CameraName(*cameras[i]));
    }
    std::vector<std::string> names;
};
} // namespace

TEST_F(CameraTest, CamerasRenderInDepthOrderEqualDepthsInOrderAdded)
{
    // A and C tie at depth 0 and keep the order they were added; B at -1 goes before both.
    NewCamera("A", 0.0f);
    NewCamera("B", -1.0f);
    NewCamera("C", 0.0f);
    GetRenderManager().RenderCameras(0);
    EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), s_Rendered);
}

TEST_F(CameraTest, OnlyDisplayZeroRenders)
{
    NewCamera("A");
    GetRenderManager().RenderCameras(1);
    EXPECT_TRUE(s_Rendered.empty());
    GetRenderManager().RenderCameras(0);
    EXPECT_EQ(1u, s_Rendered.size());
}

TEST_F(CameraTest, TargetTextureSetDuringAPassMovesTheCameraAfterThePass)
{
    Object& texture = NewTexture(64, 64);
    s_RetargetTexture = &texture;
    CameraServices services = GetCameraServices();
    services.render = &RenderAndRetarget;
    SetCameraServices(services);
    // Depth 5 puts Off behind A once A joins the off-screen list, although Off was there first.
    NewCamera("Off", 5.0f).SetTargetTexture(&texture);
    NewCamera("A", 0.0f);
    NewCamera("B", 1.0f);

    RenderManager& manager = GetRenderManager();
    manager.RenderCameras(0);
    // Both on-screen cameras rendered; the move waited for the pass to end.
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), s_Rendered);
    EXPECT_EQ((std::vector<std::string>{"B"}), Names(manager.GetOnscreenCameras()));
    EXPECT_EQ((std::vector<std::string>{"A", "Off"}), Names(manager.GetOffscreenCameras()));

    s_Rendered.clear();
    manager.RenderOffscreenCameras();
    EXPECT_EQ((std::vector<std::string>{"A", "Off"}), s_Rendered);
}

TEST_F(CameraTest, RemovingTheCurrentCameraOutsideAPassMakesTheFirstOnscreenCameraCurrent)
{
    Camera& a = NewCamera("A", 0.0f);
    Camera& b = NewCamera("B", 1.0f);
    Camera& c = NewCamera("C", 2.0f);
    RenderManager& manager = GetRenderManager();
    manager.RenderCameras(0);
    // The last camera rendered stays current.
    EXPECT_EQ(&c, manager.GetCurrentCamera());
    // Disabling takes C out of the manager's lists, which leaves A, the lowest depth, as the first
    // on-screen camera.
    c.SetEnabled(false);
    EXPECT_EQ(&a, manager.GetCurrentCamera());
    EXPECT_EQ(2u, manager.GetAllCamerasCount());
    std::vector<Camera*> all(manager.GetAllCamerasCount());
    EXPECT_EQ(2u, manager.GetAllCameras(all.data()));
    EXPECT_EQ(&a, all[0]);
    EXPECT_EQ(&b, all[1]);
}

TEST_F(CameraTest, ScriptablePipelineReceivesTheListsInstead)
{
    Object& texture = NewTexture(8, 8);
    NewCamera("A", 1.0f);
    NewCamera("B", 0.0f);
    NewCamera("T", 0.0f).SetTargetTexture(&texture);
    RecordingPipeline pipeline;
    RenderManager::SetScriptableRenderPipeline(&pipeline);
    GetRenderManager().RenderOffscreenCameras();
    GetRenderManager().RenderCameras(0);
    GetRenderManager().RenderCameras(1);
    // The pipeline is static state and this one is a local, so it is unset before the local goes
    // out of scope.
    RenderManager::SetScriptableRenderPipeline(nullptr);
    EXPECT_EQ((std::vector<std::string>{"T", "B", "A"}), pipeline.names);
    EXPECT_TRUE(s_Rendered.empty());
}

TEST_F(CameraTest, CamerasWithOneTargetShareAStack)
{
    Camera& a = NewCamera("A", 0.0f);
    Camera& b = NewCamera("B", 1.0f);
    Camera& c = NewCamera("C", 2.0f);
    // All three cameras draw to the screen, but C's half-width viewport differs from the full one
    // of A and B, so it starts a second stack.
    c.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.5f, 1.0f});
    std::vector<CameraStack> stacks;
    BuildCameraStacks(GetRenderManager().GetOnscreenCameras(), stacks);
    ASSERT_EQ(2u, stacks.size());
    EXPECT_EQ((std::vector<int32_t>{a.GetInstanceID(), b.GetInstanceID()}), stacks[0].cameras);
    EXPECT_EQ((std::vector<int32_t>{c.GetInstanceID()}), stacks[1].cameras);
}
