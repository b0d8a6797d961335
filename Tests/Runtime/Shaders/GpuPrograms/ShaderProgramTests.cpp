/*
 * Checks how shader programs choose among keyword variants, how variant blobs are decoded and how
 * sub-programs are made from stored descriptions. Variants are built directly or through a
 * description, handed to a program or to the creation function, and judged by returned pointer,
 * status and log entries. Keyword sets are built from names through the registry, so equal names
 * give equal sets. Device, factory and capabilities are process-wide state, so the tests that
 * change them also put them back.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
ShaderKeywordSet Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(GetShaderKeywordIndex(name));
    return set;
}

ShaderFormSubProgram* Variant(const ShaderKeywordSet& keywords, int32_t type = 24)
{
    const uint8_t code[4] = {1, 2, 3, 4};
    return new ShaderFormSubProgram("Test", type, code, sizeof(code), nullptr, keywords);
}

// Releases the program when the test leaves scope, also when an ASSERT returns early. Variants
// passed to AddSubProgram are not deleted by the tests.
struct ProgramHolder
{
    ShaderFormProgram* program = ShaderFormProgram::Create(kMemShader, 4, 1, 0);
    ~ProgramHolder() { program->Release(); }
};

TEST(ShaderFormProgramTest, BestVariantScoring)
{
    ProgramHolder holder;
    ShaderFormProgram& program = *holder.program;
    ShaderFormSubProgram* a = Variant(Keywords({"KW_A"}));
    ShaderFormSubProgram* ab = Variant(Keywords({"KW_A", "KW_B"}));
    ShaderFormSubProgram* c = Variant(Keywords({"KW_C"}));
    ShaderFormSubProgram* c2 = Variant(Keywords({"KW_C"}));
    program.AddSubProgram(a);
    program.AddSubProgram(ab);
    program.AddSubProgram(c);
    program.AddSubProgram(c2);
    int status = -1;
    // The second round repeats the same requests, so an answer remembered from the first round has
    // to agree with a freshly scored one.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(a, program.GetMatchingSubProgram(Keywords({"KW_A"}), nullptr, status));
        EXPECT_EQ(ShaderFormProgram::kStatusFound, status);
        ShaderKeywordSet chosen;
        // Of the requested A, B and C, the variant ab covers two keywords while a, c and c2 cover
        // one each, so ab wins. The chosen set is ab's own and lacks KW_C.
        EXPECT_EQ(ab, program.GetMatchingSubProgram(Keywords({"KW_A", "KW_B", "KW_C"}), &chosen, status));
        EXPECT_EQ(Keywords({"KW_A", "KW_B"}), chosen);
        // c and c2 carry the same keywords and tie; the one added first wins. KW_D belongs to no
        // variant and does not stop the match.
        EXPECT_EQ(c, program.GetMatchingSubProgram(Keywords({"KW_C", "KW_D"}), nullptr, status));
    }
    // Removal goes by the whole set: ab also contains KW_A but stays, which leaves 3 of 4. The
    // request after it was answered with a in both rounds, so a remembered pointer to the removed
    // variant would show up here.
    program.RemoveSubProgramsWithKeywords({Keywords({"KW_A"})});
    EXPECT_EQ(3, program.GetSubProgramCount());
    EXPECT_NE(a, program.GetMatchingSubProgram(Keywords({"KW_A"}), nullptr, status));
}

TEST(ShaderFormProgramTest, EmptyProgramGivesNone)
{
    ShaderFormProgram* program = ShaderFormProgram::Create(kMemShader, 0, 2, -1);
    int status = -1;
    // Even the empty keyword set finds nothing when no variant was added; the result is null
    // rather than some default variant.
    EXPECT_EQ(nullptr, program->GetMatchingSubProgram(ShaderKeywordSet(), nullptr, status));
    EXPECT_FALSE(program->IsValid());
    program->Release();
}

// Counts factory calls across a test. SetUp sets it back to 0, so the expected count does not
// depend on tests that ran earlier.
int s_FactoryCalls = 0;
// Returns a real object with the unsupported flag set, so the failure is told by the flag and not
// by a null pointer.
GpuProgram* UnsupportedProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    ++s_FactoryCalls;
    GpuProgram* program = new GpuProgram();
    program->SetUnsupported(true);
    return program;
}

// Installs one recording Metal device as both the current and the real device for the length of a
// test.
class MetalDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.reset(new RecordingGfxDevice(kGfxRendererMetal));
        SetGfxDevice(device.get());
        SetRealGfxDevice(device.get());
        s_FactoryCalls = 0;
    }
    void TearDown() override
    {
        // The global pointers are cleared here because the device itself is freed later, with the
        // fixture's member. The factory is cleared too, so a following test does not run the one
        // installed by this test.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        SetMetalGpuProgramFactory(nullptr);
        ResetGraphicsCaps();
    }
    std::unique_ptr<RecordingGfxDevice> device;
};

TEST_F(MetalDeviceTest, UnsupportedVariantFailsOnce)
{
    SetMetalGpuProgramFactory(&UnsupportedProgramFactory);
    ProgramHolder holder;
    holder.program->AddSubProgram(Variant(Keywords({"KW_A"})));
    int status = -1;
    ShaderKeywordSet chosen;
    // The request that runs into the failure still returns the variant, with kStatusFailed as the
    // only sign of trouble.
    EXPECT_NE(nullptr, holder.program->GetMatchingSubProgram(Keywords({"KW_A"}), &chosen, status));
    EXPECT_EQ(ShaderFormProgram::kStatusFailed, status);
    for (int i = 0; i < 3; ++i)
    {
        // From then on the variant is no longer offered: the result is null while the status reads
        // kStatusFound, so a caller has to look at the pointer as well as the status.
        EXPECT_EQ(nullptr, holder.program->GetMatchingSubProgram(Keywords({"KW_A"}), &chosen, status));
        EXPECT_EQ(ShaderFormProgram::kStatusFound, status);
    }
    // Four requests led to a single factory call, so a failed variant is not compiled again each
    // time it is asked for.
    EXPECT_EQ(1, s_FactoryCalls);
}

TEST(ShaderFormProgramTest, ConcurrentRequests)
{
    ProgramHolder holder;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back("KW_CONCURRENT_" + std::to_string(i));
    std::vector<ShaderFormSubProgram*> variants;
    for (const std::string& name : names)
    {
        variants.push_back(Variant(Keywords({name.c_str()})));
        holder.program->AddSubProgram(variants.back());
    }
    std::vector<std::thread> threads;
    // One counter per thread, so the threads need no lock to write them; they are read only after
    // the joins.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
            {
                // The threads start one name apart, so in the same round they ask for different
                // variants.
                const int i = (round + t) % 8;
                int status = 0;
                ShaderKeywordSet request = Keywords({names[i].c_str()});
                // The extra index runs from 100 to 149 and makes the requests differ even for the
                // same name. Names repeat every 8 rounds and indices every 50, so a thread goes
                // through 200 rounds without repeating a pair, which keeps new requests coming
                // while other threads look up theirs.
                request.Enable(100 + round % 50);
                if (holder.program->GetMatchingSubProgram(request, nullptr, status) != variants[i])
                    ++mismatches[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int mismatch : mismatches)
        EXPECT_EQ(0, mismatch);
}

// Writes one description in several blob versions and expects the same decoded program, apart from
// what an older layout cannot hold.
TEST(SubProgramBlobReaderTest, VersionsAndLayouts)
{
    struct Case
    {
        uint32_t version;
        bool hasStructs;
        bool textureFlags;
    };
    // The versions sit on both sides of the layout changes: structures are read from 201703280 on,
    // the multisampling flag from 201708220 on, and a sampler index of its own above 201802149.
    for (const Case& c : {Case{201609010u, false, false}, Case{201703279u, false, false}, Case{201703280u, true, false},
                          Case{201708219u, true, false}, Case{201708220u, true, true}, Case{201802150u, true, true}})
    {
        ShaderBlobEntryDescription description;
        description.version = c.version;
        description.programType = 24;
        description.keywords = {"KW_BLOB_A", "KW_BLOB_B"};
        description.code = {'c', 'o', 'd', 'e', '!'};
        description.sourceMask = 0x3;
        // The binding with source 4 adds bit 4 to the source mask, so the expected m_SourceMap is
        // 0x10 | 0x3 = 0x13.
        description.bindings = {{4, 13}};
        // A new description already has blocks[0], which takes the parameters outside any constant
        // buffer; "CB" is appended after it. That is why one vector parameter is expected on the
        // program itself and one matrix inside the buffer.
        description.blocks[0].parameters.push_back({"_Loose", 0, 1, 4, false, 0, 0});
        ShaderBlobEntryDescription::ConstantBufferBlock buffer;
        buffer.name = "CB";
        buffer.size = 64;
        buffer.parameters.push_back({"_InBuffer", 0, 4, 4, true, 0, 16});
        buffer.structures.push_back({"Light", 32, 1, 16, {{"color", 0, 1, 4, false, 0, 0}}});
        description.blocks.push_back(buffer);
        // Above 201802149 the dimension moves into the flags: (4 << 1) | 1 = 9 holds dimension 4
        // and the multisampling bit, and the field before it carries sampler 2. In earlier
        // versions that field is the dimension itself and the flags are just 1.
        const uint32_t textureFlags = c.version > 201802149u ? (4u << 1) | 1u : 1u;
        description.resources.push_back({"_MainTex", 0, 3, c.version > 201802149u ? 2u : 4u, textureFlags});
        description.resources.push_back({"CB", 1, 5, 0, 0});
        const std::vector<uint8_t> bytes = WriteShaderBlobEntry(description);

        SubProgramBlobContents contents =
            ReadSubProgramFromBlob(bytes.data(), bytes.data() + bytes.size());
        ASSERT_NE(nullptr, contents.program) << c.version;
        const SerializedSubProgram& program = *contents.program;
        EXPECT_EQ(24, program.m_GpuProgramType);
        EXPECT_EQ(Keywords({"KW_BLOB_A", "KW_BLOB_B"}), program.m_KeywordSet);
        // The code is reported as an offset and a length into the blob, so the blob's bytes must
        // still be alive when it is read.
        EXPECT_EQ("code!", std::string(reinterpret_cast<const char*>(bytes.data()) + contents.codeOffset,
                                       contents.codeLength));
        EXPECT_EQ((1 << 4) | 0x3, program.m_Channels.m_SourceMap);
        ASSERT_EQ(1u, program.m_VectorParams.size());
        ASSERT_EQ(1u, program.m_ConstantBuffers.size());
        EXPECT_EQ(1u, program.m_ConstantBuffers[0].m_MatrixParams.size());
        EXPECT_EQ(c.hasStructs ? 1u : 0u, program.m_ConstantBuffers[0].m_StructParams.size());
        ASSERT_EQ(1u, program.m_TextureParams.size());
        const TextureParameter& texture = program.m_TextureParams[0];
        // The dimension has to come out as 4 whichever field it was stored in.
        EXPECT_EQ(4, texture.m_Dim) << c.version;
        EXPECT_EQ(c.textureFlags, texture.m_MultiSampled) << c.version;
        EXPECT_EQ(c.version > 201802149u ? 2 : 0, texture.m_SamplerIndex);
        EXPECT_EQ(1u, program.m_ConstantBufferBindings.size());
        EXPECT_EQ(24, PeekSubProgramBlobType(bytes.data(), bytes.size()));

        // Every truncation fails cleanly.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_EQ(nullptr, ReadSubProgramFromBlob(bytes.data(), bytes.data() + cut).program) << cut;
    }
    // One below the lowest version accepted above. The reader gives no program, and the peek
    // function gives 0 rather than the stored type 24.
    ShaderBlobEntryDescription tooOld;
    tooOld.version = 201609009u;
    tooOld.programType = 24;
    const std::vector<uint8_t> old = WriteShaderBlobEntry(tooOld);
    EXPECT_EQ(nullptr, ReadSubProgramFromBlob(old.data(), old.data() + old.size()).program);
    EXPECT_EQ(0, PeekSubProgramBlobType(old.data(), old.size()));
}

// A shader object whose blob holds the given entries.
class BlobShader : public ShaderObjectInterface
{
public:
    std::vector<std::vector<uint8_t>> entries;
    const char* GetShaderName() const override { return "Tests/BlobShader"; }
    // The returned pointer leads into the entry's own vector, so it holds only while that entry is
    // neither changed nor moved. An index past the end returns false and leaves both outputs
    // untouched.
    bool GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const override
    {
        if (index >= entries.size())
            return false;
        data = entries[index].data();
        length = static_cast<uint32_t>(entries[index].size());
        return true;
    }
    ShaderObjectInterface* FindReferencedShader(const char*) const override { return nullptr; }
    ShaderFormShader* GetShaderForm() const override { return nullptr; }
};

TEST(CreateShaderSubProgramTest, TruncatedEntryFallsBackWithWarning)
{
    BlobShader shader;
    ShaderBlobEntryDescription description;
    description.programType = 24;
    std::vector<uint8_t> entry = WriteShaderBlobEntry(description);
    // Cut after the header and the (empty) code.
    entry.resize(32);
    shader.entries.push_back(entry);
    SerializedSubProgram stored;
    stored.m_BlobIndex = 0;
    stored.m_GpuProgramType = 24;
    TestLogRecorder log;
    // The unreadable entry costs one warning, which names the shader, but the call still returns a
    // sub-program instead of null.
    std::unique_ptr<ShaderFormSubProgram> made(CreateShaderSubProgram(stored, nullptr, &shader));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Failed to load GpuProgram from binary shader data in 'Tests/BlobShader'.", log.Entries()[0].message);
    EXPECT_NE(nullptr, made);
}

TEST(CreateShaderSubProgramTest, TierRequirementsAndLimits)
{
    ResetGraphicsCaps();
    SerializedSubProgram stored;
    stored.m_GpuProgramType = 24;
    // With freshly reset capabilities, tier 1 is refused and tier 2 is accepted. The first tier 2
    // attempt still fails, because the required bit 0x4000 is not among the capabilities.
    stored.m_ShaderHardwareTier = 1;
    EXPECT_EQ(nullptr, CreateShaderSubProgram(stored, nullptr, nullptr));
    stored.m_ShaderHardwareTier = 2;
    stored.m_ShaderRequirements = 0x4000;
    EXPECT_EQ(nullptr, CreateShaderSubProgram(stored, nullptr, nullptr));
    // 0x4001 contains the required 0x4000; the additional bit does not matter, and the same
    // description now succeeds.
    GetGraphicsCapsForUpdate().shaderCaps = 0x4001;
    std::unique_ptr<ShaderFormSubProgram> made(CreateShaderSubProgram(stored, nullptr, nullptr));
    EXPECT_NE(nullptr, made);

    // Two textures against a limit of one. The description still meets the tier and the
    // requirements, so the null results below come from the texture count.
    GetGraphicsCapsForUpdate().maxTextureUnits = 1;
    stored.AddTextureParam("_A", 0, 0, false, 2);
    stored.AddTextureParam("_B", 1, 1, false, 2);
    // The message is posted once only, so an earlier posting has to be forgotten first. Both calls
    // below fail, yet one log entry is expected.
    ClearPostedOnceMessages();
    TestLogRecorder log;
    EXPECT_EQ(nullptr, CreateShaderSubProgram(stored, nullptr, nullptr));
    EXPECT_EQ(nullptr, CreateShaderSubProgram(stored, nullptr, nullptr));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Shader '<unknown shader>' uses 2 texture parameters, more than the 1 supported by the current "
              "graphics device.",
              log.Entries()[0].message);
    ResetGraphicsCaps();
}

TEST(CreateShaderSubProgramTest, MetalInputRenumbering)
{
    struct Case
    {
        std::vector<int> targets;
        size_t warnings;
    };
    for (const Case& c : {Case{{13, 14, 15, 16}, 0}, Case{{0, 1, 2, 3}, 1}})
    {
        SerializedSubProgram stored;
        stored.m_GpuProgramType = 23;
        // Binds sources 0 to 3 to the given targets. Targets 13 to 16 pass silently and targets 0
        // to 3 cause one warning, but both cases end with the inputs numbered 0 to 3 in order.
        for (int i = 0; i < 4; ++i)
            stored.m_Channels.Bind(i, c.targets[i]);
        TestLogRecorder log;
        std::unique_ptr<ShaderFormSubProgram> made(CreateShaderSubProgram(stored, nullptr, nullptr));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(c.warnings, log.Entries().size());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i, made->GetInputBindings()[i]);
        // The first slot after the four bound inputs stays at -1, the mark for an unused one.
        EXPECT_EQ(-1, made->GetInputBindings()[4]);
    }
}

TEST_F(MetalDeviceTest, ConstantBufferKinds)
{
    SerializedSubProgram stored;
    stored.m_GpuProgramType = 24;
    stored.AddConstantBuffer("VuruzInstancingProps", 64);
    stored.AddConstantBuffer("VuruzStereoGlobals", 1088);
    // A size of 20 is not a multiple of 16 and is reported as 32, the next multiple. That differs
    // from the expected 16, so the buffer gets kind 0, like "Plain", and a warning is logged. The
    // two buffers before it are accepted with kinds 1 and 2.
    stored.AddConstantBuffer("VuruzStereoEyeIndex", 20);
    stored.AddConstantBuffer("Plain", 48);
    TestLogRecorder log;
    std::unique_ptr<ShaderFormSubProgram> made(CreateShaderSubProgram(stored, nullptr, nullptr));
    ASSERT_NE(nullptr, made);
    const auto& buffers = made->GetParameters().GetConstantBuffers();
    ASSERT_EQ(4u, buffers.size());
    EXPECT_EQ(1, buffers[0].kind);
    EXPECT_EQ(2, buffers[1].kind);
    EXPECT_EQ(0, buffers[2].kind);
    EXPECT_EQ(0, buffers[3].kind);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Expected size of VuruzStereoEyeIndex constant buffer is 16, but found 32 in shader '<unknown shader>'. "
              "Stereo rendering may not work.",
              log.Entries()[0].message);
}
} // namespace
