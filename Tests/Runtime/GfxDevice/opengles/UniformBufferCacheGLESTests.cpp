/*
 * Checks a uniform buffer cache through both its CPU-side shadow and the state GL reports. Records
 * are made by GetOrCreate from a key of name and byte size, changed by SetValue or by a second
 * GetOrCreate, and flushed by UploadAndBind. The dirty flag, the indexed GL binding and the mapped
 * bytes then show whether a write was dropped, kept in the shadow or sent to the buffer.
 */
#include <cstring>
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
class UniformBufferCacheGLESTest : public GLESTestBase
{
protected:
    void SetUp() override { InitApi(3); }
    void TearDown() override
    {
        // The cache is a fixture member, so its destructor runs only after TearDown; it is emptied
        // here, ahead of the base class's teardown.
        cache.Clear();
        GLESTestBase::TearDown();
    }
    std::vector<uint8_t> ReadBack(DataBufferGLES* buffer, size_t size)
    {
        const uint8_t* data = static_cast<const uint8_t*>(buffer->Map(0, size, GL_MAP_READ_BIT));
        // The bytes are copied out before Unmap, since the mapped pointer is no longer valid after
        // it.
        std::vector<uint8_t> bytes(data, data + size);
        buffer->Unmap();
        return bytes;
    }
    UniformBufferCacheGLES cache;
};

TEST_F(UniformBufferCacheGLESTest, SameNameWithOtherSizeIsAnotherBuffer)
{
    uint32_t small = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(7, 16), nullptr, 0);
    uint32_t large = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(7, 32), nullptr, 0);
    EXPECT_NE(small, large);
    EXPECT_EQ(small, cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(7, 16), nullptr, 0));
    // 0xFFFFFFFF is Find's answer for a key that was never created; Find does not add a record.
    EXPECT_EQ(0xFFFFFFFFu, cache.Find(UniformBufferCacheGLES::MakeKey(8, 16)));
}

TEST_F(UniformBufferCacheGLESTest, IdenticalValueLeavesBufferClean)
{
    const float values[4] = {1, 2, 3, 4};
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(1, 16), values, 16);
    // The first upload clears the flag left by the initial data; the checks below need a clean
    // record to start from.
    cache.UploadAndBind(2, false);
    ASSERT_FALSE(cache.IsDirty(index));
    cache.SetValue(int(index), 0, values, 16);
    EXPECT_FALSE(cache.IsDirty(index));
    const float changed = 9;
    // Bytes 4 to 7 hold 2.0, so writing 9 there is a real change and marks the record.
    cache.SetValue(int(index), 4, &changed, 4);
    EXPECT_TRUE(cache.IsDirty(index));
}

TEST_F(UniformBufferCacheGLESTest, OutOfRangeWritesAreIgnored)
{
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(1, 16), nullptr, 0);
    cache.UploadAndBind(2, false);
    const uint8_t bytes[32] = {1};
    cache.SetValue(5, 0, bytes, 4);
    // Offset 8 plus 16 bytes ends at 24, past the 16-byte record. The write is dropped whole, not
    // cut to the 8 bytes that would fit.
    cache.SetValue(int(index), 8, bytes, 16);
    EXPECT_FALSE(cache.IsDirty(index));
}

TEST_F(UniformBufferCacheGLESTest, UploadAndBindWritesShadowAndBindsSlot)
{
    const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(3, 16), bytes, 16);
    cache.SetBindSlot(int(index), 2);
    cache.UploadAndBind(1, false); // no right-eye variant: the record itself
    DataBufferGLES* buffer = cache.GetDataBuffer(index);
    GLint bound = 0;
    api.gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &bound);
    EXPECT_EQ(GLint(buffer->GetName()), bound);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), ReadBack(buffer, 16));
}

TEST_F(UniformBufferCacheGLESTest, InitialDataLongerThanTheBufferIsCut)
{
    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(3, 16), bytes.data(), 64);
    EXPECT_EQ(0, std::memcmp(bytes.data(), cache.GetShadow(index), 16));
    // Data given for an existing key overwrites its shadow: the source now starts at byte 8, so
    // the first shadow byte goes from 0 to 8.
    EXPECT_EQ(index, cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(3, 16), bytes.data() + 8, 56));
    EXPECT_EQ(8, cache.GetShadow(index)[0]);
}

TEST_F(UniformBufferCacheGLESTest, PerEyeOnlySkipsBuffersWithoutVariants)
{
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(3, 16), nullptr, 0);
    // A new record is dirty even without initial data, and a per-eye pass must leave it so for a
    // later full pass.
    cache.UploadAndBind(0, true);
    EXPECT_TRUE(cache.IsDirty(index));
}

TEST_F(UniformBufferCacheGLESTest, EyeVariantIsUploadedAndBoundAtTheCombinedSlot)
{
    const uint8_t left[16] = {1};
    const uint8_t right[16] = {2};
    uint32_t leftIndex = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(10, 16), left, 16);
    uint32_t rightIndex = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(11, 16), right, 16);
    uint32_t combined = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(12, 16), nullptr, 0);
    cache.LinkEyeVariants(10, 11, 12, 16);
    // Only the combined record gets a slot; the right-eye pass must bind the right variant's
    // buffer there and leave the left one dirty.
    cache.SetBindSlot(int(combined), 4);
    cache.UploadAndBind(1, true);
    GLint bound = 0;
    api.gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 4, &bound);
    EXPECT_EQ(GLint(cache.GetDataBuffer(rightIndex)->GetName()), bound);
    EXPECT_FALSE(cache.IsDirty(rightIndex));
    EXPECT_TRUE(cache.IsDirty(leftIndex));
}

TEST_F(UniformBufferCacheGLESTest, DirtyBufferInUseIsReplacedNotOverwritten)
{
    uint32_t index = cache.GetOrCreate(UniformBufferCacheGLES::MakeKey(3, 16), nullptr, 0);
    cache.SetBindSlot(int(index), 0);
    cache.UploadAndBind(2, false);
    // Marks the uploaded buffer as used, so the next upload of changed data has to go to another
    // DataBufferGLES.
    cache.MarkUsed();
    DataBufferGLES* first = cache.GetDataBuffer(index);
    const float value = 5;
    cache.SetValue(int(index), 0, &value, 4);
    cache.UploadAndBind(2, false);
    EXPECT_NE(first, cache.GetDataBuffer(index));
}
} // namespace
