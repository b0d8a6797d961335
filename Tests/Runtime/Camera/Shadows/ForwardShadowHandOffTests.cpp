#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
struct HandOffLog
{
    int32_t renders = 0;
    int32_t lightIndex = -1;
    MinMaxAABB receivers;
    std::vector<bool> receivedWithScreenKeyword;
    int32_t releases = 0;
    bool answerRecord = true;
};
HandOffLog s_Log;
int32_t s_Record = 0;

void* StubRender(CameraLoopContext&, int32_t lightIndex, const MinMaxAABB& receivers, ShaderPassContext&)
{
    ++s_Log.renders;
    s_Log.lightIndex = lightIndex;
    s_Log.receivers = receivers;
    return s_Log.answerRecord ? &s_Record : nullptr;
}

bool StubReceive(void* record, DeviceBuiltinValues&, ShaderPassContext& passContext)
{
    EXPECT_EQ(&s_Record, record);
    passContext.keywords.Enable(kKeywordShadowsScreen);
    s_Log.receivedWithScreenKeyword.push_back(true);
    return true;
}

void StubClear(ShaderPassContext& passContext)
{
    passContext.keywords.Disable(kKeywordShadowsScreen);
}

void StubRelease(void* record)
{
    EXPECT_EQ(&s_Record, record);
    ++s_Log.releases;
}

// A forward loop over two opaque nodes lit by one shadowed directional light; only the first node
// receives shadows.
class ForwardShadowHandOffTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        s_Log = HandOffLog();
        ForwardShadowHooks hooks;
        hooks.renderLightShadows = &StubRender;
        hooks.setupShadowReceiving = &StubReceive;
        hooks.clearShadowKeywords = &StubClear;
        hooks.releaseShadows = &StubRelease;
        SetForwardShadowHooks(hooks);

        m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
        SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
        state->m_Type = kLightDirectional;
        state->m_Shadows.m_Type = 2;
        state->m_FinalColor = ColorRGBAf(1, 1, 1, 1);
        VisibleLightData record;
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        record.light = state;
        record.bakingOutput = LightBakingOutput();
        record.lightType = kLightDirectional;
        record.cullingMask = ~0u;
        record.fade = 1.0f;
        m_Snapshot->visibleLights.Append(record);
        m_Snapshot->visibleLights.directionalCount = 1;
        state->Release();

        Shader& shader = MakeLightModeShader("Lit", {"FORWARDBASE"});
        SharedMaterialData* material = MakeMaterial(shader);
        m_Receiver = AddNode(Vector3f(0, 0, 4), {{material, -1}});
        m_Other = AddNode(Vector3f(3, 0, 8), {{material, -1}});
        m_Queue.GetNodes()[m_Receiver].rendererFlags = RenderNode::kReceiveShadows;
        // Both nodes list the light.
        m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
        m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
        m_Snapshot->nodeLights.offsets.push_back(0);
        m_Snapshot->nodeLights.offsets.push_back(1);
        m_Snapshot->nodeLights.offsets.push_back(2);
    }
    void TearDown() override
    {
        SetForwardShadowHooks(ForwardShadowHooks{});
        RenderLoopTest::TearDown();
    }

    void Draw()
    {
        CameraLoopContext& context = MakeContext(0);
        context.cullingOutput = m_Snapshot;
        BuildDrawLists(context, nullptr, 0);
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    }

    RendererSceneSnapshot* m_Snapshot = nullptr;
    uint32_t m_Receiver = 0;
    uint32_t m_Other = 0;
};

TEST_F(ForwardShadowHandOffTest, TheMainShadowLightIsRenderedForItsReceiversAndReleasedAfterTheDraws)
{
    Draw();
    EXPECT_EQ(1, s_Log.renders);
    EXPECT_EQ(0, s_Log.lightIndex);
    // Only the receiving node grows the receiver bounds.
    EXPECT_FLOAT_EQ(3.5f, s_Log.receivers.minimum.z);
    EXPECT_FLOAT_EQ(4.5f, s_Log.receivers.maximum.z);
    EXPECT_FLOAT_EQ(0.5f, s_Log.receivers.maximum.x);
    EXPECT_EQ(1u, s_Log.receivedWithScreenKeyword.size());
    EXPECT_EQ(1, s_Log.releases);
    EXPECT_EQ(2u, RecordedDraws().size());
    EXPECT_FALSE(GetDefaultPassContext().keywords.IsEnabled(kKeywordShadowsScreen));
}

TEST_F(ForwardShadowHandOffTest, WithoutAShadowRecordTheLightDrawsUnshadowed)
{
    s_Log.answerRecord = false;
    Draw();
    EXPECT_EQ(1, s_Log.renders);
    EXPECT_TRUE(s_Log.receivedWithScreenKeyword.empty());
    EXPECT_EQ(0, s_Log.releases);
    EXPECT_EQ(2u, RecordedDraws().size());
}

TEST_F(ForwardShadowHandOffTest, NoShadowCastingLightMeansNoHandOff)
{
    m_Snapshot->visibleLights.records[0].light->m_Shadows.m_Type = 0;
    Draw();
    EXPECT_EQ(0, s_Log.renders);
    EXPECT_EQ(2u, RecordedDraws().size());
}
} // namespace
