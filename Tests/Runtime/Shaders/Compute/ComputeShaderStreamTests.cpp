/*
 * Checks the binary form of a compute shader in both directions. A ComputeShaderDescription goes
 * through Write to become bytes, and Read or ReadInto turns bytes into a ComputeShader and answers
 * where the reader stopped, which for an intact stream is its end. One test pins the layout byte
 * by byte; the others compare a round trip, edit or cut the bytes, or read a second time into a
 * loaded shader. Reading fills the shader's data; kernels and device programs are built by the
 * AwakeFromLoad that follows.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Tests/Runtime/Shaders/Compute/ComputeTestSupport.h"
#include "Tools/DataTool/Shaders/ComputeShaderWriter.h"

namespace
{
class ComputeShaderStreamTest : public ComputeTest
{
protected:
    std::vector<uint8_t> Write(const ComputeShaderDescription& description)
    {
        ObjectBody body;
        std::string error;
        // A failed write is recorded but does not end the test, so the caller goes on with
        // whatever bytes the body holds.
        EXPECT_TRUE(MakeComputeShaderBody(description, body, error)) << error;
        return body.bytes;
    }
    // Reads the bytes into a new shader through blocks of 16 bytes, so that values cross block ends.
    // Answers where the reader stopped.
    uint64_t Read(const std::vector<uint8_t>& stored, ComputeShader*& shader, bool* outOfBounds = nullptr)
    {
        shader = &NewComputeShader("");
        return ReadInto(stored, *shader, outOfBounds);
    }
    // Reads into a shader the caller already has, which lets a test read twice into the same one.
    uint64_t ReadInto(const std::vector<uint8_t>& stored, ComputeShader& shader, bool* outOfBounds = nullptr)
    {
        const size_t kBlock = 16;
        std::vector<uint8_t> bytes(stored);
        // Rounds up past the next block end: 84 bytes become 96, 32 become 48, and an empty stream
        // still gets one block of 16. The block pointers below point into this vector, so its size
        // must be final here.
        bytes.resize((bytes.size() / kBlock + 1) * kBlock, 0);
        std::vector<uint8_t*> blocks;
        for (size_t offset = 0; offset < bytes.size(); offset += kBlock)
            blocks.push_back(bytes.data() + offset);
        // The cacher gets the stored length, not the padded one, so the added zeros count as lying
        // outside the stream.
        MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(stored.size()), kBlock);
        BinaryStreamReadTransfer transfer;
        transfer.GetCachedReader().Init(&cacher, 0, stored.size());
        shader.Transfer(transfer);
        if (outOfBounds != nullptr)
            *outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
        return transfer.GetCachedReader().End();
    }

    // The smallest description used here: one variant with one kernel, two bytes of code and no
    // resources. It is written as 84 bytes, and tests that patch the bytes rely on that layout.
    static ComputeShaderDescription Tiny()
    {
        ComputeShaderDescription description;
        description.name = "cs";
        ComputeShaderVariant variant;
        variant.targetRenderer = kGfxRendererMetal;
        ComputeShaderKernel kernel;
        kernel.name = FastPropertyName("k");
        const uint8_t code[] = {'a', 'b'};
        kernel.code.assign(code, code + 2);
        kernel.threadGroupSize[0] = 1;
        kernel.threadGroupSize[1] = 2;
        kernel.threadGroupSize[2] = 3;
        variant.kernels.push_back(kernel);
        variant.resourcesResolved = true;
        description.variants.push_back(variant);
        return description;
    }
};

// Appends the value with its lowest byte first, so 16 becomes the bytes 16, 0, 0, 0.
void Word(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ExpectSameResource(const ComputeShaderResource& a, const ComputeShaderResource& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.generatedName, b.generatedName);
    EXPECT_EQ(a.bindPoint, b.bindPoint);
    EXPECT_EQ(a.samplerBindPoint, b.samplerBindPoint);
    EXPECT_EQ(a.texDimension, b.texDimension);
}

void ExpectSameResources(const dynamic_array<ComputeShaderResource>& a, const dynamic_array<ComputeShaderResource>& b)
{
    // A failed assertion ends this helper and not the calling test, but it keeps the loop from
    // indexing past the shorter array.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectSameResource(a[i], b[i]);
}
} // namespace

TEST_F(ComputeShaderStreamTest, TheStoredLayoutByteForByte)
{
    std::vector<uint8_t> expected;
    Word(expected, 2);
    // The length before the name counts its two characters; the zeros fill up to the next multiple
    // of four.
    expected.insert(expected.end(), {'c', 's', 0, 0});
    Word(expected, 1);  // variants
    Word(expected, 16); // targetRenderer
    Word(expected, 0);  // targetLevel
    Word(expected, 1);  // kernels
    Word(expected, 1);
    expected.insert(expected.end(), {'k', 0, 0, 0});
    // Five empty lists lie between the kernel's name and its code, each a count of 0.
    for (int list = 0; list < 5; ++list)
        Word(expected, 0);
    Word(expected, 2);
    expected.insert(expected.end(), {'a', 'b', 0, 0});
    // The group sizes are stored like an array, with their count of 3 in front.
    for (uint32_t value : {3u, 1u, 2u, 3u})
        Word(expected, value);
    Word(expected, 0); // constant buffers
    // The flag takes one byte and is padded to four, which ends the stream at byte 84.
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(expected, Write(Tiny()));
}

TEST_F(ComputeShaderStreamTest, AVariantReadsBackAsWritten)
{
    ComputeShaderDescription description;
    description.name = "Blur";
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererOpenGLES3x;
    variant.targetLevel = 3;
    variant.constantBuffers.push_back(
        MakeConstantBuffer("Globals", 96, {MakeParam("_Scale", 0, 0, 0, 1, 1), MakeParam("_Mat", 5, 16, 2, 4, 4)}));
    variant.constantBuffers.push_back(MakeConstantBuffer("Other", 16, {MakeParam("_Other", 1, 0, 0, 1, 4)}));
    // The kernels differ in their code byte and in the last group size, 4, 6 and 5, so a mixed-up
    // order would show.
    for (const char* name : {"Main", "Second", "Third"})
    {
        ComputeShaderKernel kernel = MakeKernel(name, {"Globals", "Other"});
        kernel.textures.push_back(MakeResource("_Input", 3, 4));
        kernel.builtinSamplers.push_back(ComputeShaderBuiltinSampler{0x1234, 6});
        kernel.inBuffers.push_back(MakeResource("_Data", 1));
        kernel.outBuffers.push_back(MakeResource("_Result", 2, 5));
        kernel.code.push_back(static_cast<uint8_t>(name[0]));
        kernel.threadGroupSize[2] = static_cast<uint32_t>(std::strlen(name));
        variant.kernels.push_back(kernel);
    }
    description.variants.push_back(variant);
    const std::vector<uint8_t> bytes = Write(description);

    ComputeShader* shader = nullptr;
    // Stopping short of the end or beyond it would mean that reader and writer disagree about a
    // field's size.
    EXPECT_EQ(bytes.size(), Read(bytes, shader));
    EXPECT_STREQ("Blur", shader->GetName());
    ASSERT_EQ(1u, shader->GetVariants().size());
    const ComputeShaderVariant& read = shader->GetVariants()[0];
    EXPECT_EQ(11, read.targetRenderer);
    EXPECT_EQ(3, read.targetLevel);
    EXPECT_FALSE(read.resourcesResolved);
    ASSERT_EQ(2u, read.constantBuffers.size());
    for (size_t i = 0; i < 2; ++i)
    {
        const ComputeShaderCB& a = variant.constantBuffers[i];
        const ComputeShaderCB& b = read.constantBuffers[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.byteSize, b.byteSize);
        ASSERT_EQ(a.params.size(), b.params.size());
        for (size_t p = 0; p < a.params.size(); ++p)
        {
            EXPECT_EQ(a.params[p].name, b.params[p].name);
            EXPECT_EQ(a.params[p].type, b.params[p].type);
            EXPECT_EQ(a.params[p].offset, b.params[p].offset);
            EXPECT_EQ(a.params[p].arraySize, b.params[p].arraySize);
            EXPECT_EQ(a.params[p].rowCount, b.params[p].rowCount);
            EXPECT_EQ(a.params[p].colCount, b.params[p].colCount);
        }
    }
    ASSERT_EQ(3u, read.kernels.size());
    for (size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const ComputeShaderKernel& a = variant.kernels[k];
        const ComputeShaderKernel& b = read.kernels[k];
        EXPECT_EQ(a.name, b.name);
        ExpectSameResources(a.cbs, b.cbs);
        ExpectSameResources(a.textures, b.textures);
        ExpectSameResources(a.inBuffers, b.inBuffers);
        ExpectSameResources(a.outBuffers, b.outBuffers);
        ASSERT_EQ(1u, b.builtinSamplers.size());
        EXPECT_EQ(0x1234u, b.builtinSamplers[0].sampler);
        EXPECT_EQ(6, b.builtinSamplers[0].bindPoint);
        EXPECT_EQ(std::vector<uint8_t>(a.code.begin(), a.code.end()),
                  std::vector<uint8_t>(b.code.begin(), b.code.end()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(a.threadGroupSize[i], b.threadGroupSize[i]);
        // Resolution data is the device's, never stored.
        EXPECT_EQ(~uint64_t(0), b.textures[0].resolutionData);
    }
}

TEST_F(ComputeShaderStreamTest, ThreadGroupSizesBeyondThreeAreReadPast)
{
    std::vector<uint8_t> bytes = Write(Tiny());
    // The group sizes start 20 bytes before the end: {count, x, y, z}, then the buffer list and the flag.
    const size_t at = bytes.size() - 24;
    ASSERT_EQ(3u, bytes[at]);
    // In Tiny's 84 bytes the count is at 60, the sizes at 64, 68 and 72, and the buffer count at
    // 76. The fourth size goes in at 76; if the reader left it there, 99 would be taken for the
    // number of constant buffers.
    bytes[at] = 4;
    std::vector<uint8_t> extra;
    Word(extra, 99);
    bytes.insert(bytes.begin() + static_cast<long>(at + 16), extra.begin(), extra.end());

    ComputeShader* shader = nullptr;
    EXPECT_EQ(bytes.size(), Read(bytes, shader));
    const ComputeShaderVariant& variant = shader->GetVariants()[0];
    const ComputeShaderKernel& kernel = variant.kernels[0];
    EXPECT_EQ(1u, kernel.threadGroupSize[0]);
    EXPECT_EQ(2u, kernel.threadGroupSize[1]);
    EXPECT_EQ(3u, kernel.threadGroupSize[2]);
    EXPECT_TRUE(variant.constantBuffers.empty());
    EXPECT_TRUE(variant.resourcesResolved);

    // Fewer than three keep what the kernel held.
    bytes = Write(Tiny());
    // The first size stays at 64, while the bytes from 68 to 75, y and z, are cut out. The new
    // shader's kernel then shows 0 for y.
    bytes[at] = 1;
    bytes.erase(bytes.begin() + static_cast<long>(at + 8), bytes.begin() + static_cast<long>(at + 16));
    EXPECT_EQ(bytes.size(), Read(bytes, shader));
    EXPECT_EQ(1u, shader->GetVariants()[0].kernels[0].threadGroupSize[0]);
    EXPECT_EQ(0u, shader->GetVariants()[0].kernels[0].threadGroupSize[1]);
    EXPECT_TRUE(shader->GetVariants()[0].resourcesResolved);
}

TEST_F(ComputeShaderStreamTest, CutOrCorruptStreamsStayInsideTheirBytes)
{
    ComputeShaderDescription description = Tiny();
    description.variants[0].constantBuffers.push_back(
        MakeConstantBuffer("Globals", 16, {MakeParam("_Scale", 0, 0, 0, 1, 1)}));
    description.variants[0].kernels[0].textures.push_back(MakeResource("_Input", 0, 2));
    const std::vector<uint8_t> bytes = Write(description);
    ComputeLog quiet;
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        ComputeShader* shader = nullptr;
        bool outOfBounds = false;
        Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)), shader, &outOfBounds);
        // Only the padding after the last flag may be missing without the reader noticing.
        EXPECT_EQ(length + 3 < bytes.size(), outOfBounds);
        // What was read builds without reaching past it.
        shader->AwakeFromLoad(kAwakeFromLoadDidLoad);
        DeleteObject(shader);
    }
    // Huge counts are refused before anything is allocated for them.
    std::vector<uint8_t> hostile = bytes;
    // Starts behind the name, which takes the first 8 bytes, and sets one word at a time to
    // 0x7FFFFFFF, the largest signed 32-bit value. Counts and plain values are hit alike; the test
    // asks that reading, loading and deleting get through, not what they yield.
    for (size_t at = 8; at + 4 <= hostile.size(); at += 4)
    {
        std::vector<uint8_t> copy = hostile;
        copy[at] = 0xFF;
        copy[at + 1] = 0xFF;
        copy[at + 2] = 0xFF;
        copy[at + 3] = 0x7F;
        ComputeShader* shader = nullptr;
        Read(copy, shader);
        shader->AwakeFromLoad(kAwakeFromLoadDidLoad);
        DeleteObject(shader);
    }
}

TEST_F(ComputeShaderStreamTest, ARereadDropsTheKernelsBuiltBefore)
{
    ComputeShaderDescription description = Tiny();
    description.variants[0].kernels[0].inBuffers.push_back(MakeResource("_Data", 0));
    description.variants[0].kernels.push_back(description.variants[0].kernels[0]);
    ComputeShader* shader = nullptr;
    Read(Write(description), shader);
    shader->AwakeFromLoad(kAwakeFromLoadDidLoad);
    ASSERT_EQ(2, shader->GetKernelCount());

    // The new data has one kernel; until it is loaded no old kernel index reaches it.
    ReadInto(Write(Tiny()), *shader);
    // Reading by itself must retire the old kernels, since no AwakeFromLoad has run yet when the
    // two calls below use index 1.
    ComputeLog log;
    EXPECT_FALSE(shader->SetBufferParam(1, FastPropertyName("_Data"), 1, false));
    EXPECT_FALSE(shader->Dispatch(1, 1, 1, 1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Kernel index (1) out of range", "Kernel index (1) out of range"}),
              log.Messages());
    // Cleared after the read, so the two destroy calls counted below come from the load.
    m_Device.ClearCalls();
    shader->AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The old programs were released before the new ones were made.
    EXPECT_EQ(2u, m_Device.CountCalls("DestroyComputeProgram"));
    EXPECT_EQ(1, shader->GetKernelCount());
}
