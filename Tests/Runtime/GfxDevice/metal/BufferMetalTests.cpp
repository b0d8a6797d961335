/*
 * Checks how the Metal device stores, writes, copies and looks up its buffers. A buffer is made by
 * CreateBuffer and then filled by InitBuffer, and the fixture deletes it after the test. Compute
 * buffers carry a 4-byte counter in front of their data: the compute-data calls take offsets from
 * the start of the data, while GetData points at the start of the storage and so at the counter.
 * Many expected values below follow from that difference.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Tests/Runtime/GfxDevice/LoggedMessages.h"

#include <cstring>
#include <numeric>

namespace
{
class BufferMetalTest : public MetalDeviceTest
{
protected:
    BufferMetal* MakeBuffer(uint32_t size, uint32_t target, uint32_t usage, const void* data)
    {
        GfxBufferDesc desc;
        desc.size = size;
        desc.target = target;
        desc.usage = usage;
        BufferMetal* buffer = static_cast<BufferMetal*>(Device().CreateBuffer(desc));
        Device().InitBuffer(buffer, data);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    void TearDown() override
    {
        for (BufferMetal* buffer : m_Buffers)
            Device().DeleteBuffer(buffer);
        MetalDeviceTest::TearDown();
    }

    // TearDown deletes whatever is listed here, so a test that deletes a buffer itself must also
    // remove it from the list.
    std::vector<BufferMetal*> m_Buffers;
    ConsoleCapture m_Console;
};

std::vector<uint8_t> Bytes(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    // Counts up from first, so Bytes(64, 1) is 1 to 64; values wrap after 255.
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Structured and counter buffers both get a compute buffer id and a counter header, but only the
// counter target accepts a new counter value.
const uint32_t kVertexTarget = 1, kStructuredTarget = 0x10, kCounterTarget = 0x80;
} // namespace

TEST_F(BufferMetalTest, DynamicBufferWrittenTwiceInAFrameMovesWithItsContents)
{
    const std::vector<uint8_t> data = Bytes(64, 1);
    // The usage value 1 makes the buffer dynamic; the static test passes 0.
    BufferMetal* buffer = MakeBuffer(64, kVertexTarget, 1, data.data());
    uint8_t* first = static_cast<uint8_t*>(Device().BeginBufferWrite(buffer, 0, 8));
    ASSERT_NE(nullptr, first);
    std::memset(first, 0xAA, 8);
    Device().EndBufferWrite(buffer, 8);
    // Copied after the first write has ended, so the comparison below shows a move made by the
    // second write alone.
    const MetalScratchAllocation before = buffer->memory;

    uint8_t* second = static_cast<uint8_t*>(Device().BeginBufferWrite(buffer, 32, 8));
    ASSERT_NE(nullptr, second);
    // The flag is set only between the begin and the end of the write that moved the buffer;
    // EndBufferWrite clears it again.
    EXPECT_TRUE(buffer->dataMoved);
    EXPECT_NE(before.buffer, buffer->memory.buffer);
    // The old contents came along: the first write and the untouched rest.
    EXPECT_EQ(std::vector<uint8_t>(8, 0xAA), std::vector<uint8_t>(buffer->GetData(), buffer->GetData() + 8));
    // Bytes 32 to 39 are handed out for writing but not yet written, so everything after the first
    // 8 bytes must still match the original.
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 8, data.end()),
              std::vector<uint8_t>(buffer->GetData() + 8, buffer->GetData() + 64));
    Device().EndBufferWrite(buffer, 8);
    EXPECT_FALSE(buffer->dataMoved);
}

TEST_F(BufferMetalTest, StaticBufferIsWrittenInPlace)
{
    const std::vector<uint8_t> data = Bytes(64, 1);
    BufferMetal* buffer = MakeBuffer(64, kVertexTarget, 0, data.data());
    const MetalScratchAllocation before = buffer->memory;
    // Written twice without a frame change, because that is what makes a dynamic buffer move.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(nullptr, Device().BeginBufferWrite(buffer, 0, 8));
        Device().EndBufferWrite(buffer, 8);
    }
    EXPECT_EQ(before.buffer, buffer->memory.buffer);
    // The offset counts as well: the same MTLBuffer at another offset would also be a move.
    EXPECT_EQ(before.offset, buffer->memory.offset);
}

TEST_F(BufferMetalTest, ComputeBufferHasACounterHeader)
{
    const std::vector<uint8_t> data = Bytes(16, 1);
    BufferMetal* buffer = MakeBuffer(16, kStructuredTarget, 0, data.data());
    EXPECT_EQ(20u, buffer->memory.size);
    EXPECT_EQ(4u, buffer->counterHeaderSize);
    EXPECT_EQ(buffer, Device().LookupComputeBuffer(buffer->GetComputeBufferID()));
    EXPECT_EQ("Compute_" + std::to_string(buffer->GetComputeBufferID()), buffer->memory.buffer->label());

    std::vector<uint8_t> read(16, 0xEE);
    // Only 8 bytes remain after offset 8, so the 16 requested are clipped and the second half of
    // the output keeps its 0xEE.
    Device().GetComputeBufferData(buffer, 16, 8, read.data());
    std::vector<uint8_t> expected(data.begin() + 8, data.end());
    expected.resize(16, 0xEE);
    EXPECT_EQ(expected, read);

    // Saved before the delete, since the buffer can no longer be asked for it afterwards.
    const uint32_t id = buffer->GetComputeBufferID();
    Device().DeleteBuffer(buffer);
    m_Buffers.clear();
    EXPECT_EQ(nullptr, Device().LookupComputeBuffer(id));
}

TEST_F(BufferMetalTest, ZeroSizeBufferGetsOneByteAndAMessage)
{
    MakeBuffer(0, kVertexTarget, 0, nullptr);
    // Only the newest console line is compared, so earlier output does not matter.
    EXPECT_EQ(std::vector<std::string>{"Metal: buffer with 0 size was requested\n"},
              std::vector<std::string>(m_Console.lines.end() - 1, m_Console.lines.end()));
    EXPECT_EQ(1u, m_Buffers.back()->memory.size);
}

TEST_F(BufferMetalTest, UpdateCopiesTheBufferSizeAfterTheHeader)
{
    // The caller hands exactly the buffer's size: a copy of the storage size would read 4 bytes past
    // it and write past the data.
    std::vector<uint8_t> update = Bytes(16, 100);
    BufferMetal* buffer = MakeBuffer(16, kStructuredTarget, 0, nullptr);
    Device().UpdateBuffer(buffer, update.data());
    std::vector<uint8_t> read(16);
    Device().GetComputeBufferData(buffer, 16, 0, read.data());
    EXPECT_EQ(update, read);
    // Starts at 1, so the 0 expected below must come from the header. An update copied to the
    // start of the storage would leave its own first bytes there instead.
    uint32_t counter = 1;
    std::memcpy(&counter, buffer->GetData(), 4);
    EXPECT_EQ(0u, counter);
}

TEST_F(BufferMetalTest, ComputeDataWritesAreClippedToTheBuffer)
{
    struct Case
    {
        uint32_t size, offset;
        std::vector<uint8_t> expected;
    };
    // The data is 16 bytes long. Writing 8 at offset 12 keeps 4 bytes, 100 at offset 0 keeps 16,
    // and offset 16 leaves no room at all. Offset 0xFFFFFFF0 would be -16 as a signed number, so
    // the range check has to treat it as unsigned.
    const Case cases[] = {
        {8, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
        {100, 0, Bytes(16, 1)},
        {4, 16, std::vector<uint8_t>(16, 0)},
        {4, 0xFFFFFFF0u, std::vector<uint8_t>(16, 0)},
    };
    const std::vector<uint8_t> source = Bytes(100, 1);
    for (const Case& c : cases)
    {
        // A fresh zeroed buffer for each case keeps one case's bytes out of the next. The
        // temporary vector lives until the end of this statement, long enough for the
        // initialisation.
        BufferMetal* buffer = MakeBuffer(16, kStructuredTarget, 0, std::vector<uint8_t>(16, 0).data());
        Device().SetComputeBufferData(buffer, c.size, c.offset, source.data());
        std::vector<uint8_t> read(16);
        Device().GetComputeBufferData(buffer, 16, 0, read.data());
        EXPECT_EQ(c.expected, read) << c.size << " at " << c.offset;
    }
}

TEST_F(BufferMetalTest, CopyBufferCopiesNoMoreThanTheDestinationHolds)
{
    const std::vector<uint8_t> big = Bytes(64, 1);
    BufferMetal* source = MakeBuffer(64, kStructuredTarget, 0, big.data());
    BufferMetal* small = MakeBuffer(16, kStructuredTarget, 0, std::vector<uint8_t>(16, 0).data());
    // Filled with a value found in neither of the others, so a copy running past the small buffer
    // into this one would be noticed.
    BufferMetal* neighbour = MakeBuffer(16, kStructuredTarget, 0, std::vector<uint8_t>(16, 0xCC).data());
    Device().CopyBuffer(source, small);
    // The read waits for the blit that wrote it.
    std::vector<uint8_t> read(16);
    Device().GetComputeBufferData(small, 16, 0, read.data());
    EXPECT_EQ(Bytes(16, 1), read);
    // Each storage is its data plus the 4-byte header, 68 and 20 bytes, so copying the full source
    // length would overrun the destination.
    EXPECT_EQ(64u + 4u, source->memory.buffer->length());
    EXPECT_EQ(20u, small->memory.buffer->length());
    Device().GetComputeBufferData(neighbour, 16, 0, read.data());
    EXPECT_EQ(std::vector<uint8_t>(16, 0xCC), read);
}

TEST_F(BufferMetalTest, CounterValueOnlyForCounterBuffers)
{
    BufferMetal* counter = MakeBuffer(16, kCounterTarget, 0, nullptr);
    BufferMetal* plain = MakeBuffer(16, kStructuredTarget, 0, std::vector<uint8_t>(16, 0).data());
    Device().SetComputeBufferCounterValue(counter, 7);
    Device().SetComputeBufferCounterValue(plain, 7);
    uint32_t value = 0;
    // The counter is the first 4 bytes of the storage, so it is read through GetData and not
    // through GetComputeBufferData, which starts after it.
    std::memcpy(&value, counter->GetData(), 4);
    EXPECT_EQ(7u, value);
    std::memcpy(&value, plain->GetData(), 4);
    EXPECT_EQ(0u, value);
}

TEST_F(BufferMetalTest, GraphicsJobsDeviceRefusesBuffers)
{
    LoggedMessages messages;
    GfxDeviceMetalBase& base = Device();
    GfxBufferDesc desc;
    desc.size = 4;
    // The qualified name bypasses virtual dispatch and runs the base class version, although the
    // device object is of a derived type.
    EXPECT_EQ(nullptr, base.GfxDeviceMetalBase::CreateBuffer(desc));
    base.GfxDeviceMetalBase::InitBuffer(nullptr, nullptr);
    base.GfxDeviceMetalBase::DeleteBuffer(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Can't allocate buffers from graphics jobs",
                                        "Can't initialize buffers from graphics jobs",
                                        "Can't delete buffers from graphics jobs"}),
              messages.messages);
}

TEST_F(BufferMetalTest, ComputeBuffersAreFoundByTheIdOfTheirDescription)
{
    // The id an owner (a ComputeBuffer) allocated travels in the description; a compute buffer made
    // without one draws a fresh id from the engine's allocator; other buffers have none.
    const uint32_t engineID = uint32_t(Device().CreateBufferID());
    struct Case
    {
        uint32_t target, id;
    };
    // The cases are a given id, a compute buffer with id 0, which stands for none given, and a
    // buffer that is not a compute buffer.
    const Case cases[] = {{kStructuredTarget, engineID}, {kCounterTarget, 0}, {kVertexTarget, 0}};
    std::vector<uint32_t> ids;
    for (const Case& test : cases)
    {
        GfxBufferDesc desc;
        desc.size = 8;
        desc.target = test.target;
        desc.bufferID = test.id;
        BufferMetal* buffer = static_cast<BufferMetal*>(Device().CreateBuffer(desc));
        Device().InitBuffer(buffer, nullptr);
        m_Buffers.push_back(buffer);
        const bool compute = test.target != kVertexTarget;
        // Adds the target to failure messages, since the checks below run once for each case.
        SCOPED_TRACE(test.target);
        if (!compute)
        {
            EXPECT_EQ(0u, buffer->GetComputeBufferID());
            continue;
        }
        if (test.id != 0)
        {
            EXPECT_EQ(test.id, buffer->GetComputeBufferID());
        }
        EXPECT_NE(0u, buffer->GetComputeBufferID());
        // An id drawn by the device is written back into the buffer's description, so an owner can
        // read it there and use it for the lookup.
        EXPECT_EQ(buffer->GetComputeBufferID(), buffer->GetDesc().bufferID);
        EXPECT_EQ(buffer, Device().LookupComputeBuffer(buffer->GetDesc().bufferID));
        ids.push_back(buffer->GetComputeBufferID());
    }
    // Must hold before ids[0] and ids[1] are read; the vertex case adds no id.
    ASSERT_EQ(2u, ids.size());
    EXPECT_NE(ids[0], ids[1]);
    // The allocator moved past the id it gave the buffer without one.
    EXPECT_GT(uint32_t(Device().CreateBufferID()), ids[1]);
}
