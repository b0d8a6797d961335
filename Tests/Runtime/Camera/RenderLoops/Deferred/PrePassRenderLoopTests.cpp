/*
 * Runs the pre-pass render loop on hand-made draw entries and checks what it drew, cleared, bound
 * and announced. The fixture installs a camera-event hook that appends to a file-wide list; Add
 * makes a queue node with a matching list entry, and Run hands a copy of those entries to the
 * loop. One test follows a whole frame for an LDR and an HDR camera, the other calls the entry
 * comparison directly. The event list, the recorded draws and the device's clear colors keep
 * growing across runs, so the first test empties them before each case.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLoopTestSupport.h"

namespace
{
// File-wide because the hook is a plain function pointer and can't carry the fixture.
std::vector<int32_t> s_Events;
void RecordEvent(Camera&, int32_t event, RenderNodeQueue*)
{
    s_Events.push_back(event);
}

uint32_t GlobalTextureID(const char* name)
{
    const ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    const int offset = globals.FindTexture(FastPropertyName(name));
    // A negative offset means that the global sheet has no such texture; 0 then stands for nothing
    // bound.
    return offset < 0 ? 0 : globals.GetTextureEntry(offset).textureID;
}

class PrePassLoopTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        RenderLoopHooks hooks = {};
        hooks.runCameraEvent = &RecordEvent;
        SetRenderLoopHooks(hooks);
        s_Events.clear();
        m_PrePassShader = &MakeLightModeShader("Test/PrePass", {"PREPASSBASE", "PREPASSFINAL"});
        m_ForwardShader = &MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    }
    void TearDown() override
    {
        // Hooks are global, so an empty set goes in here; otherwise RecordEvent would still be
        // called by loops in later tests.
        SetRenderLoopHooks(RenderLoopHooks{});
        DeferredLoopTest::TearDown();
    }

    // Puts a node at depth z and a list entry that refers to it by index. Depth and distance key
    // have opposite signs: z = 5 gives 5 and -5. The returned index is the one that recorded draws
    // and leftovers carry.
    uint32_t Add(Shader& shader, float z)
    {
        const uint32_t node = AddNode(Vector3f(0, 0, z), {{MakeMaterial(shader), -1}});
        DrawListEntry entry = {};
        entry.shader = &shader;
        entry.nodeIndex = node;
        entry.subShaderIndex = kNoReplacementSubShader;
        entry.renderQueue = 2000;
        entry.depth = z;
        entry.distanceKey = -z;
        m_List.push_back(entry);
        return node;
    }

    // Copies m_List into the context, so the fixture's entries stay as Add left them and a second
    // case can start from the same input.
    void Run(Camera& camera, DrawList& leftovers, RenderTexture*& depth)
    {
        CameraLoopContext& context = MakeCameraContext(camera);
        context.nodeQueue = &m_Queue;
        context.opaqueList.assign(m_List.begin(), m_List.end());
        RenderTexture* depthNormals = nullptr;
        // Starts as true so that the check after the call proves the loop wrote false.
        bool flag = true;
        CullResults results;
        DoPrePassRenderLoop(context, context.opaqueList, leftovers, results, depth, depthNormals, flag);
        EXPECT_EQ(nullptr, depthNormals);
        EXPECT_FALSE(flag);
    }

    Shader* m_PrePassShader = nullptr;
    Shader* m_ForwardShader = nullptr;
    // Entries stand in the order of the Add calls, which lets a test address them by position.
    DrawList m_List{kMemTempJobAlloc};
};

TEST_F(PrePassLoopTest, BasePassThenLightBufferThenFinalPassWithForwardLeftovers)
{
    InstallBuiltinShader(kBuiltinShaderLegacyDeferred, "Hidden/Test-LegacyDeferred", {"ALWAYS", "ALWAYS"});
    const uint32_t near = Add(*m_PrePassShader, 5);
    // Lies between the two pre-pass objects in depth, so the loop has to take it out of the middle
    // of the list and still draw 5 before 7.
    const uint32_t forward = Add(*m_ForwardShader, 6);
    const uint32_t far = Add(*m_PrePassShader, 7);
    struct Case
    {
        bool hdr;
        float lightBufferClear;
    };
    // An LDR light buffer encodes "no light" as white, an HDR one adds light onto black.
    for (const Case c : {Case{false, 1.0f}, Case{true, 0.0f}})
    {
        s_Events.clear();
        RecordedDraws().clear();
        m_Device.clearColors.clear();
        // The lookups below search this same stack by kind, so a texture left from the LDR case
        // could pass for the HDR one.
        m_Stack.ReleaseTemporaries();
        Camera& camera = NewCamera(2, c.hdr);
        DrawList leftovers(kMemTempAlloc);
        RenderTexture* depth = nullptr;
        Run(camera, leftovers, depth);

        // Stops the test on a wrong count, because reading the first element of an empty list is
        // undefined.
        ASSERT_EQ(1u, leftovers.size());
        EXPECT_EQ(forward, leftovers[0].nodeIndex);
        std::vector<uint32_t> drawn;
        for (const RecordedNodeDraw& draw : RecordedDraws())
            drawn.push_back(draw.nodeIndex);
        // Near to far in both passes: the base pass, then the final pass.
        EXPECT_EQ((std::vector<uint32_t>{near, far, near, far}), drawn) << c.hdr;
        Object* normals = m_Stack.FindBuiltinTemporary(kPrePassNormalsSpecTemporary);
        ASSERT_NE(nullptr, normals);
        // One texture serves both purposes: the depth handed back is the normals texture itself.
        EXPECT_EQ(normals, depth);
        EXPECT_STREQ("Deferred NormalsSpec", static_cast<RenderTexture*>(normals)->GetName());
        // No light drew, so the 16 x 16 stand-in is the light buffer.
        Object* lightBuffer = m_Stack.FindBuiltinTemporary(kPrePassLightBufferTemporary);
        ASSERT_NE(nullptr, lightBuffer);
        RenderTexture& fake = *static_cast<RenderTexture*>(lightBuffer);
        EXPECT_STREQ("Fake Light Buffer", fake.GetName());
        EXPECT_EQ(16, fake.GetDesc().width);
        EXPECT_EQ(fake.GetTextureID(), GlobalTextureID("_LightBuffer"));
        EXPECT_EQ(static_cast<RenderTexture*>(normals)->GetTextureID(), GlobalTextureID("_CameraNormalsTexture"));
        // The second clear is taken to be the light buffer's. In the LDR case the red values must
        // be 0 then 1, so swapped clears fail there; in the HDR case both are 0.
        ASSERT_EQ(2u, m_Device.clearColors.size());
        EXPECT_EQ(0.0f, m_Device.clearColors[0].r);
        EXPECT_EQ(c.lightBufferClear, m_Device.clearColors[1].r) << c.hdr;
        // Compares the whole sequence, so a missing, repeated or misplaced event fails.
        EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 7, 8, 9}), s_Events);
    }
}

// Asks the comparison both ways round, since a strict ordering may say "less" for at most one of
// them. With canvas orders 1 and 4 the second entry goes first; with static batching on both nodes
// neither is less, which makes them equivalent.
TEST_F(PrePassLoopTest, EqualEntriesPutTheLargerCanvasOrderFirstUnlessStaticBatched)
{
    const uint32_t a = Add(*m_PrePassShader, 5);
    const uint32_t b = Add(*m_PrePassShader, 5);
    // The canvas order is a tie-breaker, so the keys compared before it have to be equal.
    m_List[1].materialSortKey = m_List[0].materialSortKey;
    m_Queue.GetNodes()[a].canvasBatchOrder = 1;
    m_Queue.GetNodes()[b].canvasBatchOrder = 4;
    EXPECT_TRUE(PrePassEntryLess(m_Queue, false, m_List[1], m_List[0]));
    EXPECT_FALSE(PrePassEntryLess(m_Queue, false, m_List[0], m_List[1]));
    m_Queue.GetNodes()[a].staticBatchSubMeshCount = 1;
    m_Queue.GetNodes()[b].staticBatchSubMeshCount = 1;
    EXPECT_FALSE(PrePassEntryLess(m_Queue, false, m_List[1], m_List[0]));
    EXPECT_FALSE(PrePassEntryLess(m_Queue, false, m_List[0], m_List[1]));
}
} // namespace
