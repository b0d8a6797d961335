/*
 * Checks what CreateGpuProgram gives for a program type number and a block of code, and what
 * CheckGpuProgramUsable answers for a renderer and a type. A test picks a renderer with Use, which
 * installs a recording device as the current and the real one, then calls Create, which hands a
 * filled blob and the fixture's output to the code under test. Device, Metal factory and caps are
 * process-wide state, so TearDown puts them back before the next test.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramDummyMetal.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

namespace
{
const char kUnrecognised[] = "GpuProgram creation error: shader program type is unrecognised. You might have a "
                             "precompiled shader asset from an old Vuruz version.";

int s_MetalFactoryCalls = 0;
// A refused type gives null as well, so a null result alone can't show that this factory ran; the
// counter does.
GpuProgram* CountingMetalFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    ++s_MetalFactoryCalls;
    return nullptr;
}

// Makes a device of the renderer both current and real for one test.
class GpuProgramCreationTest : public ::testing::Test
{
protected:
    void Use(GfxDeviceRenderer renderer)
    {
        device.reset(new RecordingGfxDevice(renderer));
        SetGfxDevice(device.get());
        SetRealGfxDevice(device.get());
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the global pointers are cleared
        // while the device still exists.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        SetMetalGpuProgramFactory(nullptr);
        ResetGraphicsCaps();
    }

    GpuProgram* Create(int32_t type, size_t blobSize = 0)
    {
        dynamic_array<uint8_t> blob(blobSize, 1, kMemTempAlloc);
        return CreateGpuProgram(type, blob, output);
    }

    std::unique_ptr<RecordingGfxDevice> device;
    // Serves as input as well as result: values a test puts here before Create reach the new
    // program.
    CreateGpuProgramOutput output;
};

TEST_F(GpuProgramCreationTest, UnknownTypesWarnOnceAndMakeNothing)
{
    Use(kGfxRendererMetal);
    for (int32_t type : {0, 13, 14, 26, 30})
    {
        LoggedMessages log;
        EXPECT_EQ(nullptr, Create(type)) << type;
        EXPECT_EQ(std::vector<std::string>{kUnrecognised}, log.messages) << type;
    }
}

TEST_F(GpuProgramCreationTest, TypesTheDeviceCannotRunAreRefusedSilently)
{
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t type;
    };
    // Unlike the numbers in the test above, these give no message. Type 5 is refused on both
    // renderers, type 24 on OpenGL ES but not on Metal, where it reaches the factory below.
    const Case cases[] = {{kGfxRendererOpenGLES3x, 24}, {kGfxRendererMetal, 5}, {kGfxRendererMetal, 1},
                          {kGfxRendererMetal, 12},      {kGfxRendererMetal, 18}, {kGfxRendererMetal, 25},
                          {kGfxRendererOpenGLES3x, 5}};
    for (const Case& c : cases)
    {
        Use(c.renderer);
        LoggedMessages log;
        EXPECT_EQ(nullptr, Create(c.type)) << c.type;
        EXPECT_TRUE(log.messages.empty()) << c.type;
    }
}

TEST_F(GpuProgramCreationTest, EmptyMetalVertexProgramIsAPlaceholderWithTheCallersInputs)
{
    Use(kGfxRendererMetal);
    // A mask with gaps (bits 0, 2 and 5) and a different number for each channel make a lost or
    // shifted entry visible.
    output.vertexChannelMask = 0x25;
    for (int c = 0; c < GpuProgram::kVertexChannelCount; ++c)
        output.inputBindings[c] = c * 2;
    GpuProgram* program = Create(23);
    ASSERT_NE(nullptr, dynamic_cast<GpuProgramDummyMetal*>(program));
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(0x25, program->GetVertexChannelMask());
    for (int c = 0; c < GpuProgram::kVertexChannelCount; ++c)
        EXPECT_EQ(c * 2, program->GetInputBindings()[c]);
    device->DestroyGpuProgram(program);

    // A fragment program, or a vertex program with code, goes to the Metal factory.
    SetMetalGpuProgramFactory(&CountingMetalFactory);
    s_MetalFactoryCalls = 0;
    EXPECT_EQ(nullptr, Create(24));
    EXPECT_EQ(nullptr, Create(23, 8));
    EXPECT_EQ(2, s_MetalFactoryCalls);
}

TEST_F(GpuProgramCreationTest, UsabilityFollowsTheRendererAndTheCapsList)
{
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t type;
        int32_t expected;
    };
    GetGraphicsCapsForUpdate().supportedProgramTypes[0] = 7;
    GetGraphicsCapsForUpdate().supportedProgramTypes[1] = 5;
    GetGraphicsCapsForUpdate().supportedProgramTypeCount = 2;
    // Types 5 and 7 are in the caps list, yet type 5 counts as usable on Metal and not on OpenGL
    // ES, so being listed does not settle the answer without the renderer.
    const Case cases[] = {
        {kGfxRendererMetal, 13, 1},      {kGfxRendererMetal, 14, 1},      {kGfxRendererMetal, 30, 0},
        {kGfxRendererMetal, 0, 0},       {kGfxRendererMetal, 23, 0},      {kGfxRendererMetal, 24, 0},
        {kGfxRendererMetal, 5, 1},       {kGfxRendererMetal, 18, 1},      {kGfxRendererMetal, 10, 1},
        {kGfxRendererOpenGLES3x, 5, 0},  {kGfxRendererOpenGLES3x, 6, 1},  {kGfxRendererOpenGLES3x, 23, 1},
        {kGfxRendererOpenGLES20, 7, 0},  {kGfxRendererNone, 13, 0},       {kGfxRendererNone, 18, 0},
    };
    for (const Case& c : cases)
    {
        Use(c.renderer);
        EXPECT_EQ(c.expected, CheckGpuProgramUsable(c.type)) << c.renderer << " " << c.type;
    }
}

TEST(CreateGpuProgramOutputTest, StartsEmptyAndFreesTheParametersItMade)
{
    CreateGpuProgramOutput output;
    EXPECT_EQ(nullptr, output.newParams);
    // Minus one stands for not set, since 0 would be a mask of no channels and, for a matrix slot,
    // a real index.
    EXPECT_EQ(-1, output.vertexChannelMask);
    EXPECT_EQ(0u, output.params.GetBlockSize());
    EXPECT_EQ(-1, output.params.GetBuiltinMatrixSlot(0).index);
    GpuProgramParameters* made = output.CreateParams();
    // The pointer stays in newParams, so the test leaves its release to output.
    EXPECT_EQ(made, output.newParams);
    EXPECT_TRUE(made->GetValueParams().empty());
}
} // namespace
