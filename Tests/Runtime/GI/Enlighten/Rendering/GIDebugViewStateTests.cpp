/*
 * Steps a debug view through a list of three renderers against a recording device and checks which
 * renderer, system and texture it settles on. SetUp builds the mapping and a table of service
 * callbacks, and the tests pass that table to Step and Draw. The callbacks capture nothing, so
 * they reach the running test through the static s_Test and read its clock and counter or note the
 * textures made and the draws asked for. Tests steer the state by changing those members between
 * calls and then compare the records.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/GIDebugViewState.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

namespace
{
// Copies the 16 bytes of the two 64-bit halves as they lie in memory, so a GUID stored in the
// mapping compares equal to Hash128(first, 0) when it is read back.
Hash128Value ToHash128Value(uint64_t first)
{
    const Hash128 hash(first, 0);
    Hash128Value value;
    std::memcpy(value.bytes, hash.u64, 16);
    return value;
}

// Three renderers, each in a system of its own (GUIDs 1, 2, 3); objects stand in for renderers.
class GIDebugViewStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        // Textures apply their sampler settings through a device.
        SetGfxDevice(&m_Device);
        // Set before any service can run, since the lambdas below read the test through it.
        s_Test = this;
        // Renderer i refers to system i, whose two hashes are i + 1 and i + 11. The stepping test
        // expects the first of them as the system GUID, so renderer 2 gives Hash128(3, 0).
        for (uint32_t i = 0; i < 3; ++i)
        {
            m_Renderers.push_back(CreateGameObject("Renderer", nullptr).GetInstanceID());
            m_Mapping.m_Renderers.push_back({m_Renderers.back(), Vector4f(1, 1, 0, 0), int32_t(i), Hash128Value{}});
            m_Mapping.m_Systems.push_back({i, 1, 0, 0, 0, ToHash128Value(i + 1), ToHash128Value(i + 11)});
        }
        m_Services.mapping = [] { return static_cast<const EnlightenSceneMapping*>(&s_Test->m_Mapping); };
        m_Services.canDraw = [] { return true; };
        m_Services.timeSinceStartup = [] { return s_Test->m_Now; };
        // The counter before the last is held at 0 and the last one comes from the test, so
        // raising m_OutputCounter changes the hash of a type that follows it.
        m_Services.textureHash = [](const Hash128& guid, int32_t type) {
            return GetGIDebugTextureHash(guid, type, 0, s_Test->m_OutputCounter);
        };
        m_Services.createTexture = [](const Hash128&, int32_t) {
            ++s_Test->m_Created;
            Texture2D& texture = static_cast<Texture2D&>(*Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(),
                                                                  0, kMemTexture, kCreateObjectDefault));
            texture.ResetFields();
            return &texture;
        };
        // Instance IDs are kept instead of pointers, so a record can still be compared after its
        // texture or renderer has been deleted.
        m_Services.draw = [](Texture2D& texture, Object& renderer, int32_t type) {
            s_Test->m_Drawn.push_back({texture.GetInstanceID(), renderer.GetInstanceID(), type});
        };
    }
    void TearDown() override
    {
        // The state's texture goes first and its pointer is cleared, so nothing holds it when the
        // remaining objects are deleted. The device is unset after the objects are gone.
        if (m_State.texture != nullptr)
            DeleteObject(m_State.texture);
        m_State.texture = nullptr;
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        SetGfxDevice(nullptr);
        s_Test = nullptr;
    }

    struct Drawn
    {
        int32_t texture, renderer, type;
    };
    static GIDebugViewStateTest* s_Test;
    RecordingGfxDevice m_Device;
    std::vector<int32_t> m_Renderers;
    EnlightenSceneMapping m_Mapping;
    GIDebugViewServices m_Services;
    GIDebugViewState m_State;
    // The clock the state sees. Tests move it by hand, so no test has to wait.
    double m_Now = 0.0;
    int32_t m_OutputCounter = 0;
    int32_t m_Created = 0;
    std::vector<Drawn> m_Drawn;
};
GIDebugViewStateTest* GIDebugViewStateTest::s_Test = nullptr;

TEST_F(GIDebugViewStateTest, StepsWrapAroundTheRendererList)
{
    struct Row
    {
        int32_t from, step, to;
    };
    // With three renderers, 0 + 7 is 7, which wraps to 1, and 1 - 4 is -3, which wraps to 0. A
    // bare C++ remainder would give -1 for 0 - 1, so negative steps need bringing back into 0 to
    // 2.
    for (const Row& row : {Row{2, 1, 0}, Row{0, -1, 2}, Row{0, 7, 1}, Row{1, -4, 0}})
    {
        // Each row sets its own start, so it doesn't depend on where the row before it ended.
        m_State.index = row.from;
        m_State.Step(row.step, m_Services);
        EXPECT_EQ(row.to, m_State.index) << row.from << " + " << row.step;
        EXPECT_EQ(m_Renderers[size_t(row.to)], m_State.selectedRenderer);
        EXPECT_EQ(Hash128(uint64_t(row.to) + 1, 0), m_State.systemGuid);
    }
}

TEST_F(GIDebugViewStateTest, AnEmptyMappingLeavesTheSelection)
{
    // Neither value is what a step would produce: 42 stands for a selection that must survive.
    // With no renderers there is no count to wrap by, so Step has to leave before it takes a
    // remainder.
    m_State.index = 1;
    m_State.selectedRenderer = 42;
    m_Mapping.m_Renderers.clear();
    m_State.Step(1, m_Services);
    EXPECT_EQ(1, m_State.index);
    EXPECT_EQ(42, m_State.selectedRenderer);
}

TEST_F(GIDebugViewStateTest, AChunkedTerrainIsListedOnce)
{
    // Renderer 0 becomes a terrain of 2 x 1 chunks, systems 0 and 1.
    m_Mapping.m_Renderers[1].renderer = m_Renderers[0];
    // Two mapping entries now share one renderer ID, and the chunk record spans both. Three
    // entries therefore give a list of two, with renderer 2 moved up to place 1.
    m_Mapping.m_TerrainChunks.push_back({0, 2, 1});
    const std::vector<GIDebugRendererEntry> list = BuildGIDebugRendererList(m_Mapping);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(m_Renderers[0], list[0].renderer);
    EXPECT_EQ(m_Renderers[2], list[1].renderer);
}

TEST_F(GIDebugViewStateTest, TheTextureHashFollowsTheCounterOfItsType)
{
    const Hash128 guid(5, 6);
    // Type 1 follows the first counter and ignores the second, type 3 does the reverse, and type 0
    // ignores both. A counter that a type doesn't follow must not force its texture to be made
    // again.
    const Hash128 albedo = GetGIDebugTextureHash(guid, 1, 0, 0);
    const Hash128 irradiance = GetGIDebugTextureHash(guid, 3, 0, 0);
    EXPECT_NE(albedo, irradiance);
    EXPECT_NE(irradiance, GetGIDebugTextureHash(Hash128(5, 7), 3, 0, 0));
    EXPECT_EQ(albedo, GetGIDebugTextureHash(guid, 1, 0, 9));
    EXPECT_NE(albedo, GetGIDebugTextureHash(guid, 1, 1, 0));
    EXPECT_EQ(irradiance, GetGIDebugTextureHash(guid, 3, 9, 0));
    EXPECT_NE(irradiance, GetGIDebugTextureHash(guid, 3, 0, 1));
    EXPECT_EQ(GetGIDebugTextureHash(guid, 0, 0, 0), GetGIDebugTextureHash(guid, 0, 3, 4));
}

TEST_F(GIDebugViewStateTest, TheTextureIsMadeAgainOnlyWhenItsHashChanges)
{
    // The selection moves from index 0 to renderer 1. Both draws see the same hash, so they share
    // one texture but are recorded as two draws.
    m_State.Step(1, m_Services);
    m_State.Draw(m_Services);
    m_State.Draw(m_Services);
    EXPECT_EQ(1, m_Created);
    ASSERT_EQ(2u, m_Drawn.size());
    EXPECT_EQ(m_Renderers[1], m_Drawn[0].renderer);
    EXPECT_EQ(3, m_Drawn[0].type);
    // The ID is taken while the texture is alive, because the next draw deletes it and a kept
    // pointer could no longer be read.
    const int32_t first = m_State.texture->GetInstanceID();
    ++m_OutputCounter;
    m_State.Draw(m_Services);
    EXPECT_EQ(2, m_Created);
    EXPECT_EQ(nullptr, InstanceIDToObject(first));
}

TEST_F(GIDebugViewStateTest, ADeletedRendererStopsTheDrawingAndLeavesTheTexture)
{
    m_State.Step(1, m_Services);
    m_State.Draw(m_Services);
    Texture2D* held = m_State.texture;
    const Hash128 hash = m_State.textureHash;
    DeleteObject(InstanceIDToObject(m_Renderers[1]));
    // Raising the counter makes the held texture out of date. If Draw looked at the hash before
    // the renderer, it would replace the texture and the checks below would fail.
    ++m_OutputCounter;
    m_State.Draw(m_Services);
    EXPECT_EQ(held, m_State.texture);
    EXPECT_EQ(hash, m_State.textureHash);
    EXPECT_EQ(1u, m_Drawn.size());
}

TEST_F(GIDebugViewStateTest, CyclingStepsOncePerInterval)
{
    m_State.cycling = true;
    // A step is due at 0.5 and sets the next one 2 seconds later, at 2.5. At 2.0 the index
    // therefore stays.
    m_Now = 0.5;
    m_State.Draw(m_Services);
    EXPECT_EQ(1, m_State.index);
    EXPECT_DOUBLE_EQ(2.5, m_State.nextStepTime);
    m_Now = 2.0;
    m_State.Draw(m_Services);
    EXPECT_EQ(1, m_State.index);
    m_Now = 2.6;
    // At 2.6 the step is overdue, but the pause holds it back. Once the pause ends, the next draw
    // takes it, from 1 to 2.
    m_State.cyclingPaused = true;
    m_State.Draw(m_Services);
    EXPECT_EQ(1, m_State.index);
    m_State.cyclingPaused = false;
    m_State.Draw(m_Services);
    EXPECT_EQ(2, m_State.index);
}

TEST_F(GIDebugViewStateTest, NothingIsDrawnWhileScenesAreNotRunning)
{
    m_State.Step(1, m_Services);
    // Replaced after the step, so a renderer is selected and the refusal to draw is what keeps the
    // texture from being made.
    m_Services.canDraw = [] { return false; };
    m_State.Draw(m_Services);
    EXPECT_EQ(0, m_Created);
}
} // namespace
