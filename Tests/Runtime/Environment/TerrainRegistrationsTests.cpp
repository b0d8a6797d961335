/*
 * Runs the static start-up list and then checks what the terrain and tree wind registrations left
 * behind: memory pools, the wind step in the player loop, the splat-material set and the shader
 * property names. Everything is reached through global getters, so start-up has to come before the
 * first of them.
 */
#include <gtest/gtest.h>
#include "Runtime/Environment/SplatMaterialSet.h"
#include "Runtime/Environment/TerrainRegistrations.h"
#include "Runtime/Environment/TreeWindSystem.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
TEST(TerrainRegistrationsTest, StartUpMakesThePoolsNamesAndTheWindStep)
{
    RunStaticInitializers();
    // The element sizes are pinned as numbers, so a change in what the pools hand out shows up
    // here.
    EXPECT_EQ(296u, TerrainRegistrations::GetQuadTreeNodeRendererPool()->GetElementSize());
    EXPECT_EQ(352u, TerrainRegistrations::GetQuadTreeBatchedNodeRendererPool()->GetElementSize());
    EXPECT_EQ(1904u, GetSpeedTreeLocalWindPool()->GetElementSize());
    // The frame step advances the registered states to the frame's time (0 without a time manager).
    const PlayerLoopStepFunction step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_WindUpdate];
    ASSERT_NE(nullptr, step);
    SpeedTreeWind wind;
    // 5.0 is a marker: only a step that really reached this state can turn its last time into 0.
    wind.SetTime(5.0);
    GetTreeWindSystem()->AddWind(wind);
    step();
    // The state lives on the stack, so it is registered just around the one step and taken out
    // again before it goes away.
    GetTreeWindSystem()->RemoveWind(wind);
    EXPECT_EQ(0.0, wind.GetLastTime());
    EXPECT_NE(GetFullWindPropertySetHash(), GetReducedWindPropertySetHash());
    // The last slot exists, since it can be dereferenced, but no registration has filled its
    // pointer.
    EXPECT_EQ(nullptr, TerrainRegistrations::GetRecord(TerrainRegistrations::kRecordTableSize - 1)->pointer);

    const SplatMaterialSet& splat = *TerrainRegistrations::GetSplatMaterialSet();
    EXPECT_STREQ("_Control", splat.GetControlName().GetName());
    EXPECT_STREQ("_DstBlend", splat.GetDstBlendName().GetName());
    EXPECT_NE(splat.GetNormalMapKeyword(), splat.GetMaskMapKeyword());
    EXPECT_TRUE(splat.GetArray(SplatMaterialSet::kArrayCount - 1).empty());

    struct NameCase
    {
        TerrainRegistrations::NameGroup group;
        int index;
        const char* name;
    };
    const NameCase cases[] = {
        {TerrainRegistrations::kDetailGrassNames, 7, "_CameraUp"},
        {TerrainRegistrations::kTreeLightingNames, 1, "_TerrainTreeLightColors"},
        {TerrainRegistrations::kTreeBillboardNames, 4, "_TreeBillboardDistances"},
        {TerrainRegistrations::kTerrainPatchNames, 11, "_MainTex"},
        {TerrainRegistrations::kWindNames, 4, "_GlobalWindTime"},
        {TerrainRegistrations::kWindNames, 19, "_ST_WindFrondRipple"},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bound is asserted before GetName so that a shortened group ends the test instead of
        // reading past its names.
        ASSERT_LT(c.index, TerrainRegistrations::GetNameCount(c.group));
        EXPECT_STREQ(c.name, TerrainRegistrations::GetName(c.group, c.index).GetName());
    }
    // Two groups may list the same property, and both entries then compare equal.
    EXPECT_EQ(TerrainRegistrations::GetName(TerrainRegistrations::kTerrainPatchNames, 0),
              TerrainRegistrations::GetName(TerrainRegistrations::kDetailGrassNames, 1));
}
} // namespace
