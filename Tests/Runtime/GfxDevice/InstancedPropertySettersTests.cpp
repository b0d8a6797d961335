/*
 * Checks how per-instance shader properties are described and then written into a buffer with one
 * stride per instance. Records come from AddProperty or from a program's constant buffers,
 * DetectGroups joins neighbours that are written together, and SetInstancedPropertiesFromArrays
 * fills in the instances. An ordinary property takes its value from the sheet's array, then from
 * the fallback sheet, and otherwise gets zeros, while light probe data comes in through the draw's
 * own arguments. DetectGroups has to run after the records are added and before the fill.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/InstancedPropertySetters.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

namespace
{
class InstancedPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetShaderPropertyLookup(&lookup);
        // Builtins are matched by name id, so they are set up anew after this test's lookup is in
        // place.
        InitializeInstancingBuiltins();
    }
    void TearDown() override { SetShaderPropertyLookup(nullptr); }

    int32_t Id(const char* name) { return lookup.ResolveName(name); }
    void Fill(uint32_t instances, const InstancedDrawProperties& draw, const FakePropertySheet* fallback = nullptr)
    {
        // A byte that still reads 0xCD afterwards was not written.
        buffer.assign(4096, 0xCD);
        uint8_t* bases[] = {buffer.data()};
        SetInstancedPropertiesFromArrays(layout, bases, 0, instances, fallback ? fallback->Get() : nullptr, draw);
    }
    float FloatAt(size_t offset) const
    {
        float value;
        std::memcpy(&value, buffer.data() + offset, 4);
        return value;
    }

    FakeShaderPropertyLookup lookup;
    InstancingProperties layout;
    std::vector<uint8_t> buffer;
};

TEST_F(InstancedPropertiesTest, RecordsAreSortedUniqueAndTyped)
{
    // Added out of order: _B gets the smaller id but the larger offset, and the offset decides the
    // sorting.
    ASSERT_NE(nullptr, layout.AddProperty(Id("_B"), 0, GpuProgramParameters::kValueFloat, 1, 4, 32, 16));
    ASSERT_NE(nullptr, layout.AddProperty(Id("_A"), 0, GpuProgramParameters::kValueUInt, 1, 1, 32, 0));
    EXPECT_EQ(nullptr, layout.AddProperty(Id("_C"), 0, GpuProgramParameters::kValueFloat, 1, 1, 32, 16));
    EXPECT_EQ(nullptr, layout.AddProperty(Id("_D"), 0, GpuProgramParameters::kValueBool, 1, 1, 32, 4));
    EXPECT_EQ(nullptr, layout.AddProperty(Id("_E"), 0, 4, 1, 1, 32, 8));
    // Offset 0 is taken in buffer 0 but free in buffer 1. Stride 0 asks for a tight one: 3 x 4
    // halves of 2 bytes make 24.
    const InstancedProperty* matrix = layout.AddProperty(Id("_M"), 1, GpuProgramParameters::kValueHalf, 3, 4, 0, 0);
    ASSERT_NE(nullptr, matrix);
    EXPECT_EQ(24, matrix->stride);
    EXPECT_EQ(2, matrix->GetKind());

    const dynamic_array<InstancedProperty>& records = layout.GetInstancedProperties();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(Id("_A"), records[0].name);
    EXPECT_EQ(InstancedProperty::kTypeInt, records[0].GetDataType());
    EXPECT_EQ(Id("_B"), records[1].name);
    EXPECT_EQ(1, records[1].GetKind());
    EXPECT_EQ(Id("_M"), records[2].name);
}

TEST_F(InstancedPropertiesTest, BuiltinArraysAreRecordedUnderTheirPlainName)
{
    // The name with the Array suffix is the builtin, and it is stored under the plain name's id.
    // The plain name passed in directly stays an ordinary property, so both records share a name
    // and differ in builtin.
    layout.AddProperty(Id("vuruz_LODFadeArray"), 0, 0, 1, 2, 16, 0);
    layout.AddProperty(Id("vuruz_LODFade"), 0, 0, 1, 2, 16, 8);
    // The returned record moves with later insertions; read the list.
    const InstancedProperty* fade = &layout.GetInstancedProperties()[0];
    const InstancedProperty* plain = &layout.GetInstancedProperties()[1];
    EXPECT_EQ(Id("vuruz_LODFade"), fade->name);
    EXPECT_EQ(kInstancingBuiltinLODFade, fade->builtin);
    EXPECT_EQ(kInstancingNotBuiltin, plain->builtin);
    EXPECT_EQ(1u << kInstancingBuiltinLODFade, layout.GetUsedBuiltinsMask());
}

TEST_F(InstancedPropertiesTest, LightProbeArraysMergeOnlyWhenContiguous)
{
    struct Case
    {
        int32_t lastOffset;
        bool merged;
    };
    // Vectors of 16 bytes at 0, 16 and 32 touch, while 48 leaves a gap after the second one.
    for (const Case& c : {Case{32, true}, Case{48, false}})
    {
        layout.Reset();
        layout.AddProperty(Id("vuruz_SHArArray"), 0, 0, 1, 4, 64, 0);
        layout.AddProperty(Id("vuruz_SHAgArray"), 0, 0, 1, 4, 64, 16);
        layout.AddProperty(Id("vuruz_SHAbArray"), 0, 0, 1, 4, 64, c.lastOffset);
        layout.DetectGroups();
        EXPECT_EQ(c.merged, (layout.GetGroupMask() & (1u << kInstancingBuiltinSHAr)) != 0) << c.lastOffset;

        float probes[12];
        for (int i = 0; i < 12; ++i)
            probes[i] = static_cast<float>(i + 1);
        // One set of twelve numbers serves both instances, and the values have to be the same with
        // or without the merge.
        Fill(2, InstancedDrawProperties(nullptr, probes, nullptr, nullptr, 0));
        for (int instance = 0; instance < 2; ++instance)
        {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(i + 1.0f, FloatAt(instance * 64 + i * 4)) << c.lastOffset;
            for (int i = 8; i < 12; ++i)
                EXPECT_EQ(i + 1.0f, FloatAt(instance * 64 + (c.merged ? 32 : 48) + (i - 8) * 4)) << c.lastOffset;
        }
    }
}

TEST_F(InstancedPropertiesTest, LODFadeTakesTheMagnitudeAndItsDitherStep)
{
    struct Case
    {
        float fade, x, y;
    };
    // The second output is the magnitude cut to sixteenths and held at 15/16: 0.3 x 16 = 4.8 gives
    // 4/16 = 0.25, and 1.0 gives 0.9375.
    for (const Case& c : {Case{-0.3f, 0.3f, 0.25f}, Case{1.0f, 1.0f, 0.9375f}, Case{0.0f, 0.0f, 0.0f}})
    {
        float out[2];
        InstancingLODFade(c.fade, out);
        EXPECT_EQ(c.x, out[0]) << c.fade;
        EXPECT_EQ(c.y, out[1]) << c.fade;
    }
}

TEST_F(InstancedPropertiesTest, ArrayValuesAreConvertedAndTheRestComesFromTheFallback)
{
    layout.AddProperty(Id("_Count"), 0, GpuProgramParameters::kValueInt, 1, 1, 16, 0);
    layout.AddProperty(Id("_Soft"), 0, GpuProgramParameters::kValueHalf, 1, 1, 16, 4);
    layout.AddProperty(Id("_Tint"), 0, GpuProgramParameters::kValueFloat, 1, 2, 16, 8);
    FakePropertySheet sheet, fallback;
    // Conversion to int cuts towards zero: -2.7 becomes -2 and 3.9 becomes 3.
    sheet.values[{Id("_Count"), kShaderPropertyFloat}] = {{-2.7f, 3.9f}, 2};
    // The largest finite half is 65504, and 65520 rounds up to infinity, 0x7C00.
    sheet.values[{Id("_Soft"), kShaderPropertyFloat}] = {{65520.0f, 1.0f}, 2};
    // Sheet vectors are four floats wide; a property of two takes the first two.
    sheet.values[{Id("_Tint"), kShaderPropertyVector}] = {{1, 2, 0, 0, 3, 4, 0, 0}, 2};
    fallback.values[{Id("_Tint"), kShaderPropertyVector}] = {{9, 8, 7, 6}, 1};
    Fill(4, InstancedDrawProperties(sheet.Get(), nullptr, nullptr, nullptr, 0), &fallback);

    int32_t counts[4];
    uint16_t halves[4];
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(&counts[i], buffer.data() + i * 16, 4);
        std::memcpy(&halves[i], buffer.data() + i * 16 + 4, 2);
    }
    EXPECT_EQ(-2, counts[0]);
    EXPECT_EQ(3, counts[1]);
    EXPECT_EQ(0, counts[2]); // not in the fallback either: zeros
    EXPECT_EQ(0x7C00, halves[0]);
    EXPECT_EQ(0x3C00, halves[1]);
    // Instances 2 and 3 lie past the end of the array, and both get the fallback's one vector.
    const float tints[4][2] = {{1, 2}, {3, 4}, {9, 8}, {9, 8}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(tints[i][0], FloatAt(i * 16 + 8)) << i;
        EXPECT_EQ(tints[i][1], FloatAt(i * 16 + 12)) << i;
    }
}

TEST_F(InstancedPropertiesTest, MissingProbeOcclusionIsOnesAndObjectMatricesEndWithTheArray)
{
    layout.AddProperty(Id("vuruz_ProbesOcclusionArray"), 0, 0, 1, 4, 144, 0);
    layout.AddProperty(Id("vuruz_ObjectToWorldArray"), 0, 0, 4, 4, 144, 16);
    layout.AddProperty(Id("vuruz_WorldToObjectArray"), 0, 0, 4, 4, 144, 80);
    layout.DetectGroups();
    // The sheet has just the object matrices, so the inverses expected below are computed during
    // the fill.
    EXPECT_NE(0u, layout.GetGroupMask() & (1u << kInstancingBuiltinObjectToWorld));

    FakePropertySheet sheet;
    std::vector<float> matrices;
    for (int m = 0; m < 2; ++m)
    {
        const float scale = 2.0f + m;
        // Column order: the scale on the diagonal, the translation 1, 2, 3 in floats 12 to 14.
        const float values[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, 1, 2, 3, 1};
        matrices.insert(matrices.end(), values, values + 16);
    }
    sheet.values[{Id("vuruz_ObjectToWorldArray"), kShaderPropertyMatrix}] = {matrices, 2};
    Fill(3, InstancedDrawProperties(sheet.Get(), nullptr, nullptr, nullptr, -1));
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(1.0f, FloatAt(i * 144 + c * 4));
    EXPECT_EQ(3.0f, FloatAt(144 + 16));
    EXPECT_EQ(1.0f / 3.0f, FloatAt(144 + 80));
    // Instance 1 has scale 3, so its inverse moves x by -1/3; 48 bytes in is float 12, where the
    // translation starts.
    EXPECT_EQ(-1.0f / 3.0f, FloatAt(144 + 80 + 48));
    // The third instance has no matrix in the array: both of its matrices, 32 floats, are zeros
    // and not identity.
    for (int c = 0; c < 32; ++c)
        EXPECT_EQ(0.0f, FloatAt(2 * 144 + 16 + c * 4)) << c;
}

TEST_F(InstancedPropertiesTest, UnsupportedWidthsWarnOnceAndLeaveTheBufferAlone)
{
    layout.AddProperty(Id("_Rot"), 0, 0, 3, 3, 64, 0);
    layout.AddProperty(Id("_Box"), 0, 0, 3, 4, 64, 16);
    FakePropertySheet sheet;
    std::vector<float> box(16, 5.0f);
    sheet.values[{Id("_Box"), kShaderPropertyMatrix}] = {box, 1};
    LoggedMessages log;
    Fill(3, InstancedDrawProperties(sheet.Get(), nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(std::vector<std::string>{"Instancing: Ignore property '_Rot' because the data type is not supported. "
                                       "Values are undefined."},
              log.messages);
    EXPECT_EQ(0xCD, buffer[0]);
    EXPECT_EQ(5.0f, FloatAt(16 + 11 * 4));
    // A 3 x 4 matrix takes 12 of the sheet's 16 floats, bytes 16 to 63. Byte 64 opens the next
    // instance and would be hit if all 16 were copied.
    EXPECT_EQ(0xCD, buffer[16 + 12 * 4]);
}

TEST_F(InstancedPropertiesTest, ProgramBuffersBecomeRecordsWithOneWarningPerPlainMember)
{
    GpuProgramParameters params;
    const int32_t cb = params.AddConstantBuffer("VuruzInstancing_PerDraw0", 128, 0, 1);
    // An array of two structs of 32 bytes: the struct size becomes the stride of its members and
    // the array length the instance limit.
    const int32_t array = params.AddStructParam(cb, "VuruzInstancing_PerDraw0Array", 0, 32, 2);
    params.AddValueParam("vuruz_LODFadeArray", 0, 0, 0, 2, cb, array, nullptr);
    params.AddValueParam("_Color", 16, 0, 0, 4, cb, array, nullptr);
    params.AddStructParam(cb, "_Single", 64, 16, 0);
    // _X is an array without a struct around it, so this buffer adds no record.
    const int32_t loose = params.AddConstantBuffer("VuruzInstancing_Loose", 16, 1, 1);
    params.AddValueParam("_X", 0, 2, 0, 1, loose, -1, nullptr);

    LoggedMessages log;
    layout.AddProgramInstancingBuffers(params);
    EXPECT_EQ((std::vector<std::string>{"Instancing: Ignore non-array property '_Single' declared in CB "
                                        "'VuruzInstancing_PerDraw0'.",
                                        "Instancing: CB 'VuruzInstancing_Loose' has non-struct arrays. Ignoring."}),
              log.messages);
    const dynamic_array<InstancedProperty>& records = layout.GetInstancedProperties();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(Id("vuruz_LODFade"), records[0].name);
    EXPECT_EQ(32, records[0].stride);
    EXPECT_EQ(16, records[1].offset);
    EXPECT_EQ(2u, layout.GetMaxInstances());
}
} // namespace
