/*
 * Checks the exact bytes that graphics commands take in a threaded stream, and that reading them
 * gives the arguments back. The larger records go through a Visit function that accepts a writer
 * or a reader, so one description of the layout serves both directions. A test writes into the
 * fixture's stream, compares offsets and sizes, then copies the bytes and reads them through a
 * second stream placed over the copy. Other tests shorten or patch such a copy and expect the read
 * to return false. Skipped bytes are recognised by a marker value put into the buffer beforehand.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Counts messages posted to the engine log while it lives.
class LogCount
{
public:
    // The object's address is registered as user data, so the destructor has to remove the same
    // pair; a later message would otherwise count into a dead object.
    LogCount() { GetGlobalCallbacks().logCallbacks.Register(&LogCount::Capture, this); }
    ~LogCount() { GetGlobalCallbacks().logCallbacks.Unregister(&LogCount::Capture, this); }
    int count = 0;

private:
    static void Capture(void* userData, const LogRecord&, LogType, bool) { ++static_cast<LogCount*>(userData)->count; }
};

const uint8_t kUnwritten = 0xAB;

// A recording stream whose first bytes hold a marker, so that bytes the writer skips stay visible.
class GfxCommandStreamTest : public ::testing::Test
{
protected:
    GfxCommandStreamTest() : stream(ThreadedStreamBuffer::kModeGrowable, 4096, kMemGfxThread)
    {
        // Fills the start of the buffer and rewinds, so that writing begins again in the same
        // memory. Checks for skipped bytes therefore hold just within the first 1024 bytes of the
        // stream.
        std::memset(stream.GetWriteDataPointer(1024), kUnwritten, 1024);
        stream.ResetGrowable();
    }
    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(stream.GetBuffer()); }
    template <typename T> T At(size_t offset) const
    {
        T value;
        // Values may lie at offsets that do not suit their type, such as a 64-bit value at 76, so
        // they are copied out and not read through a cast pointer.
        std::memcpy(&value, Bytes() + offset, sizeof(T));
        return value;
    }
    // Takes exactly the bytes written so far. The result must outlive a view placed over it and
    // the pointers a reader hands out from it.
    std::vector<uint8_t> Copy() const
    {
        return std::vector<uint8_t>(Bytes(), Bytes() + stream.GetCurrentSize());
    }

    // Has to stay ahead of writer, whose initialiser uses it, because members are built in
    // declaration order.
    ThreadedStreamBuffer stream;
    GfxCommandWriter writer{stream};
};

struct FakeState
{
    int value;
};
} // namespace

TEST_F(GfxCommandStreamTest, ViewportDepthBlendLayout)
{
    FakeState depth{1}, blend{2};
    const FakeState* d = &depth;
    const FakeState* b = &blend;
    GfxRectInt rect;
    rect.x = 1;
    rect.y = 2;
    rect.width = 3;
    rect.height = 4;
    writer.Command(kGfxCmd_SetViewport);
    writer.Block(rect);
    writer.Command(kGfxCmd_SetDepthState);
    writer.Quad(d);
    writer.Command(kGfxCmd_SetBlendState);
    writer.Quad(b);

    // The viewport takes 4 + 16 bytes. The depth id at 20 ends at 24, already a multiple of 8, so
    // its pointer follows directly. The blend id at 32 ends at 36, so its pointer moves up to 40
    // and ends at 48.
    ASSERT_EQ(48, stream.GetCurrentSize());
    EXPECT_EQ(10027u, At<uint32_t>(0));
    EXPECT_EQ(1, At<int32_t>(4));
    EXPECT_EQ(2, At<int32_t>(8));
    EXPECT_EQ(3, At<int32_t>(12));
    EXPECT_EQ(4, At<int32_t>(16));
    EXPECT_EQ(10013u, At<uint32_t>(20));
    EXPECT_EQ(d, At<const FakeState*>(24));
    EXPECT_EQ(10012u, At<uint32_t>(32));
    // Padding is skipped and not cleared, so the marker still shows in these four bytes.
    for (size_t i = 36; i < 40; ++i)
        EXPECT_EQ(kUnwritten, Bytes()[i]) << i;
    EXPECT_EQ(b, At<const FakeState*>(40));

    std::vector<uint8_t> bytes = Copy();
    {
        // This view is confined to the inner block because the vector is resized afterwards, which
        // may move the memory it points to.
        ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
        GfxCommandReader reader(view);
        EXPECT_EQ(kGfxCmd_SetViewport, reader.Command());
        GfxRectInt readRect;
        reader.Block(readRect);
        EXPECT_EQ(rect, readRect);
        EXPECT_EQ(kGfxCmd_SetDepthState, reader.Command());
        const FakeState* readState = nullptr;
        reader.Quad(readState);
        EXPECT_EQ(d, readState);
        EXPECT_EQ(kGfxCmd_SetBlendState, reader.Command());
        reader.Quad(readState);
        EXPECT_EQ(b, readState);
        EXPECT_TRUE(reader.ok());
    }

    // The table's layouts consume exactly the bytes the writer produced: a marker word after the
    // three commands is the next thing read.
    const uint32_t marker = 0x5EA1F00D;
    bytes.resize(bytes.size() + 4);
    std::memcpy(bytes.data() + 48, &marker, 4);
    ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
    GfxCommandReader reader(view);
    for (int i = 0; i < 3; ++i)
    {
        const GfxCommandInfo* row = FindGfxCommand(reader.Command());
        ASSERT_NE(nullptr, row);
        // The skip must account for the padding too: one wrong size in a row would shift the reads
        // after it, and the marker at 48 would be missed.
        ASSERT_TRUE(SkipFixedGfxCommandFields(reader, *row)) << row->id;
    }
    uint32_t next = 0;
    reader.Word(next);
    EXPECT_EQ(marker, next);
}

TEST_F(GfxCommandStreamTest, FlagByteWritesOnlyItsFirstByte)
{
    bool flag = true;
    writer.FlagByte(flag);
    // A single byte is written but a 4-byte slot is used up, so the next field stays word-aligned.
    ASSERT_EQ(4, stream.GetCurrentSize());
    EXPECT_EQ(1, Bytes()[0]);
    EXPECT_EQ(kUnwritten, Bytes()[1]);
    EXPECT_EQ(kUnwritten, Bytes()[3]);
}

namespace
{
// Three vertices of 12 bytes drawn from vertex 4 on, five indices.
struct BatchMeshSample
{
    uint8_t vertexBytes[36];
    uint16_t indices[5] = {4, 5, 6, 6, 4};
    DynamicBatchMeshArgs args;

    BatchMeshSample()
    {
        // The bytes run from 0x40 to 0x63 without a repeat, so a shifted copy cannot compare
        // equal.
        for (size_t i = 0; i < sizeof(vertexBytes); ++i)
            vertexBytes[i] = static_cast<uint8_t>(0x40 + i);
        // Halves are exact in a float, so the tests may compare them for equality.
        for (int i = 0; i < 16; ++i)
            args.transform[i] = float(i) + 0.5f;
        // The indices stay within 4 to 6, that is firstVertex up to firstVertex + vertexCount - 1,
        // and 3 vertices of 12 bytes fill the 36-byte array.
        args.firstVertex = 4;
        args.vertexCount = 3;
        args.indexCount = 5;
        args.vertexStride = 12;
        args.channels.channels[0] = ChannelInfo{0, 0, 0, 3};
        args.channels.channels[13] = ChannelInfo{0, 8, 2, 1};
        // args points into this object's own arrays, so it is valid while the object lives, and a
        // copied sample would still point at the original.
        args.vertices = vertexBytes;
        args.indices = indices;
    }
};
} // namespace

TEST_F(GfxCommandStreamTest, DynamicBatchMeshKeepsTheUnalignedValueAtOffset92)
{
    BatchMeshSample sample;
    writer.Command(kGfxCmd_DynamicBatchMesh);
    ASSERT_TRUE(VisitDynamicBatchMesh(writer, sample.args));

    // id at 0, 4 skipped bytes, the 112-byte block at 8; then the channels, 36 vertex bytes and the
    // ten index bytes padded to 12.
    const size_t block = 8, tail = block + 112;
    ASSERT_EQ(int32_t(tail + 56 + 36 + 12), stream.GetCurrentSize());
    EXPECT_EQ(0.5f, At<float>(block));
    EXPECT_EQ(15.5f, At<float>(block + 60));
    EXPECT_EQ(0u, At<uint64_t>(block + 64));
    EXPECT_EQ(4u, At<uint32_t>(block + 72));
    EXPECT_EQ(3u, At<uint32_t>(block + 76));
    EXPECT_EQ(0u, At<uint64_t>(block + 80));
    EXPECT_EQ(5u, At<uint32_t>(block + 88));
    // These 8 bytes lie at stream offset 100, not a multiple of 8, directly behind the index
    // count. Aligning the field would shift the ones after it.
    EXPECT_EQ(12u, At<uint64_t>(block + 92));
    EXPECT_EQ(0u, At<uint32_t>(block + 100));
    EXPECT_EQ(0u, At<uint32_t>(block + 104));
    EXPECT_EQ(0, std::memcmp(&sample.args.channels, Bytes() + tail, 56));
    EXPECT_EQ(0, std::memcmp(sample.vertexBytes, Bytes() + tail + 56, 36));
    EXPECT_EQ(0, std::memcmp(sample.indices, Bytes() + tail + 92, 10));
    // The indices end at tail + 92 + 10, where the two padding bytes begin.
    EXPECT_EQ(kUnwritten, Bytes()[tail + 102]);

    std::vector<uint8_t> bytes = Copy();
    ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
    GfxCommandReader reader(view);
    EXPECT_EQ(kGfxCmd_DynamicBatchMesh, reader.Command());
    DynamicBatchMeshArgs read;
    ASSERT_TRUE(VisitDynamicBatchMesh(reader, read));
    EXPECT_EQ(0, std::memcmp(sample.args.transform, read.transform, sizeof(read.transform)));
    EXPECT_EQ(4u, read.firstVertex);
    EXPECT_EQ(3u, read.vertexCount);
    EXPECT_EQ(5u, read.indexCount);
    EXPECT_EQ(12u, read.vertexStride);
    EXPECT_TRUE(sample.args.channels == read.channels);
    // The reader points into the stream rather than at the writer's memory.
    EXPECT_EQ(bytes.data() + tail + 56, read.vertices);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(bytes.data() + tail + 92), read.indices);
    EXPECT_EQ((std::vector<uint16_t>{4, 5, 6, 6, 4}), std::vector<uint16_t>(read.indices, read.indices + 5));
}

TEST_F(GfxCommandStreamTest, ShortOrOversizedBatchMeshesAreRefused)
{
    BatchMeshSample sample;
    // No command id comes first here, so the record is 112 + 56 + 36 + 12 = 216 bytes long.
    ASSERT_TRUE(VisitDynamicBatchMesh(writer, sample.args));
    const std::vector<uint8_t> bytes = Copy();
    // Offsets from the start of the 112-byte block, which the stream places at 0 here.
    struct Case
    {
        const char* what;
        size_t keep;
        // The patch overwrites patchBytes bytes at this offset; with 0 bytes the data is shortened
        // but otherwise unchanged.
        size_t patchOffset;
        // Wide enough for the 64-bit stride. A 4-byte patch copies the first half in memory, which
        // is the low half on a little-endian machine.
        uint64_t patch;
        int patchBytes;
    };
    // 140 ends 28 bytes into the channels, 188 ends 20 bytes into the vertices, and 208 leaves 4
    // of the 10 index bytes. Four vertices take 48 bytes, which is all that follows offset 168, so
    // nothing is left for the indices. Fifty indices need 100 bytes where 12 remain.
    const Case cases[] = {
        {"cut inside the block", 100, 0, 0, 0},
        {"cut inside the channel record", 140, 0, 0, 0},
        {"cut inside the vertices", 112 + 56 + 20, 0, 0, 0},
        {"cut inside the indices", bytes.size() - 8, 0, 0, 0},
        {"vertex count beyond the data", bytes.size(), 76, 4, 4},
        {"index count beyond the data", bytes.size(), 88, 50, 4},
        {"more vertices than a batch takes", bytes.size(), 76, kMaxDynamicBatchMeshVertices + 1, 4},
        {"a stride no mesh has", bytes.size(), 92, uint64_t(1) << 40, 8},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + c.keep);
        std::memcpy(damaged.data() + c.patchOffset, &c.patch, c.patchBytes);
        LogCount log;
        ThreadedStreamBuffer view(damaged.data(), static_cast<int32_t>(damaged.size()));
        GfxCommandReader reader(view);
        DynamicBatchMeshArgs read;
        EXPECT_FALSE(VisitDynamicBatchMesh(reader, read)) << c.what;
    }
}

namespace
{
// Arrays written under one shared count need equal lengths: 2 for textures, 1 for built-in
// samplers, 3 for buffers and 3 for UAVs. The first value of each 64-bit array has bits in both
// halves, so losing or swapping a half would show.
ComputeResourcesArgs SampleResources()
{
    ComputeResourcesArgs args;
    args.textureIDs = {TextureID(1), TextureID(11)};
    args.textureDimensions = {2, 12};
    args.textureBindPoints = {3, 13};
    args.samplerBindPoints = {4, 14};
    args.builtinSamplers = {20};
    args.builtinSamplerBindPoints = {21};
    args.bufferHandles = {1, 2, 3};
    args.bufferBindPoints = {4, 5, 6};
    args.bufferExtra = {0xA0000000000000A1ull, 2, 0xA3};
    args.uavBufferHandles = {30, 40, 50};
    args.uavTextureIDs = {TextureID(31), TextureID(41), TextureID(51)};
    args.uavTextureDimensions = {32, 42, 52};
    args.uavMipLevels = {7, 8, 9};
    args.uavBindPoints = {60, 61, 62};
    args.uavExtra = {0xB0000000000000B1ull, 0xB2, 0xB3};
    args.constantBufferBindPoints = {-1, 5};
    args.resourcesResolved = true;
    return args;
}
} // namespace

TEST_F(GfxCommandStreamTest, ComputeResourcesRoundTripAtFourByteAlignment)
{
    ComputeResourcesArgs args = SampleResources();
    ASSERT_TRUE(VisitUpdateComputeResources(writer, args));
    // Counts and 32-bit arrays, 64-bit arrays without 8-byte alignment, the 3 bytes padded to 4, then
    // the constant-buffer bind points and the resolved flag in a 4-byte slot.
    const int32_t expected = 4 * (1 + 4 * 2) + 4 * (1 + 2 * 1) + (4 + 2 * 12 + 24) + (4 + 3 * 12 + 4 + 12 + 24) +
                             (4 + 2 * 4) + 4;
    // The five groups and the flag add up to 36 + 12 + 52 + 80 + 12 + 4 = 196 bytes.
    ASSERT_EQ(expected, stream.GetCurrentSize());
    // The first 64-bit array follows the third group's 32-bit arrays directly, at a 4-byte boundary.
    const size_t bufferExtra = 4 * 9 + 4 * 3 + 4 + 24;
    // The array starts at 76, which is 4 past a multiple of 8, so 64-bit arrays get no padding
    // here, unlike the single 64-bit fields of other commands.
    EXPECT_EQ(0xA0000000000000A1ull, At<uint64_t>(bufferExtra));
    // 28 bytes back, at 48, is this group's own count; 24 bytes on, at 100, the next group's count
    // begins.
    EXPECT_EQ(3u, At<uint32_t>(bufferExtra - 28));
    EXPECT_EQ(3u, At<uint32_t>(bufferExtra + 24));
    EXPECT_EQ(1u, At<uint8_t>(static_cast<size_t>(expected) - 4));
    EXPECT_EQ(kUnwritten, At<uint8_t>(static_cast<size_t>(expected) - 3));

    std::vector<uint8_t> bytes = Copy();
    ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
    GfxCommandReader reader(view);
    ComputeResourcesArgs read;
    ASSERT_TRUE(VisitUpdateComputeResources(reader, read));
    EXPECT_EQ(args.samplerBindPoints, read.samplerBindPoints);
    EXPECT_EQ(args.builtinSamplerBindPoints, read.builtinSamplerBindPoints);
    EXPECT_EQ(args.bufferExtra, read.bufferExtra);
    EXPECT_EQ(args.uavMipLevels, read.uavMipLevels);
    EXPECT_EQ(args.uavBindPoints, read.uavBindPoints);
    EXPECT_EQ(args.uavExtra, read.uavExtra);
    EXPECT_TRUE(args.uavTextureIDs == read.uavTextureIDs);
    EXPECT_EQ(args.constantBufferBindPoints, read.constantBufferBindPoints);
    EXPECT_TRUE(read.resourcesResolved);
}

TEST_F(GfxCommandStreamTest, TruncatedOrCorruptRecordsFailCleanly)
{
    ComputeResourcesArgs args = SampleResources();
    ASSERT_TRUE(VisitUpdateComputeResources(writer, args));
    std::vector<uint8_t> bytes = Copy();

    struct Case
    {
        const char* what;
        size_t keep;
        uint32_t firstCount;
    };
    // 20 bytes hold the count and two arrays of two entries, so the first group lacks the rest.
    // Keeping 156 of 196 bytes ends the data in the UAV group, which spans 100 to 180. A count of
    // 1000 needs 16000 bytes for the first group alone. Four times 0xFFFFFFF0 wraps in 32 bits to
    // 0xFFFFFFC0, so the last case also covers a size calculation that could overflow.
    const Case cases[] = {
        {"cut inside an array", 20, 2},
        {"cut inside a later group", bytes.size() - 40, 2},
        {"count beyond the data", bytes.size(), 1000},
        {"count far beyond any table", bytes.size(), 0xFFFFFFF0u},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + c.keep);
        // Runs in each case; the value 2 equals the count already there, so the first two cases
        // differ from a good record just by the cut.
        std::memcpy(damaged.data(), &c.firstCount, 4);
        LogCount log;
        ThreadedStreamBuffer view(damaged.data(), static_cast<int32_t>(damaged.size()));
        GfxCommandReader reader(view);
        ComputeResourcesArgs read;
        EXPECT_FALSE(VisitUpdateComputeResources(reader, read)) << c.what;
    }
}

TEST_F(GfxCommandStreamTest, RenderPassRoundTrip)
{
    RenderPassLayout layout;
    layout.subpasses.resize(2);
    layout.subpasses[0].colors.push_back(0);
    layout.subpasses[0].colors.push_back(1);
    layout.subpasses[1].inputs.push_back(1);
    layout.subpasses[1].colors.push_back(2);
    layout.subpasses[1].flag = 1;
    for (int i = 0; i < 3; ++i)
    {
        RenderPassAttachment attachment;
        // The addresses 0x1000, 0x2000 and 0x3000 are never dereferenced here; the record carries
        // the pointer value and the test compares it.
        attachment.surface = reinterpret_cast<RenderSurfaceBase*>(uintptr_t(0x1000 * (i + 1)));
        attachment.loadAction = i;
        attachment.clearValue[2] = 0.25f * i;
        attachment.target = 0x100u + i;
        layout.attachments.push_back(attachment);
    }
    layout.depthAttachment = 2;
    writer.Command(kGfxCmd_BeginRenderPass);
    ASSERT_TRUE(VisitBeginRenderPass(writer, layout));
    // id, pad, k; sub-pass 0: i=0, c=2, two words, flag, pad; sub-pass 1: i=1, a word, pad, c=1, a word, flag;
    // a, three 40-byte records, depth index.
    ASSERT_EQ(8 + 8 + (8 + 8 + 8 + 4 + 4) + (8 + 4 + 4 + 8 + 4 + 4) + 8 + 120 + 4, stream.GetCurrentSize());

    // That makes 212 bytes. Sub-pass 0 needs 4 bytes of padding after its flag to align the next
    // 64-bit count, while in sub-pass 1 the last colour and the flag fill 8 bytes, so none
    // follows.
    std::vector<uint8_t> bytes = Copy();
    ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
    GfxCommandReader reader(view);
    EXPECT_EQ(kGfxCmd_BeginRenderPass, reader.Command());
    RenderPassLayout read;
    ASSERT_TRUE(VisitBeginRenderPass(reader, read));
    ASSERT_EQ(2u, read.subpasses.size());
    EXPECT_EQ(0u, read.subpasses[0].inputs.size());
    ASSERT_EQ(2u, read.subpasses[0].colors.size());
    EXPECT_EQ(1, read.subpasses[0].colors[1]);
    EXPECT_EQ(0, read.subpasses[0].flag);
    ASSERT_EQ(1u, read.subpasses[1].inputs.size());
    EXPECT_EQ(1, read.subpasses[1].inputs[0]);
    EXPECT_EQ(1, read.subpasses[1].flag);
    ASSERT_EQ(3u, read.attachments.size());
    EXPECT_EQ(layout.attachments[2].surface, read.attachments[2].surface);
    EXPECT_EQ(0.5f, read.attachments[2].clearValue[2]);
    EXPECT_EQ(0x102u, read.attachments[2].target);
    EXPECT_EQ(2, read.depthAttachment);
}

TEST_F(GfxCommandStreamTest, RenderPassWithCorruptCountFails)
{
    // The low 32 bits are zero, so a count cut down to 32 bits would look like an empty list; the
    // wrong value shows just in the full 64 bits.
    uint64_t subpasses = 0x100000000ull;
    writer.Quad(subpasses);
    std::vector<uint8_t> bytes = Copy();
    ThreadedStreamBuffer view(bytes.data(), static_cast<int32_t>(bytes.size()));
    GfxCommandReader reader(view);
    RenderPassLayout read;
    EXPECT_FALSE(VisitBeginRenderPass(reader, read));
    // A refused count must leave the list empty and not sized from the corrupt value.
    EXPECT_TRUE(read.subpasses.empty());
}
