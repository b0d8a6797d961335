/*
 * Checks ComputeBuffer through the calls it leaves on the recording device m_Device: names, order
 * and argument text are compared, not buffer contents. Construction reserves an ID and creates the
 * device buffer, and destruction gives both back, so tests clear the recorded calls before the
 * step they measure. The tests also cover requests that must be dropped before they reach the
 * device.
 */
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Tests/Runtime/Shaders/Compute/ComputeTestSupport.h"

namespace
{
class ComputeBufferTest : public ComputeTest
{
};
} // namespace

TEST_F(ComputeBufferTest, TypeBitsPickTheDeviceUsage)
{
    struct Case
    {
        uint32_t type;
        uint32_t target;
    };
    // Bits combine: 0x101 asks for 0x100 | 0x20 = 0x120, while 0x8 alone ends at the same 0x10 as
    // no bits at all.
    const Case cases[] = {{0x0, 0x10}, {0x1, 0x20}, {0x100, 0x100}, {0x6, 0xD0}, {0x101, 0x120}, {0x8, 0x10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // From the second pass on, the record still holds the previous buffer's destruction.
        m_Device.ClearCalls();
        ComputeBuffer buffer(3, 16, c.type);
        EXPECT_NE(0u, buffer.GetBufferID());
        EXPECT_EQ((std::vector<std::string>{"CreateBufferID", "CreateBuffer", "InitBuffer"}), m_Device.GetCallNames());
        EXPECT_EQ("48,16," + std::to_string(c.target) + ",0", m_Device.FindCall("CreateBuffer")->arguments);
        EXPECT_EQ("ptr,null", m_Device.FindCall("InitBuffer")->arguments);
    }
}

TEST_F(ComputeBufferTest, WithoutComputeSupportEverythingIsSilent)
{
    GetGraphicsCapsForUpdate().shaderCaps &= ~kComputeCap;
    ComputeLog log;
    {
        ComputeBuffer buffer(4, 4, ComputeBuffer::kTypeCounter);
        ComputeBuffer other(4, 4, 0);
        EXPECT_EQ(0u, buffer.GetBufferID());
        EXPECT_FALSE(buffer.HasDeviceBuffer());
        const uint32_t data[4] = {1, 2, 3, 4};
        buffer.SetData(m_Device, data, sizeof(data), 0);
        buffer.SetCounterValue(3);
        // With compute support an offset of 6 logs a warning; here the log must stay empty.
        ComputeBuffer::CopyCount(&buffer, &other, 6);
        buffer.ReleaseBuffer();
    }
    EXPECT_TRUE(m_Device.GetCalls().empty());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ComputeBufferTest, CountersDataAndCopies)
{
    ComputeBuffer plain(4, 4, 0);
    ComputeBuffer counter(4, 4, ComputeBuffer::kTypeAppend);
    ComputeBuffer destination(4, 4, ComputeBuffer::kTypeIndirectArguments);
    m_Device.ClearCalls();
    ComputeLog log;

    // None of these five requests may reach the device: plain has no counter to set or copy, the
    // data is null, the size is zero, or the source is null.
    plain.SetCounterValue(5);
    const uint32_t data[2] = {7, 8};
    plain.SetData(m_Device, nullptr, 8, 0);
    plain.SetData(m_Device, data, 0, 0);
    ComputeBuffer::CopyCount(&plain, &destination, 4);
    ComputeBuffer::CopyCount(nullptr, &destination, 4);
    EXPECT_TRUE(m_Device.GetCalls().empty());

    counter.SetCounterValue(5);
    plain.SetData(m_Device, data, sizeof(data), 8);
    // 6 is not a multiple of 4, which earns a warning, yet the copy still goes out with the offset
    // unchanged.
    ComputeBuffer::CopyCount(&counter, &destination, 6);
    EXPECT_EQ(
        (std::vector<std::string>{"SetComputeBufferCounterValue", "SetComputeBufferData", "CopyComputeBufferCount"}),
        m_Device.GetCallNames());
    EXPECT_EQ("ptr,5", m_Device.FindCall("SetComputeBufferCounterValue")->arguments);
    EXPECT_EQ("ptr,8,8,ptr", m_Device.FindCall("SetComputeBufferData")->arguments);
    EXPECT_EQ("ptr,ptr,6", m_Device.FindCall("CopyComputeBufferCount")->arguments);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("dstOffsetBytes must be a multiple of 4", log.entries[0].message);
    EXPECT_EQ(kLogModeScriptingWarning, log.entries[0].mode);
}

TEST_F(ComputeBufferTest, ReleaseKeepsTheIdAndDestructionReturnsIt)
{
    int32_t id = 0;
    {
        ComputeBuffer buffer(2, 8, 0);
        id = static_cast<int32_t>(buffer.GetBufferID());
        buffer.ReleaseBuffer();
        EXPECT_FALSE(buffer.HasDeviceBuffer());
        buffer.CreateBuffer();
        EXPECT_TRUE(buffer.HasDeviceBuffer());
        EXPECT_EQ(id, static_cast<int32_t>(buffer.GetBufferID()));
        EXPECT_EQ(1u, m_Device.CountCalls("CreateBufferID"));
        // A second create keeps the buffer it has instead of leaking it.
        buffer.CreateBuffer();
        EXPECT_EQ(2u, m_Device.CountCalls("CreateBuffer"));
        m_Device.ClearCalls();
    }
    EXPECT_EQ((std::vector<std::string>{"DeleteBuffer", "ReleaseBufferID"}), m_Device.GetCallNames());
    EXPECT_EQ(std::to_string(id), m_Device.FindCall("ReleaseBufferID")->arguments);
}

TEST_F(ComputeBufferTest, SizesTheDeviceCannotDescribeMakeNoBuffer)
{
    // 2^20 elements of 2^13 bytes are 8 GiB: a 32-bit size would wrap to 0.
    ComputeBuffer huge(uint64_t(1) << 20, uint64_t(1) << 13, 0);
    // (2^63 - 1) * 4 is 2^65 - 4, which even 64 bits cannot hold: it wraps to 2^64 - 4.
    ComputeBuffer wrapping(UINT64_MAX / 2, 4, 0);
    EXPECT_FALSE(huge.HasDeviceBuffer());
    EXPECT_FALSE(wrapping.HasDeviceBuffer());
    EXPECT_EQ(0u, m_Device.CountCalls("CreateBuffer"));
    ComputeBuffer small(4, 4, 0);
    const uint8_t byte = 1;
    m_Device.ClearCalls();
    // Cut to 32 bits, an offset of 2^32 would be 0 and the byte would land at the start of the
    // buffer.
    small.SetData(m_Device, &byte, 1, uint64_t(1) << 32);
    EXPECT_TRUE(m_Device.GetCalls().empty());
}
