/*
 * Checks how GpuProgramParameters records a program's inputs and how two writers turn them into a
 * block of 32-bit words. The full writer reads a local and a global sheet and fills gaps with
 * zeros or default textures; the partial one writes just what its one sheet holds. A block has the
 * loose values up to an end marker, a section per constant buffer, then textures, buffers with
 * their own end marker, and samplers. Parameters are added first, ComputeShaderParamsSize follows
 * once they are complete, and writing comes last.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
std::vector<uint32_t> Words(const dynamic_array<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

class GpuProgramParametersTest : public ::testing::Test
{
protected:
    void SetUp() override { SetShaderPropertyLookup(&lookup); }
    void TearDown() override { SetShaderPropertyLookup(nullptr); }

    std::vector<uint32_t> Full(const FakePropertySheet* local = nullptr, const FakePropertySheet* global = nullptr)
    {
        dynamic_array<uint8_t> out;
        WriteFullShaderParamsBlock(params, local ? local->Get() : nullptr, global ? global->Get() : nullptr, out, 0,
                                   nullptr, nullptr);
        // The computed size is an upper limit for the full writer; a block may come out shorter.
        EXPECT_LE(out.size(), params.GetBlockSize());
        return Words(out);
    }
    // No size check here: the computed size counts what the full writer emits, and a constant
    // buffer of kind 1 gets its values from this writer only.
    std::vector<uint32_t> Partial(const FakePropertySheet& sheet)
    {
        dynamic_array<uint8_t> out;
        WriteShaderParamsBlock(params, sheet.Get(), out);
        return Words(out);
    }
    int32_t Id(const char* name) { return lookup.ResolveName(name); }

    FakeShaderPropertyLookup lookup;
    GpuProgramParameters params;
};

TEST_F(GpuProgramParametersTest, EmptyDescriptionIsSixteenBytesOfEmptySections)
{
    params.ComputeShaderParamsSize();
    EXPECT_EQ(16u, params.GetBlockSize());
    // In order: end of loose values, no textures, end of buffers, no samplers.
    EXPECT_EQ((std::vector<uint32_t>{0x0000FFFFu, 0u, 0xFFFFFFFFu, 0u}), Full());
}

TEST_F(GpuProgramParametersTest, HeadersIndexTheSortedPositionScalarsVectorsMatrices)
{
    // Added in the reverse of the expected order, with offsets that rise the same way, so neither
    // the order of calls nor the offset can produce the sorting.
    params.AddMatrixParam("_M", 0, 0, GpuProgramParameters::kValueFloat, 4, 4, -1, -1, nullptr);
    params.AddValueParam("_V", 64, 0, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    params.AddValueParam("_S", 80, 0, GpuProgramParameters::kValueFloat, 1, -1, -1, nullptr);
    params.ComputeShaderParamsSize();
    EXPECT_EQ(1u, params.GetGroupCounts()[0]);
    EXPECT_EQ(1u, params.GetGroupCounts()[1]);
    EXPECT_EQ(1u, params.GetGroupCounts()[2]);
    EXPECT_EQ(Id("_S"), params.GetValueParams()[0].name);
    EXPECT_EQ(Id("_V"), params.GetValueParams()[1].name);
    EXPECT_EQ(Id("_M"), params.GetValueParams()[2].name);

    FakePropertySheet sheet;
    sheet.values[{Id("_S"), kShaderPropertyFloat}] = {{5.0f}, 1};
    const std::vector<uint32_t> words = Full(&sheet);
    // Loose section: scalar (1 + 1 words), vector (1 + 4), matrix (1 + 16), end marker.
    ASSERT_EQ(2u + 5u + 17u + 1u + 3u, words.size());
    // A header keeps the element count in the upper half and the sorted position in the lower, so
    // word 2 reads as one element of record 1, the vector.
    EXPECT_EQ(1u << 16 | 0u, words[0]);
    float scalar;
    std::memcpy(&scalar, &words[1], 4);
    EXPECT_EQ(5.0f, scalar);
    EXPECT_EQ(1u << 16 | 1u, words[2]);
    EXPECT_EQ(1u << 16 | 2u, words[7]);
    EXPECT_EQ(0x0000FFFFu, words[24]);
    EXPECT_EQ(params.GetBlockSize(), words.size() * 4);
}

TEST_F(GpuProgramParametersTest, ShortArrayIsZeroFilledInTheFullBlockAndCutInThePartialOne)
{
    params.AddValueParam("_Colors", 0, 3, GpuProgramParameters::kValueFloat, 4, -1, -1, nullptr);
    params.ComputeShaderParamsSize();
    FakePropertySheet sheet;
    sheet.values[{Id("_Colors"), kShaderPropertyVector}] = {{1, 2, 3, 4, 5, 6, 7, 8}, 2};

    const std::vector<uint32_t> full = Full(&sheet);
    ASSERT_EQ(1u + 12u + 1u + 3u, full.size());
    // The count is the declared three, not the two the sheet has; floats 8 to 11 are the missing
    // element.
    EXPECT_EQ(3u << 16 | 0u, full[0]);
    float values[12];
    std::memcpy(values, &full[1], sizeof(values));
    EXPECT_EQ(8.0f, values[7]);
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(0.0f, values[i]) << i;

    const std::vector<uint32_t> partial = Partial(sheet);
    ASSERT_EQ(1u + 8u + 1u + 3u, partial.size());
    // Here the header tells two elements, so the end marker moves up to word 9.
    EXPECT_EQ(2u << 16 | 0u, partial[0]);
    EXPECT_EQ(0x0000FFFFu, partial[9]);

    // A value the sheet lacks is left out of the partial block entirely.
    FakePropertySheet empty;
    EXPECT_EQ((std::vector<uint32_t>{0x0000FFFFu, 0u, 0xFFFFFFFFu, 0u}), Partial(empty));
}

TEST_F(GpuProgramParametersTest, ObjectMatricesFillTheirSlotOnlyOtherBuiltinsAlsoAddAValue)
{
    GpuProgramParameters::NameList names;
    const int32_t buffer = params.AddConstantBuffer("VuruzPerDraw", 150, 0, 0);
    params.AddMatrixParam("vuruz_ObjectToWorld", 0, 0, 0, 4, 4, buffer, -1, &names);
    params.AddMatrixParam("vuruz_MatrixVP", 64, 0, 0, 4, 4, -1, -1, &names);
    EXPECT_EQ(0, params.GetBuiltinMatrixSlot(GpuProgramParameters::kBuiltinObjectToWorld).index);
    // The key holds the buffer's size above its name id, with 150 rounded up to 160, the next
    // multiple of 16.
    EXPECT_EQ((uint64_t(160) << 32) | uint32_t(Id("VuruzPerDraw")),
              params.GetBuiltinMatrixSlot(GpuProgramParameters::kBuiltinObjectToWorld).constantBufferKey);
    EXPECT_TRUE(params.GetConstantBuffers()[0].values.empty());
    EXPECT_EQ(64, params.GetBuiltinMatrixSlot(GpuProgramParameters::kBuiltinMatrixVP).index);
    EXPECT_EQ(0u, params.GetBuiltinMatrixSlot(GpuProgramParameters::kBuiltinMatrixVP).constantBufferKey);
    ASSERT_EQ(1u, params.GetValueParams().size());
    // A slot nobody filled stays at -1, because 0 is a real offset, as the object matrix shows.
    EXPECT_EQ(-1, params.GetBuiltinMatrixSlot(GpuProgramParameters::kBuiltinProjection).index);
    EXPECT_EQ((std::vector<int32_t>{Id("vuruz_MatrixVP")}), std::vector<int32_t>(names.begin(), names.end()));
}

TEST_F(GpuProgramParametersTest, NameListIsSortedWithoutDuplicatesOrTaggedNames)
{
    struct TaggingLookup : FakeShaderPropertyLookup
    {
        int32_t ResolveName(const char* name) override
        {
            return std::strcmp(name, "vuruz_SHAr") == 0 ? 0x40000003 : FakeShaderPropertyLookup::ResolveName(name);
        }
    } tagging;
    SetShaderPropertyLookup(&tagging);
    // Ids count up from 0 in order of first request. Asking for _B now gives it 0 and _A 1, so the
    // list has to be sorted to pass, since _A is added first.
    tagging.ResolveName("_B");
    GpuProgramParameters::NameList names;
    params.AddValueParam("_A", 0, 0, 0, 4, -1, -1, &names);
    params.AddValueParam("vuruz_SHAr", 16, 0, 0, 4, -1, -1, &names);
    params.AddTextureParam("_B", 0, -1, false, 2, &names);
    params.AddBufferParam("_A", 0, &names);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), std::vector<int32_t>(names.begin(), names.end()));
}

TEST_F(GpuProgramParametersTest, ConstantBufferKindsDecideWhichWriterFillsThem)
{
    struct Case
    {
        int32_t kind;
        bool fullSection;
        bool partialSection;
    };
    const Case cases[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases)
    {
        // Added parameters pile up, so a fresh description is needed for each kind.
        params = GpuProgramParameters();
        const int32_t buffer = params.AddConstantBuffer("CB", 16, 0, c.kind);
        params.AddValueParam("_X", 0, 0, 0, 1, buffer, -1, nullptr);
        params.ComputeShaderParamsSize();
        // Kind 0 counts a header, a value and a marker (12 bytes), the other kinds the marker
        // alone (4).
        EXPECT_EQ(4u + (c.kind == 0 ? 12u : 4u) + 12u, params.GetBlockSize()) << c.kind;
        FakePropertySheet sheet;
        sheet.values[{Id("_X"), kShaderPropertyFloat}] = {{2.0f}, 1};
        // Loose end marker, then the buffer's section: header + value + marker, or the marker alone.
        EXPECT_EQ(c.fullSection ? 1u << 16 : 0x0000FFFFu, Full(&sheet)[1]) << c.kind;
        EXPECT_EQ(c.partialSection ? 1u << 16 : 0x0000FFFFu, Partial(sheet)[1]) << c.kind;
    }
}

TEST_F(GpuProgramParametersTest, TexturesBuffersAndSamplersFollowTheValues)
{
    params.AddTextureParam("_MainTex", 3, 4, false, 2, nullptr);
    params.AddTextureParam("_Missing", 5, -1, false, 2, nullptr);
    params.AddBufferParam("_Data", 7, nullptr);
    params.AddSampler(0x0000000100000002ull);
    params.ComputeShaderParamsSize();
    // Marker 4, two textures of 16 bytes, a buffer 20, a sampler 8, and 12 for the two counts and
    // the buffers' end marker. The block written below takes 64 of these 76 bytes, as the buffer
    // fills just two words.
    EXPECT_EQ(4u + 32u + 20u + 8u + 12u, params.GetBlockSize());

    FakePropertySheet local, global;
    local.textures[Id("_MainTex")] = {12, 3, {0, 0, 0}, -1}; // wrong dimension
    global.buffers[Id("_Data")] = 99;
    ShaderParamsPatchList patches;
    bool missing = false;
    dynamic_array<uint8_t> out;
    WriteFullShaderParamsBlock(params, local.Get(), global.Get(), out, 100, &patches, &missing);
    const std::vector<uint32_t> words = Words(out);
    // A texture takes four words, the last being its id. Both get 77, the lookup's default:
    // _MainTex has the wrong dimension and _Missing is in neither sheet. The sampler's 64 bits
    // come out low half first.
    const std::vector<uint32_t> expected = {0x0000FFFFu, 2u, 3u, 4u, 0u, 77u, 5u, 0xFFFFFFFFu, 0u, 77u,
                                            0u,          99u, 0xFFFFFFFFu, 1u, 2u, 1u};
    EXPECT_EQ(expected, words);
    EXPECT_TRUE(missing);
    ASSERT_EQ(1u, patches.buffers.size());
    EXPECT_EQ(100u + 11u * 4u, patches.buffers[0].position);
    EXPECT_EQ(0x00010001u, patches.buffers[0].marker);
    EXPECT_TRUE(patches.textures.empty());

    // The partial writer binds only a present texture of the right dimension and reads one sheet.
    EXPECT_EQ((std::vector<uint32_t>{0x0000FFFFu, 0u, 0xFFFFFFFFu, 0u}), Partial(local));
    local.textures[Id("_MainTex")].dimension = 2;
    local.buffers[Id("_Data")] = 5;
    // The sampler count stays 0 although the description has a sampler: this writer leaves
    // samplers out.
    EXPECT_EQ((std::vector<uint32_t>{0x0000FFFFu, 1u, 3u, 4u, 0u, 12u, 0u, 5u, 0xFFFFFFFFu, 0u}), Partial(local));
}

TEST_F(GpuProgramParametersTest, GlobalAndDefaultValuesAreRecordedForPatching)
{
    params.AddValueParam("_Local", 0, 0, 0, 4, -1, -1, nullptr);
    params.AddValueParam("_Global", 16, 2, 0, 4, -1, -1, nullptr);
    params.AddValueParam("_Absent", 48, 0, 0, 4, -1, -1, nullptr);
    params.ComputeShaderParamsSize();
    FakePropertySheet local, global;
    local.values[{Id("_Local"), kShaderPropertyVector}] = {{1, 1, 1, 1}, 1};
    global.values[{Id("_Global"), kShaderPropertyVector}] = {{2, 2, 2, 2}, 1};
    ShaderParamsPatchList patches;
    dynamic_array<uint8_t> out(8, 0, kMemTempAlloc); // the block follows bytes already in the stream
    WriteFullShaderParamsBlock(params, local.Get(), global.Get(), out, 1000, &patches, nullptr);
    // Index 1 stands for vectors. Two entries make a total of three, as _Global is an array of
    // two.
    ASSERT_EQ(2u, patches.values[1].size());
    EXPECT_EQ(3u, patches.valueTotals[1]);
    for (const ShaderParamsPatchEntry& entry : patches.values[1])
    {
        const uint64_t offset = entry.position - 1000;
        float first;
        std::memcpy(&first, out.data() + 8 + offset, 4);
        EXPECT_EQ(entry.name == Id("_Global") ? 2.0f : 0.0f, first);
        uint32_t header;
        // The header sits one word before the values a patch points at, and its count must agree
        // with the entry's.
        std::memcpy(&header, out.data() + 8 + offset - 4, 4);
        EXPECT_EQ(entry.writtenCount, header >> 16);
    }
}

TEST_F(GpuProgramParametersTest, TextureSectionIsBoundOnTheDeviceAndSkipped)
{
    RecordingGfxDevice device;
    // A count of two, four words per texture, and a last word that belongs to whatever follows;
    // the returned pointer has to stop in front of it.
    const uint32_t section[] = {2, 1, 2, 0, 10, 3, 4, 1, 11, 0xABCD};
    const uint8_t* after = ApplyTextureBindings(reinterpret_cast<const uint8_t*>(section), device, kShaderFragment);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&section[9]), after);
    EXPECT_EQ(1u, device.CountCalls("SetTextures"));
    const uint32_t samplers[] = {1, 5, 6, 0xABCD};
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&samplers[3]),
              ApplySamplerBindings(reinterpret_cast<const uint8_t*>(samplers), device, kShaderFragment));
}
} // namespace
