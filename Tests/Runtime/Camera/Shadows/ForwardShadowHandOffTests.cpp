/*
 * Runs the forward render loop with its shadow hooks replaced by stubs and checks when a light's
 * shadow map is prepared, rendered, received and released. A fixture builds a scene snapshot by
 * hand: lights, then per-node light lists that refer to those lights by index. The stubs are plain
 * functions, so they write to file-level logs, which each derived fixture resets in SetUp before a
 * loop runs. The first group of tests covers a single main light; the second adds a point light
 * and nodes beyond the shadow distance, and replays the order of draw and receive events.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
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
// What the single-light stubs saw during one Draw. It is replaced as a whole in SetUp, so the
// counts start from zero in each test.
struct HandOffLog
{
    int32_t prepares = 0;
    int32_t renders = 0;
    // Starts at -1, which is no valid index, so a prepare call that never came cannot pass for
    // light 0.
    int32_t lightIndex = -1;
    MinMaxAABB receivers;
    std::vector<bool> receivedWithScreenKeyword;
    int32_t releases = 0;
    // Input rather than result: a test sets it to false before Draw to make StubPrepare answer
    // null, as if the light had no shadow map.
    bool answerRecord = true;
};
HandOffLog s_Log;
// Only its address counts. The stubs compare the pointer they get with this one to prove that the
// loop passes the prepared record through unchanged.
int32_t s_Record = 0;

void* StubPrepare(CameraLoopContext&, int32_t lightIndex, const MinMaxAABB& receivers)
{
    ++s_Log.prepares;
    s_Log.lightIndex = lightIndex;
    s_Log.receivers = receivers;
    return s_Log.answerRecord ? &s_Record : nullptr;
}

void StubRender(CameraLoopContext&, void* record, ShaderPassContext&)
{
    EXPECT_EQ(&s_Record, record);
    ++s_Log.renders;
}

bool ShadowsOn()
{
    return true;
}

// Turns on the screen-shadow keyword as a visible side effect. A test can then see whether the
// loop called the clear hook afterwards, since StubClear is the stub that turns it off again.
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

// Forward loops over the fixture's nodes with the shadow hand-off stubbed and the snapshot's lights
// made by the tests.
class ForwardShadowTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    }
    void TearDown() override
    {
        // Default hooks go back in before the base fixture is torn down, so that loops run by
        // later tests do not call these stubs and write to their logs.
        SetForwardShadowHooks(ForwardShadowHooks{});
        RenderLoopTest::TearDown();
    }

    // Takes the five hooks that differ between fixtures. The shadowsActive hook is the same for
    // both and reports true, so whether a hand-off happens depends on the lights, the nodes and
    // the prepare stub's answer.
    static void InstallHooks(void* (*prepare)(CameraLoopContext&, int32_t, const MinMaxAABB&),
                             void (*render)(CameraLoopContext&, void*, ShaderPassContext&),
                             bool (*receive)(void*, DeviceBuiltinValues&, ShaderPassContext&),
                             void (*clear)(ShaderPassContext&), void (*release)(void*))
    {
        ForwardShadowHooks hooks;
        hooks.shadowsActive = &ShadowsOn;
        hooks.prepareLightShadowMap = prepare;
        hooks.renderLightShadowMap = render;
        hooks.setupShadowReceiving = receive;
        hooks.clearShadowKeywords = clear;
        hooks.releaseShadows = release;
        SetForwardShadowHooks(hooks);
    }

    // A visible light of the snapshot whose shadows reach the view.
    void AddLight(int32_t type, int32_t shadowType, const Vector3f& position, int32_t renderMode)
    {
        // This function's own reference is dropped by the Release at the end, after the record has
        // been appended. Tests still reach the state through the snapshot's records later, so the
        // release must not come before the append.
        SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
        state->m_Type = type;
        state->m_Shadows.m_Type = shadowType;
        state->m_Range = 50.0f;
        state->m_LocalToWorld.SetTranslate(position);
        state->m_FinalColor = ColorRGBAf(1, 1, 1, 1);
        VisibleLightData record;
        // Zeroes the record before any field is set, so fields not named below have a known value.
        // The baking output is then assigned from its own default constructor, because all-zero
        // bytes need not equal that default. Clearing later would wipe the assignments.
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        record.light = state;
        record.bakingOutput = LightBakingOutput();
        record.lightType = type;
        // All mask bits are set, so no node's layer can exclude the light.
        record.cullingMask = ~0u;
        record.fade = 1.0f;
        record.renderMode = renderMode;
        record.shadowsVisible = true;
        record.position = position;
        record.range = state->m_Range;
        m_Snapshot->lights.Append(record);
        state->Release();
    }

    RendererSceneSnapshot* m_Snapshot = nullptr;
};

// A forward loop over two opaque nodes lit by one shadowed directional light; only the first node
// receives shadows.
class ForwardShadowHandOffTest : public ForwardShadowTest
{
protected:
    void SetUp() override
    {
        ForwardShadowTest::SetUp();
        // The log is reset before the stubs go in, and the light is added before the node lists
        // below refer to it as index 0.
        s_Log = HandOffLog();
        InstallHooks(&StubPrepare, &StubRender, &StubReceive, &StubClear, &StubRelease);
        AddLight(kLightDirectional, 2, Vector3f(0, 0, 0), 0);
        m_Snapshot->lights.directionalCount = 1;

        Shader& shader = MakeLightModeShader("Lit", {"FORWARDBASE"});
        SharedMaterialData* material = MakeMaterial(shader);
        m_Receiver = AddNode(Vector3f(0, 0, 4), {{material, -1}});
        m_Other = AddNode(Vector3f(3, 0, 8), {{material, -1}});
        // Only the first node gets the flag, which lets the tests tell bounds and receive calls
        // for one node from those for both.
        m_Queue.GetNodes()[m_Receiver].rendererFlags = RenderNode::kReceiveShadows;
        // Both nodes list the light.
        m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
        // The offsets hold one more value than there are nodes: node n owns the entries from
        // offsets[n] up to, but not including, offsets[n + 1]. With 0, 1, 2 the first node owns
        // entry 0 and the second owns entry 1, and both entries name light 0.
        m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
        m_Snapshot->nodeLights.offsets.push_back(0);
        m_Snapshot->nodeLights.offsets.push_back(1);
        m_Snapshot->nodeLights.offsets.push_back(2);
    }

    void Draw()
    {
        CameraLoopContext& context = MakeContext(0);
        // The snapshot must be attached before the lists are built and the loop runs, since the
        // loop finds its lights through the context.
        context.cullingOutput = m_Snapshot;
        BuildDrawLists(context, nullptr, 0);
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);
    }

    uint32_t m_Receiver = 0;
    uint32_t m_Other = 0;
};

TEST_F(ForwardShadowHandOffTest, TheMainShadowLightIsRenderedForItsReceiversAndReleasedAfterTheDraws)
{
    Draw();
    EXPECT_EQ(1, s_Log.prepares);
    EXPECT_EQ(1, s_Log.renders);
    EXPECT_EQ(0, s_Log.lightIndex);
    // Only the receiving node grows the receiver bounds.
    EXPECT_FLOAT_EQ(3.5f, s_Log.receivers.minimum.z);
    // The receiver sits at z = 4 with a half extent of 0.5, giving 3.5 to 4.5. Had the other node
    // at (3, 0, 8) been included, the maximum would be 8.5 in z and 3.5 in x.
    EXPECT_FLOAT_EQ(4.5f, s_Log.receivers.maximum.z);
    EXPECT_FLOAT_EQ(0.5f, s_Log.receivers.maximum.x);
    // Two nodes are drawn but one receives, so the receive hook runs once.
    EXPECT_EQ(1u, s_Log.receivedWithScreenKeyword.size());
    EXPECT_EQ(1, s_Log.releases);
    EXPECT_EQ(2u, RecordedDraws().size());
    // StubReceive switched this keyword on during the loop; finding it off shows that it does not
    // leak into whatever draws next.
    EXPECT_FALSE(GetDefaultPassContext().keywords.IsEnabled(kKeywordShadowsScreen));
}

TEST_F(ForwardShadowHandOffTest, WithoutAShadowRecordTheLightDrawsUnshadowed)
{
    // Set after SetUp has reset the log and before Draw, because StubPrepare reads it during the
    // loop.
    s_Log.answerRecord = false;
    Draw();
    EXPECT_EQ(1, s_Log.prepares);
    EXPECT_EQ(0, s_Log.renders);
    EXPECT_TRUE(s_Log.receivedWithScreenKeyword.empty());
    // A null record must not reach the release hook: nothing was prepared, so there is nothing to
    // give back. Both nodes are still drawn.
    EXPECT_EQ(0, s_Log.releases);
    EXPECT_EQ(2u, RecordedDraws().size());
}

TEST_F(ForwardShadowHandOffTest, NoShadowCastingLightMeansNoHandOff)
{
    // Changes the shared light state in place, through the pointer the snapshot's record holds, so
    // the light stays visible and listed by both nodes but casts no shadow. The prepare hook is
    // then not even asked.
    m_Snapshot->lights.records[0].light->m_Shadows.m_Type = 0;
    Draw();
    EXPECT_EQ(0, s_Log.prepares);
    EXPECT_EQ(2u, RecordedDraws().size());
}

// Shadow hand-off stubs that keep one record per light and log, in order, what the draws received.
struct AdditionalLog
{
    // Light indices in the order their maps were rendered.
    std::vector<int32_t> rendered;
    // Indexed by light, so the fixture must not add more than two lights.
    MinMaxAABB receivers[2];
    // One sequence shared by the receive, clear and draw stubs. Their relative order is what the
    // tests read, so separate lists would not do.
    std::vector<std::string> events;
    int32_t releases = 0;
};
AdditionalLog s_Additional;
// One address per light. The stubs recover the light index from the pointer's position in this
// array and do not read the stored values.
int32_t s_Records[2] = {0, 1};

void* RecordPerLight(CameraLoopContext&, int32_t lightIndex, const MinMaxAABB& receivers)
{
    s_Additional.receivers[lightIndex] = receivers;
    return &s_Records[lightIndex];
}

void RenderPerLight(CameraLoopContext&, void* record, ShaderPassContext&)
{
    // Pointer difference gives the index: &s_Records[1] - s_Records is 1. This holds only for
    // pointers that RecordPerLight handed out.
    s_Additional.rendered.push_back(static_cast<int32_t>(static_cast<int32_t*>(record) - s_Records));
}

bool LogReceive(void* record, DeviceBuiltinValues&, ShaderPassContext&)
{
    s_Additional.events.push_back(record == &s_Records[0] ? "main" : "additional");
    return true;
}

void LogClear(ShaderPassContext&)
{
    s_Additional.events.push_back("clear");
}

void CountRelease(void*)
{
    ++s_Additional.releases;
}

void LogDraw(const RenderNodeQueue&, uint32_t nodeIndex, int32_t, void*)
{
    s_Additional.events.push_back("draw " + std::to_string(nodeIndex));
}

// Writes one event per subset, in the same form as LogDraw, so the expected sequence does not
// depend on which nodes the loop draws as a batch.
void LogBatch(const RenderNodeQueue&, const RenderNodeSubset* subsets, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        s_Additional.events.push_back("draw " + std::to_string(subsets[i].nodeIndex));
}

// A shadowed main directional light and a shadowed important point light over three receivers: two
// within the default shadow distance (15) and one at 40, beyond it.
class ForwardAdditionalShadowsTest : public ForwardShadowTest
{
protected:
    void SetUp() override
    {
        ForwardShadowTest::SetUp();
        s_Additional = AdditionalLog();
        InstallHooks(&RecordPerLight, &RenderPerLight, &LogReceive, &LogClear, &CountRelease);
        // The order of the calls fixes the indices: the directional light becomes 0, the point
        // light 1. The node entries and s_Records rely on this.
        AddLight(kLightDirectional, 1, Vector3f(0, 10, 0), 0);
        // Render mode 1 (important): a pixel light whatever the quality level's budget.
        AddLight(kLightPoint, 1, Vector3f(0, 2, 5), 1);
        m_Snapshot->lights.directionalCount = 1;
        m_Snapshot->lights.pointCount = 1;

        Shader& shader = MakeLightModeShader("Lit", {"FORWARDBASE", "FORWARDADD"});
        SharedMaterialData* material = MakeMaterial(shader);
        m_NearA = AddNode(Vector3f(0, 0, 4), {{material, -1}});
        // Added between the two near nodes, so the order of creation differs from the order by
        // depth (4, 6, 40) that the tests expect.
        m_Far = AddNode(Vector3f(0, 0, 40), {{material, -1}});
        m_NearB = AddNode(Vector3f(1, 0, 6), {{material, -1}});
        for (uint32_t node = 0; node < m_Queue.GetNodeCount(); ++node)
        {
            RenderNode& record = m_Queue.GetNodes()[node];
            record.rendererFlags = RenderNode::kReceiveShadows;
            record.drawNode = &LogDraw;
            record.drawBatch = &LogBatch;
            // Each node lists both lights, so its entries start at twice its index. Three nodes
            // give offsets 0, 2 and 4, and the closing value after the loop is 6, the total number
            // of entries.
            m_Snapshot->nodeLights.offsets.push_back(2 * node);
            m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
            m_Snapshot->nodeLights.entries.push_back(PerNodeLightEntry{1, 1.0f});
        }
        m_Snapshot->nodeLights.offsets.push_back(2 * m_Queue.GetNodeCount());
    }
    // A perspective-sorted context, so entries carry their view depth.
    CameraLoopContext& Context()
    {
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.cullingOutput = m_Snapshot;
        BuildDrawLists(context, nullptr, 0);
        return context;
    }

    uint32_t m_NearA = 0;
    uint32_t m_Far = 0;
    uint32_t m_NearB = 0;
};

TEST_F(ForwardAdditionalShadowsTest, EachPassReceivesItsLightsRecordOnlyWithinTheShadowDistance)
{
    CameraLoopContext& context = Context();
    DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);

    EXPECT_EQ((std::vector<int32_t>{0, 1}), s_Additional.rendered);
    for (const MinMaxAABB& receivers : s_Additional.receivers)
    {
        // The near receivers only.
        EXPECT_FLOAT_EQ(3.5f, receivers.minimum.z);
        // The near nodes at z = 4 and z = 6 span 3.5 to 6.5; the one at 40 would have pushed the
        // maximum to 40.5.
        EXPECT_FLOAT_EQ(6.5f, receivers.maximum.z);
    }
    EXPECT_EQ(2, s_Additional.releases);

    // What each draw received last: the base passes the main light's record, the additive passes the
    // point light's, and the far receiver no shadows in either.
    std::vector<std::string> received;
    // Replays the log: a receive or clear event becomes the current state, and a draw event is
    // paired with the state at that moment. For example "main", "draw 0", "clear", "draw 1" gives
    // "0 main" and "1 clear". A state set once thus counts for all draws until the next change.
    std::string last = "none";
    for (const std::string& event : s_Additional.events)
    {
        if (event.compare(0, 5, "draw ") == 0)
            received.push_back(event.substr(5) + " " + last);
        else
            last = event;
    }
    const std::string a = std::to_string(m_NearA), b = std::to_string(m_NearB), far = std::to_string(m_Far);
    // The base pass comes first for all three nodes, then the additive pass, each ordered from
    // near to far.
    EXPECT_EQ((std::vector<std::string>{a + " main", b + " main", far + " clear", a + " additional", b + " additional",
                                        far + " clear"}),
              received);
}

TEST_F(ForwardAdditionalShadowsTest, TheShadowBitOfTheStateKeyEndsTheBatchWhereItChanges)
{
    CameraLoopContext& context = Context();
    // Runs the loop's stages by hand instead of calling DoForwardShaderRenderLoop, so the items
    // can be inspected. Shadows are rendered before the keys are built, and the records are
    // released explicitly at the end.
    ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
    RenderForwardLoopShadows(*loop, GetDefaultPassContext());
    // Three nodes with one base and one additive pass each.
    ASSERT_EQ(6u, loop->items.size());
    for (size_t i = 0; i < loop->items.size(); ++i)
    {
        const ForwardPassItem& item = loop->items[i];
        const DrawStateKey key = MakeForwardStateKey(*loop, item);
        const bool far = loop->entries[item.entryIndex].nodeIndex == m_Far;
        EXPECT_EQ(!far, (key.flags & DrawStateKey::kReceivesShadows) != 0) << i;
        // The first item of a pass has no predecessor in the same pass, so a difference there
        // could come from the pass and not from the shadow bit.
        if (i == 0 || loop->items[i - 1].pass != item.pass)
            continue;
        const DrawStateKey previous = MakeForwardStateKey(*loop, loop->items[i - 1]);
        const bool changed = ((key.flags ^ previous.flags) & DrawStateKey::kReceivesShadows) != 0;
        // Within a pass the order is near, near, far. The second item therefore compares as the
        // same and may join the batch, while the third differs only in the shadow bit and reports
        // that as the reason.
        EXPECT_EQ(changed ? kDrawStateShadows : kDrawStateSame, CompareDrawStateKey(key, previous)) << i;
    }
    ForwardShaderRenderLoop::ReleaseShadows(*loop);
}
} // namespace
