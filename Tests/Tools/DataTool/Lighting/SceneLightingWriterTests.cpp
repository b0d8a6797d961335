/*
 * Checks the tool's scene lighting: a five-probe set is searched with the runtime's tetrahedron
 * walk, and the lighting objects are added to a serialized file. The fixture brings up types,
 * engine messages and class initialisation for each test and takes them down in the opposite
 * order.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tools/DataTool/Lighting/SceneLightingWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
class SceneLightingWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        // Types come first, since the message handler is rooted at the Object record, and class
        // initialisation runs last, once the handler is ready.
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }
};
} // namespace

TEST_F(SceneLightingWriterTest, FiveProbeSetWalksIntoBothCells)
{
    SceneLightingWriter lighting;
    lighting.MakeFiveProbeSet();
    const LightProbes& probes = lighting.GetLightProbes();
    ASSERT_EQ(5u, probes.GetProbeCount());
    struct Case
    {
        Vector3f point;
        int32_t cell;
    };
    for (const Case& c : {Case{Vector3f(0.1f, 0.2f, 0.3f), 0}, Case{Vector3f(0.6f, 0.6f, 0.6f), 1}})
    {
        // The hint is both input and output. It starts at the other cell, 1 for cell 0 and 0 for
        // cell 1, so the search has to walk across to succeed.
        int32_t hint = 1 - c.cell;
        float w[4];
        ASSERT_TRUE(FindLightProbeTetrahedron(probes.m_Data, c.point, hint, w));
        EXPECT_EQ(c.cell, hint);
        EXPECT_NEAR(1.0f, w[0] + w[1] + w[2] + w[3], 1e-5f);
        // A point inside a cell has no negative weight; the small tolerance allows for rounding.
        for (float weight : w)
            EXPECT_GE(weight, -1e-6f);
    }
}

TEST_F(SceneLightingWriterTest, FillsTheSceneObjectsAndNamesTheProbes)
{
    SceneLightingWriter lighting;
    lighting.MakeFiveProbeSet();
    SerializedFileWriter writer;
    std::string error;
    ASSERT_TRUE(lighting.Fill(writer, 2, 3, 4, &error)) << error;
    EXPECT_EQ(lighting.GetLightProbes().GetInstanceID(), lighting.GetLightmapSettings().GetLightProbesID());
    GraphicsSettings* settings = MakeGraphicsSettings();
    ASSERT_NE(nullptr, settings);
    EXPECT_TRUE(writer.AddLiveObject(7, *settings, &error)) << error;
    // The settings object belongs to this test and not to the lighting writer, so it is deleted
    // here.
    DeleteObject(settings);
}
