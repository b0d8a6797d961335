/*
 * Checks that Metal programs are read from binary blobs, compiled and dispatched, and that damaged
 * blobs or bad offsets yield neither a program nor a dispatch. Graphics blobs go through Make and
 * GpuProgramMetal::Create, while compute blobs go through the device and a handle. Messages are
 * read back through ConsoleCapture, and dispatches through the Metal device's draw records.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/ComputeProgramMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Tests/Runtime/GfxDevice/metal/MetalBlobTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* kVertexSource = "vertex float4 vmain(uint id [[vertex_id]]) { return float4(0); }";
const char* kKernelSource = "kernel void computeMain(uint id [[thread_position_in_grid]]) {}";

class GpuProgramMetalTest : public MetalDeviceTest
{
protected:
    // Create is handed no device, so the fixture builds one first. The returned pointer belongs to
    // the test body and is gone before TearDown destroys the device.
    std::unique_ptr<GpuProgramMetal> Make(const std::vector<uint8_t>& blob, int32_t type = GpuProgramMetal::kProgramTypeVertex)
    {
        Device();
        return std::unique_ptr<GpuProgramMetal>(GpuProgramMetal::Create(type, blob.data(), blob.size()));
    }
};
} // namespace

TEST_F(GpuProgramMetalTest, HeaderlessBlobTakesTheEntryNameFromByteFour)
{
    // The blob starts with the source offset, here 4 + 5 + 1 = 10, with the name at bytes 4 to 8
    // and its terminator at 9. With no header to read, the version stays 0.
    std::unique_ptr<GpuProgramMetal> program = Make(HeaderlessBlob("vmain", kVertexSource));
    EXPECT_EQ("vmain", program->GetEntryName());
    EXPECT_EQ(kVertexSource, program->GetSource());
    EXPECT_EQ(0u, program->GetHeader().version);
    EXPECT_EQ(1, program->GetStage());
    EXPECT_TRUE(program->IsSupported());
    ASSERT_NE(nullptr, program->GetFunction(kMetalIdentityRemap));
    EXPECT_EQ(MTLFunctionTypeVertex, program->GetFunction(kMetalIdentityRemap)->functionType());
}

TEST_F(GpuProgramMetalTest, BlobFieldsOutsideTheBlobLeaveTheProgramUnchanged)
{
    // With "vmain" the name starts at 36 and the source at 36 + 5 + 1 = 42. The cases below damage
    // copies of this blob, so the intact one has to load first to show that the damage alone
    // causes each failure.
    const std::vector<uint8_t> good = HeaderBlob("vmain", kVertexSource);
    ASSERT_EQ("vmain", Make(good)->GetEntryName());
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
    };
    std::vector<Case> cases;
    cases.push_back({"three bytes", std::vector<uint8_t>(good.begin(), good.begin() + 3)});
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // The header takes 36 bytes, and its last word lies at 32 to 35. A cut at 33 leaves one byte
    // of that word.
    cases.push_back({"version 2 without its word", std::vector<uint8_t>(good.begin(), good.begin() + 33)});
    std::vector<uint8_t> farName = good;
    // Bytes 4 to 7 hold the name offset, low byte first, so 36 becomes 0xFFFF, or 65535, far
    // beyond the blob.
    farName[4] = 0xFF;
    farName[5] = 0xFF;
    cases.push_back({"entry name past the end", farName});
    std::vector<uint8_t> farSource = good;
    // Byte 13 is the second byte of the source offset, so 42 (0x2A) becomes 0x102A, or 4138. The
    // name offset stays valid, which shows that one bad field is enough to reject the blob.
    farSource[13] = 0x10;
    cases.push_back({"source past the end", farSource});
    std::vector<uint8_t> unterminated;
    // In the headerless form this word is the source offset. The blob is 4 + 24 = 28 bytes long,
    // so 200 lies outside it, and the name runs to the last byte without a zero.
    PutU32(unterminated, 200);
    PutText(unterminated, "vmain_without_terminator", false);
    cases.push_back({"no terminator", unterminated});
    for (const Case& c : cases)
    {
        std::unique_ptr<GpuProgramMetal> program = Make(c.blob);
        EXPECT_TRUE(program->GetSource().empty()) << c.what;
        EXPECT_TRUE(program->GetEntryName().empty()) << c.what;
        // 36 is the value an unread header holds. In the far-name case the blob itself says 65535,
        // so seeing 36 proves that the rejected header was not copied into the program.
        EXPECT_EQ(36u, program->GetHeader().entryNameOffset) << c.what;
    }
}

TEST_F(GpuProgramMetalTest, CompileOptionsAndRemapDefines)
{
    Device();
    const std::string fast = kVertexSource;
    // The identity remap adds no defines, so the library's source must equal the input exactly.
    std::shared_ptr<MTLLibrary> library = CompileMetalLibrary(fast.data(), fast.size(), kMetalIdentityRemap);
    ASSERT_NE(nullptr, library);
    EXPECT_TRUE(library->FastMathEnabled());
    EXPECT_EQ(fast, library->Source());

    // The marker sits in a shader comment, so it changes how the source is compiled without
    // changing the shader itself.
    const std::string slow = std::string("// VURUZ_DISABLE_FASTMATH\n") + kVertexSource;
    library = CompileMetalLibrary(slow.data(), slow.size(), kMetalIdentityRemap);
    ASSERT_NE(nullptr, library);
    EXPECT_FALSE(library->FastMathEnabled());

    // Nibble k = k in both halves; only the identity value itself compiles without defines.
    library = CompileMetalLibrary(fast.data(), fast.size(), 0x7654321076543210ull);
    ASSERT_NE(nullptr, library);
    EXPECT_EQ("#define XLT_REMAP_I {0,1,2,3,4,5,6,7}\n#define XLT_REMAP_O {0,1,2,3,4,5,6,7}\n" + fast, library->Source());
}

TEST_F(GpuProgramMetalTest, CompileErrorsAndMissingEntryPointsArePrinted)
{
    Device();
    {
        // This capture must end before the next one starts: both use the same print hook, and the
        // destructor clears it.
        ConsoleCapture console;
        std::unique_ptr<GpuProgramMetal> program =
            Make(HeaderBlob("vmain", std::string(kVertexSource) + "\n" + kMTLCompileErrorMarker));
        EXPECT_FALSE(program->IsSupported());
        ASSERT_GE(console.lines.size(), 3u);
        EXPECT_EQ("compilation failed: error marker in the source\n\n\n", console.lines[0]);
        // The source has two lines, and this entry holds just the first with its newline, so the
        // source is printed in pieces rather than as one message.
        EXPECT_EQ(std::string(kVertexSource) + "\n", console.lines[1]);
    }
    ConsoleCapture console;
    // The source compiles but defines vmain, not "other", so the failure comes from the
    // entry-point lookup.
    std::unique_ptr<GpuProgramMetal> program = Make(HeaderBlob("other", kVertexSource));
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ((std::vector<std::string>{"Metal: Failed to get shader entry point 'other'\n"}), console.lines);
}

TEST_F(GpuProgramMetalTest, ComputeProgramsFromTheirBlobs)
{
    // Must be set before Device(), because the Metal device is built from m_Settings on first use.
    m_Settings.maxThreadsPerThreadgroup = 1024;
    Device();
    {
        ConsoleCapture console;
        // 32 * 32 * 2 = 2048 threads, twice the limit set above. That gives a warning but still a
        // usable program, so the handle is expected to be filled.
        const std::vector<uint8_t> blob = ComputeBlob(kKernelSource, 32, 32, 2);
        ComputeProgramHandle handle;
        Device().CreateComputeProgram(handle, "K", blob.data(), uint32_t(blob.size()));
        ASSERT_NE(nullptr, handle.object);
        const ComputeProgramMetal& program = *static_cast<ComputeProgramMetal*>(handle.object);
        EXPECT_EQ(32u, program.threadGroupSize[0]);
        EXPECT_EQ(2u, program.threadGroupSize[2]);
        EXPECT_EQ((std::vector<std::string>{"Metal: Compute shader (K) has 2048 threads in a threadgroup which is more "
                                            "than the supported max of 1024 in this device\n"}),
                  console.lines);
        Device().DestroyComputeProgram(handle);
        EXPECT_EQ(nullptr, handle.object);
    }
    {
        ConsoleCapture console;
        const std::vector<uint8_t> blob = ComputeBlob("kernel void otherMain(uint id) {}", 8, 8, 1);
        ComputeProgramHandle handle;
        Device().CreateComputeProgram(handle, "K", blob.data(), uint32_t(blob.size()));
        EXPECT_EQ(nullptr, handle.object);
        EXPECT_EQ((std::vector<std::string>{"Metal: Failed to get shader entry point\n"}), console.lines);
    }
    // Shorter than its thread-group size: no program, and nothing read before the blob.
    for (uint32_t size : {0u, 1u, 11u})
    {
        // The size takes the last 12 bytes, three words, so 11 is the longest length that cannot
        // hold it.
        const std::vector<uint8_t> blob(size, 'k');
        ComputeProgramHandle handle;
        Device().CreateComputeProgram(handle, "K", blob.data(), size);
        EXPECT_EQ(nullptr, handle.object) << size;
    }
}

TEST_F(GpuProgramMetalTest, IndirectDispatchArgumentsMustLieInTheBuffer)
{
    Device();
    const std::vector<uint8_t> blob = ComputeBlob(kKernelSource, 8, 8, 1);
    ComputeProgramHandle handle;
    Device().CreateComputeProgram(handle, "K", blob.data(), uint32_t(blob.size()));
    ASSERT_NE(nullptr, handle.object);

    GfxBufferDesc desc;
    desc.size = 32;
    desc.target = 0x100; // indirect arguments
    std::vector<uint8_t> arguments(32, 0);
    const uint32_t counts[3] = {3, 2, 1};
    std::memcpy(arguments.data() + 16, counts, sizeof(counts));
    GfxBuffer* buffer = Device().CreateBuffer(desc);
    Device().InitBuffer(buffer, arguments.data());
    ASSERT_NE(nullptr, static_cast<BufferMetal*>(buffer)->GetData());

    for (bool gpuReads : {false, true})
    {
        // Switches between the GPU reading the counts from the buffer and the CPU reading them
        // first. The caps are global, and DestroyDevice puts them back after the test.
        GetGraphicsCapsMetalForUpdate().metalIndirectDraw = gpuReads;
        struct Case
        {
            uint32_t offset;
            bool dispatched;
        };
        // At 16 the counts (3, 2, 1); at 0 three zeros; 24 and beyond reach past the buffer.
        for (const Case& c : {Case{16, true}, Case{0, gpuReads}, Case{24, false}, Case{0xFFFFFFF8u, false}})
        {
            MetalDevice().ClearDrawRecords();
            // The arguments take 12 bytes, so offset 24 would end at 36 in a buffer of 32. For
            // 0xFFFFFFF8 a 32-bit sum wraps to 4 and would look valid, so the range check must not
            // overflow. The zeros at offset 0 are skipped when the CPU reads them, but are still
            // dispatched when the GPU does.
            Device().DispatchComputeProgramIndirect(handle, buffer, c.offset);
            const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
            EXPECT_EQ(c.dispatched ? 1u : 0u, records.size()) << c.offset << " " << gpuReads;
            // The group counts are known at record time just when the CPU has read them, so they
            // are compared on that path alone.
            if (!gpuReads && c.dispatched && !records.empty())
            {
                EXPECT_EQ(3u, records[0].threadgroups.width);
                EXPECT_EQ(2u, records[0].threadgroups.height);
            }
        }
    }
    Device().DeleteBuffer(buffer);
    Device().DestroyComputeProgram(handle);
}
