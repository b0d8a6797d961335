/*
 * Checks that buffer and array texture contents read back from the GPU arrive complete, in order
 * and at the right time. A request names its resource by id and carries the address to write to;
 * the test submits it with a record, waits or polls, then compares the record's status and the
 * output. Output is prefilled with 0xEE, so missing or stray writes are visible. Buffer tests take
 * their records from the device's pool and must hand them back, while the texture test calls the
 * Metal functions directly with records of its own.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/metal/AsyncReadbackDataMetal.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

#include <thread>
#include <vector>

namespace
{
class AsyncReadbackMetalTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        // The buffers go first, because deleting them still needs the device that the base class
        // tears down.
        for (GfxBuffer* buffer : m_Buffers)
            Device().DeleteBuffer(buffer);
        MetalDeviceTest::TearDown();
    }

    // A compute buffer (it has a counter header) holding bytes 0, 1, 2, ...
    BufferMetal* ComputeBuffer(uint32_t size)
    {
        std::vector<uint8_t> bytes(size);
        // Each byte equals its offset in the data for sizes up to 256, so a wrong start shows
        // directly in the values read.
        for (uint32_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i);
        GfxBufferDesc desc;
        desc.size = size;
        desc.stride = 4;
        desc.target = 0x10;
        GfxBuffer* buffer = Device().CreateBuffer(desc);
        Device().InitBuffer(buffer, bytes.data());
        m_Buffers.push_back(buffer);
        return static_cast<BufferMetal*>(buffer);
    }

    std::vector<GfxBuffer*> m_Buffers;
};

TEST_F(AsyncReadbackMetalTest, BufferReadbackStartsAfterTheCounterHeaderAndStaysInTheData)
{
    BufferMetal* buffer = ComputeBuffer(128);
    // With no header the test could not tell a read-back that skips it from one that does not.
    ASSERT_NE(0u, buffer->counterHeaderSize);
    struct Case
    {
        int32_t kind, offset, size;
        int32_t status;
    };
    // The limit is the 128 bytes of data: 16 + 64 = 80 fits, 100 + 29 = 129 does not. The storage
    // is longer by the counter header, so a check against the storage size would accept the second
    // case. Offset -4 would reach back in front of the data, and 7 is not an accepted kind.
    const Case cases[] = {
        {0, 16, 64, GfxAsyncReadbackData::kStatusDone},
        {0, 100, 29, GfxAsyncReadbackData::kStatusFailed}, // one byte past the data
        {0, -4, 8, GfxAsyncReadbackData::kStatusFailed},
        {7, 0, 16, GfxAsyncReadbackData::kStatusFailed},
    };
    // Through the device's own entry points, as the engine's read-back requests reach it.
    for (const Case& test : cases)
    {
        GfxAsyncReadbackData* data = Device().CreateAsyncReadbackData();
        ASSERT_NE(nullptr, data);
        // A fresh record already reads as failed, which is why the failing cases also check that
        // the output is untouched.
        EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, data->status);
        std::vector<uint8_t> output(128, 0xEE);
        GfxAsyncReadbackRequest request = {};
        request.resourceID = buffer->GetComputeBufferID();
        request.output = output.data();
        request.kind = test.kind;
        // For a buffer, x is the byte offset into the data and width the byte count; height and
        // depth are 1.
        request.x = test.offset;
        request.width = test.size;
        request.height = request.depth = 1;
        Device().SubmitAsyncReadback(data, request, 0);
        // With true the call returns only when the request is finished, so the status can be
        // checked at once; with false, as used further down, it only polls.
        Device().WaitAsyncReadback(data, true, 0);
        EXPECT_EQ(test.status, data->status) << test.kind << " " << test.offset << " " << test.size;
        if (test.status == GfxAsyncReadbackData::kStatusDone)
        {
            // Offset 16 must give 16 in output[0]; a start that ignored the header would give a
            // smaller value.
            for (int32_t i = 0; i < test.size; ++i)
                ASSERT_EQ(uint8_t(test.offset + i), output[i]) << i;
        }
        else
        {
            EXPECT_EQ(std::vector<uint8_t>(128, 0xEE), output);
        }
        Device().DeleteAsyncReadbackData(data);
    }
    // No record: nothing happens.
    GfxAsyncReadbackRequest request = {};
    Device().SubmitAsyncReadback(nullptr, request, 0);
}

TEST_F(AsyncReadbackMetalTest, ABufferReadbackFindsTheBufferByTheIdItsOwnerGaveIt)
{
    // As a ComputeBuffer makes its device buffer, and as the engine's read-back request names it.
    std::vector<uint8_t> bytes(32);
    for (uint32_t i = 0; i < 32; ++i)
        bytes[i] = uint8_t(100 + i);
    GfxBufferDesc desc;
    desc.size = 32;
    desc.stride = 4;
    desc.target = 0x10;
    // The id goes into the description before CreateBuffer, and the request uses that same value
    // instead of asking the buffer. The lookup can only succeed if the device registered the
    // buffer under the id it was given.
    desc.bufferID = uint32_t(Device().CreateBufferID());
    GfxBuffer* buffer = Device().CreateBuffer(desc);
    Device().InitBuffer(buffer, bytes.data());
    m_Buffers.push_back(buffer);

    GfxAsyncReadbackData* data = Device().CreateAsyncReadbackData();
    ASSERT_NE(nullptr, data);
    std::vector<uint8_t> output(12, 0xEE);
    GfxAsyncReadbackRequest request = {};
    request.resourceID = desc.bufferID;
    request.output = output.data();
    request.x = 4;
    request.width = 12;
    request.height = request.depth = 1;
    Device().SubmitAsyncReadback(data, request, 0);
    Device().WaitAsyncReadback(data, true, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusDone, data->status);
    // Offset 4 and 12 bytes select the values 104 to 115.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 16), output);
    Device().DeleteAsyncReadbackData(data);
}

TEST_F(AsyncReadbackMetalTest, TheRecordTurnsDoneAtAPollOnTheDeviceThreadNotInTheCompletionHandler)
{
    // The threaded worker reads the record's status without a lock, so only the device thread may
    // change it; the GPU's completion is taken over at the next poll.
    m_Settings.manualCompletion = true;
    BufferMetal* buffer = ComputeBuffer(16);
    GfxAsyncReadbackData* data = Device().CreateAsyncReadbackData();
    std::vector<uint8_t> output(8, 0xEE);
    GfxAsyncReadbackRequest request = {};
    request.resourceID = buffer->GetComputeBufferID();
    request.output = output.data();
    request.x = 2;
    request.width = 8;
    request.height = request.depth = 1;
    Device().SubmitAsyncReadback(data, request, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);
    // Nothing has completed yet, so this poll finds nothing to take over.
    Device().WaitAsyncReadback(data, false, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);

    MetalDevice().CompleteAllCommandBuffers();
    // The GPU has finished here, but no poll has followed, so the status must still be pending.
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);
    Device().WaitAsyncReadback(data, false, 0);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusDone, data->status);
    EXPECT_EQ((std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8, 9}), output);
    Device().DeleteAsyncReadbackData(data);
}

TEST_F(AsyncReadbackMetalTest, DeletingARecordStillInFlightWaitsForItsDelivery)
{
    // The completion handler writes the record and the caller's memory: a record back in the pool
    // before then would be handed to the next request while the GPU still writes into it.
    m_Settings.manualCompletion = true;
    BufferMetal* buffer = ComputeBuffer(16);
    GfxAsyncReadbackData* data = Device().CreateAsyncReadbackData();
    std::vector<uint8_t> output(8, 0xEE);
    GfxAsyncReadbackRequest request = {};
    request.resourceID = buffer->GetComputeBufferID();
    request.output = output.data();
    request.x = 4;
    request.width = 8;
    request.height = request.depth = 1;
    Device().SubmitAsyncReadback(data, request, 0);
    ASSERT_EQ(GfxAsyncReadbackData::kStatusPending, data->status);
    // The delete below blocks this thread until delivery, so the completion has to come from
    // another one; without it the wait would not end.
    std::thread gpu([this] { MetalDevice().CompleteAllCommandBuffers(); });
    // The completion may run before or during this call. In both cases the output must be filled
    // when it returns, so it is compared without a further wait.
    Device().DeleteAsyncReadbackData(data);
    // Back only once the data had arrived.
    EXPECT_EQ((std::vector<uint8_t>{4, 5, 6, 7, 8, 9, 10, 11}), output);
    // The comparison above uses EXPECT because an ASSERT would return before this join, and
    // destroying a joinable thread ends the process.
    gpu.join();
}

TEST_F(AsyncReadbackMetalTest, RecordsComeFromTheDevicesPoolOfSixteenByteElements)
{
    const MemoryPool& pool = Device().GetAsyncDataPool();
    EXPECT_EQ(16u, pool.GetElementSize());
    EXPECT_EQ(4096u, pool.GetBlockSize());
    ASSERT_EQ(0u, pool.GetBlockCount());
    // One more record than a block holds takes a second block.
    std::vector<GfxAsyncReadbackData*> records;
    // The <= asks for one record more than fits. With 16-byte elements a 4096-byte block holds at
    // most 256, so the loop makes at most 257.
    for (uint32_t i = 0; i <= pool.GetElementsPerBlock(); ++i)
    {
        records.push_back(Device().CreateAsyncReadbackData());
        ASSERT_NE(nullptr, records.back());
        EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, records.back()->status);
    }
    EXPECT_EQ(2u, pool.GetBlockCount());
    // A returned record is the next one handed out; the pool does not grow for it.
    GfxAsyncReadbackData* returned = records[7];
    // Changed on purpose: if the reused record still said done, the status check below would show
    // that it was not reset.
    returned->status = GfxAsyncReadbackData::kStatusDone;
    Device().DeleteAsyncReadbackData(returned);
    records[7] = Device().CreateAsyncReadbackData();
    EXPECT_EQ(returned, records[7]);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, records[7]->status);
    EXPECT_EQ(2u, pool.GetBlockCount());
    for (GfxAsyncReadbackData* record : records)
        Device().DeleteAsyncReadbackData(record);
    // Deleting a null record is allowed and does nothing that the test would notice.
    Device().DeleteAsyncReadbackData(nullptr);
}

TEST_F(AsyncReadbackMetalTest, SlicesOfAnArrayTextureArriveInSliceOrder)
{
    Device();
    MTLTextureDescriptor desc;
    desc.textureType = MTLTextureType2DArray;
    desc.width = 4;
    desc.height = 2;
    desc.arrayLength = 5;
    std::shared_ptr<MTLTexture> texture = MetalDevice().newTextureWithDescriptor(desc);
    MTLRegion region;
    region.size = MTLSize{4, 2, 1};
    for (uint32_t slice = 0; slice < 5; ++slice)
    {
        // One slice is 4 * 2 texels of 4 bytes, 32 bytes in all, and holds a single value: 0, 10,
        // 20, 30 or 40. The value alone tells which slice was read.
        std::vector<uint8_t> texels(4 * 2 * 4, uint8_t(10 * slice));
        texture->replaceRegion(region, 0, slice, texels.data(), 16, texels.size());
    }
    MetalTextureMap::Register(42, texture);

    AsyncReadbackDataMetal data;
    // Three slices take 96 bytes; the extra byte at the end catches a write past them.
    std::vector<uint8_t> output(3 * 4 * 2 * 4 + 1, 0xEE);
    MetalReadbackRequest request;
    request.resourceID = 42;
    request.output = output.data();
    request.format = kFormatRGBA8_UNorm;
    request.kind = 1;
    // For an array texture, z is the first slice and depth the number of slices, so this request
    // covers slices 2 to 4.
    request.z = 2;
    request.width = 4;
    request.height = 2;
    request.depth = 3;
    SubmitMetalReadback(Device(), data, request);
    WaitMetalReadback(data, true);
    ASSERT_EQ(GfxAsyncReadbackData::kStatusDone, data.status);
    // Slices are packed without gaps: output slice s starts at byte 32 * s and holds 10 * (s + 2),
    // so 20, 30 and 40.
    for (uint32_t s = 0; s < 3; ++s)
        EXPECT_EQ(std::vector<uint8_t>(32, uint8_t(10 * (s + 2))),
                  std::vector<uint8_t>(output.begin() + 32 * s, output.begin() + 32 * (s + 1)))
            << "slice " << s + 2;
    EXPECT_EQ(0xEE, output.back());

    // Slices 3 to 5 do not all exist: refused, nothing written.
    AsyncReadbackDataMetal refused;
    request.z = 3;
    // The first read-back left its texels here, so the fill value has to be restored before a
    // refused request can be seen to write nothing.
    std::fill(output.begin(), output.end(), 0xEE);
    SubmitMetalReadback(Device(), refused, request);
    WaitMetalReadback(refused, true);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, refused.status);
    EXPECT_EQ(std::vector<uint8_t>(output.size(), 0xEE), output);
}
} // namespace
