/*
 * Runs CollectStageParameters over two sub-programs and checks how it packs their constants into
 * one byte buffer. Each sub-program declares a single four-float parameter, and the two values sit
 * in different property sheets, so finding both proves that both sheets are consulted. The results
 * come back as one program, parameter and block pointer per stage, and the test searches the
 * blocks for the raw floats rather than assuming a layout.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/StageParameters.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
class TestSheet : public ShaderPropertySheet
{
public:
    TestSheet() : ShaderPropertySheet(kMemTempAlloc) {}
    ~TestSheet() override {}
};

// Where the four floats sit in [begin, end), or -1.
ptrdiff_t Find(const uint8_t* begin, const uint8_t* end, const Vector4f& value)
{
    // The match is on raw bytes, so a value has to arrive bit for bit, but it may sit at any
    // offset inside the block.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    const uint8_t* found = std::search(begin, end, bytes, bytes + sizeof(value));
    return found != end ? found - begin : -1;
}
} // namespace

TEST_F(CameraRenderingTest, StageParametersComeFromTheSheetThenTheExtraValuesStageByStage)
{
    RegisterShaderPropertyLookup();
    const ShaderKeywordSet keywords;
    ShaderFormSubProgram vertex("S", 24, nullptr, 0, nullptr, keywords);
    ShaderFormSubProgram fragment("S", 24, nullptr, 0, nullptr, keywords);
    vertex.GetParameters().AddValueParam("_A", 0, 0, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    fragment.GetParameters().AddValueParam("_B", 0, 0, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    vertex.GetParameters().ComputeShaderParamsSize();
    fragment.GetParameters().ComputeShaderParamsSize();
    TestSheet sheet, extra;
    const Vector4f a(1.5f, 2.5f, 3.5f, 4.5f), b(-7.0f, 8.0f, -9.0f, 10.0f);
    sheet.SetVector(FastPropertyName("_A"), a, 0);
    extra.SetVector(FastPropertyName("_B"), b, 0);

    // The index is the stage: slots 1 and 2 hold programs, and the null slots must give null in
    // all three output arrays.
    ShaderFormSubProgram* entries[kStageParameterStageCount] = {nullptr, &vertex, &fragment, nullptr, nullptr, nullptr};
    GpuProgram* programs[kStageParameterStageCount];
    const GpuProgramParameters* parameters[kStageParameterStageCount];
    const uint8_t* blocks[kStageParameterStageCount];
    // A buffer that already holds bytes of someone else: the blocks start after them.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_initialized(3);
    buffer[0] = 0xAB;
    CollectStageParameters(buffer, programs, parameters, blocks, entries, &sheet, &extra);

    for (int stage : {0, 3, 4, 5})
    {
        EXPECT_EQ(nullptr, blocks[stage]);
        EXPECT_EQ(nullptr, parameters[stage]);
        EXPECT_EQ(nullptr, programs[stage]);
    }
    EXPECT_EQ(&vertex.GetParameters(), parameters[1]);
    EXPECT_EQ(&fragment.GetParameters(), parameters[2]);
    // buffer.data() is read after the call because growing from 3 bytes may have moved the
    // storage; the block pointers must refer to the final storage.
    EXPECT_EQ(buffer.data() + 3, blocks[1]);
    ASSERT_GT(blocks[2], blocks[1]);
    const uint8_t* end = buffer.data() + buffer.size();
    EXPECT_GE(Find(blocks[1], blocks[2], a), 0);
    EXPECT_EQ(-1, Find(blocks[1], blocks[2], b));
    EXPECT_GE(Find(blocks[2], end, b), 0);
    EXPECT_EQ(0xAB, buffer[0]);
    UnregisterShaderPropertyLookup();
}
