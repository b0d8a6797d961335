/*
 * Checks who destroys intermediate renderers: the scene's clear destroys those the registry
 * accepted, and Add itself destroys one it refuses. Both tests hand over a CountedRenderer and
 * never delete it, so the destructor count shows the transfer of ownership.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
int s_Destroyed = 0;

class CountedRenderer : public IntermediateRenderer
{
public:
    ~CountedRenderer() override { ++s_Destroyed; }
};
} // namespace

TEST_F(CameraRenderingTest, FrameEndClearDestroysTheScenesImmediateRenderers)
{
    // Leftovers in the shared registry go before the counter is reset, so the 3 counted later are
    // this test's own.
    ClearSceneIntermediateRenderers();
    IntermediateRenderers& list = GetRendererRegistry().GetIntermediateRenderers();
    s_Destroyed = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(list.Add(new CountedRenderer(), SceneHandle()));
    ClearSceneIntermediateRenderers();
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(3, s_Destroyed);
}

TEST_F(CameraRenderingTest, DrawMeshFromPreRenderIsRefusedAndTheRendererFreed)
{
    Camera& camera = NewCamera("Cam");
    GetRendererRegistry();
    CountingPerformRender perform;
    s_Destroyed = 0;
    // Starts as true, so the later check fails if the callback never ran.
    bool added = true;
    s_OnPreRender = [&](Camera&) {
        added = GetRendererRegistry().GetIntermediateRenderers().Add(new CountedRenderer(), SceneHandle());
    };
    CullResults results;
    MarkCulled(results);
    camera.Render(results, context, 0, &perform);
    EXPECT_FALSE(added);
    EXPECT_EQ(1, s_Destroyed);
    EXPECT_EQ(1u, CountMessage("Unable to add Renderer to the Scene after Culling.\nPossible cause: A Camera "
                               "callback, such as OnPreRender, called Graphics.DrawMesh.\nSolution: If this is the "
                               "cause, move the callback to earlier in the frame, to in OnPreCull, for example."));
    // The lock that made Add refuse must be gone once the render is over.
    EXPECT_FALSE(GetRendererRegistry().IsLocked());
}
