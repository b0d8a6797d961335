/*
 * Checks PrepareValues, which appends a parameter block to a byte stream and lists the places a
 * replay has to rewrite. Values from the local sheet stay as written, while those from the global
 * sheet or from nowhere get a patch entry; a texture that can't be handled this way raises a flag
 * instead. Parameters, sheets and patches meet through name ids from the fake lookup, so the
 * fixture installs it before a test describes its parameters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"

namespace
{
class GpuProgramParametersPrepareTest : public ::testing::Test
{
protected:
    void SetUp() override { SetShaderPropertyLookup(&lookup); }
    void TearDown() override { SetShaderPropertyLookup(nullptr); }
    int32_t Id(const char* name) { return lookup.ResolveName(name); }

    FakeShaderPropertyLookup lookup;
    GpuProgramParameters params;
    FakePropertySheet local, global;
};

TEST_F(GpuProgramParametersPrepareTest, SharedValuesArePatchedByNameAndLocalOnesKept)
{
    params.AddValueParam("_Local", 0, 0, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    // Two elements of 16 bytes from offset 16 end at 48, where _Absent starts.
    params.AddValueParam("_Global", 16, 2, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    params.AddValueParam("_Absent", 48, 0, GpuProgramParameters::kValueFloat, 1, -1, -1, nullptr);
    params.AddBufferParam("_Data", 2, nullptr);
    params.ComputeShaderParamsSize();
    local.values[{Id("_Local"), kShaderPropertyVector}] = {{1, 1, 1, 1}, 1};
    // One element for an array of two: the patch checked below still covers both.
    global.values[{Id("_Global"), kShaderPropertyVector}] = {{2, 2, 2, 2}, 1};
    global.buffers[Id("_Data")] = 9;

    dynamic_array<uint8_t> out(12, 0, kMemTempAlloc); // bytes that came before the block
    DisplayListPatchTables patches;
    bool cannotPatch = false;
    // Position 500 stands for the byte where the block starts, here out[12], so a patch offset
    // turns into an index as 12 + offset - 500.
    params.PrepareValues(local.Get(), global.Get(), out, 500, &patches, &cannotPatch);

    // The block is the full writer's.
    dynamic_array<uint8_t> expected;
    WriteFullShaderParamsBlock(params, local.Get(), global.Get(), expected, 0, nullptr, nullptr);
    ASSERT_EQ(12u + expected.size(), out.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), out.data() + 12, expected.size()));
    EXPECT_FALSE(cannotPatch);

    ASSERT_EQ(1u, patches.patches[kDisplayListPatchFloat].size());
    ASSERT_EQ(1u, patches.patches[kDisplayListPatchVector].size());
    ASSERT_EQ(1u, patches.patches[kDisplayListPatchBuffer].size());
    EXPECT_EQ(1u, patches.elementTotals[kDisplayListPatchFloat]);
    // Totals count elements, not patches: the single vector patch is for an array of two.
    EXPECT_EQ(2u, patches.elementTotals[kDisplayListPatchVector]);
    EXPECT_EQ(1u, patches.elementTotals[kDisplayListPatchBuffer]);
    const DisplayListPatch& vector = patches.patches[kDisplayListPatchVector][0];
    EXPECT_EQ(Id("_Global"), vector.source);
    // The zero comes first, so this asks for an offset below zero.
    EXPECT_GT(0, vector.sheetOffset);
    EXPECT_EQ(2u, vector.patchedCount);
    float first;
    std::memcpy(&first, out.data() + 12 + (vector.offset - 500), 4);
    EXPECT_EQ(2.0f, first);
    uint32_t handle;
    std::memcpy(&handle, out.data() + 12 + (patches.patches[kDisplayListPatchBuffer][0].offset - 500), 4);
    EXPECT_EQ(9u, handle);
    EXPECT_EQ(Id("_Absent"), patches.patches[kDisplayListPatchFloat][0].source);
}

TEST_F(GpuProgramParametersPrepareTest, TextureAReplayCannotFindAgainIsReported)
{
    params.AddTextureParam("_Tex", 0, -1, false, 2, nullptr);
    params.ComputeShaderParamsSize();
    struct Case
    {
        const char* what;
        FakePropertySheet* holder;
        bool cannotPatch;
    };
    // The default binding, and a texture of a sheet whose value bytes the lookup cannot show.
    Case cases[] = {{"missing", nullptr, true}, {"global without bytes", &global, true}, {"local", &local, false}};
    for (const Case& c : cases)
    {
        // The sheets live as long as the test, so a texture from the previous case would hide what
        // this one lacks.
        local.textures.clear();
        global.textures.clear();
        if (c.holder != nullptr)
            c.holder->textures[Id("_Tex")] = {5, 2, {0, 0, 0}, -1};
        dynamic_array<uint8_t> out;
        DisplayListPatchTables patches;
        bool cannotPatch = false;
        params.PrepareValues(local.Get(), global.Get(), out, 0, &patches, &cannotPatch);
        EXPECT_EQ(c.cannotPatch, cannotPatch) << c.what;
        // No case leaves a texture patch, not even the ones that set the flag.
        EXPECT_TRUE(patches.patches[kDisplayListPatchTexture].empty()) << c.what;
    }
}
} // namespace
