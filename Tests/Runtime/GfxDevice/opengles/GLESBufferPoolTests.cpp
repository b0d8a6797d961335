/*
 * Exercises the buffer pool, the buffers it hands out and the wrapper's record of buffer bindings
 * against a real GL context. A buffer goes through Acquire, perhaps Upload and RecordGpuUse, and
 * then Release. One that the GPU may still be using counts as pending until an AdvanceFrame call
 * finds it finished, after which Acquire can return it again. The pool is reached through a global
 * getter, so what a test releases is there for its later requests.
 */
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Each test starts at requested level 3 with its own wrapper; the base class destroys the pool in
// TearDown, so no buffer is carried from one test to the next.
class GLESBufferPoolTest : public GLESTestBase
{
protected:
    void SetUp() override { InitApi(3); }
    GLESBufferPool& Pool() { return GetGLESBufferPool(); }
};

TEST_F(GLESBufferPoolTest, ReleasedBufferServesOneRequestUpToHalfAgainItsSize)
{
    DataBufferGLES* buffer = Pool().Acquire(120, kDataBufferVertexStatic, false);
    buffer->Upload(0, 120, std::vector<uint8_t>(120, 1).data());
    Pool().Release(buffer);
    // The free buffer of 120 bytes may serve a request for 100, as it is below one and a half
    // times that, 150. The second request finds nothing free and gets a new buffer of exactly 100
    // bytes.
    DataBufferGLES* first = Pool().Acquire(100, kDataBufferVertexStatic, false);
    DataBufferGLES* second = Pool().Acquire(100, kDataBufferVertexStatic, false);
    EXPECT_EQ(buffer, first);
    EXPECT_NE(buffer, second);
    EXPECT_EQ(100u, second->GetSize());
    Pool().Release(first);
    Pool().Release(second);
}

TEST_F(GLESBufferPoolTest, DynamicUsageNeedsAnExactFit)
{
    DataBufferGLES* buffer = Pool().Acquire(120, kDataBufferVertexDynamic, false);
    Pool().Release(buffer);
    // For dynamic usage the 20 spare bytes rule the buffer out, although a static vertex request
    // of the same size would take it. Only the request for exactly 120 gets it back.
    DataBufferGLES* other = Pool().Acquire(100, kDataBufferVertexDynamic, false);
    EXPECT_NE(buffer, other);
    DataBufferGLES* exact = Pool().Acquire(120, kDataBufferVertexDynamic, false);
    EXPECT_EQ(buffer, exact);
    Pool().Release(other);
    Pool().Release(exact);
}

TEST_F(GLESBufferPoolTest, SmallRequestsGetAtLeastSixtyFourBytes)
{
    DataBufferGLES* buffer = Pool().Acquire(10, kDataBufferOtherStatic, false);
    // The 10 requested bytes are raised to 64, so GetSize can be larger than what the caller asked
    // for.
    EXPECT_EQ(64u, buffer->GetSize());
    Pool().Release(buffer);
}

TEST_F(GLESBufferPoolTest, BufferUsedByTheGpuReturnsOnlyAfterItsFenceSignals)
{
    // The fence path depends on sync objects; without them the pool counts frames, as the next
    // test shows.
    ASSERT_TRUE(Caps().hasSyncObjects);
    DataBufferGLES* buffer = Pool().Acquire(256, kDataBufferVertexStatic, false);
    buffer->Upload(0, 256, std::vector<uint8_t>(256, 7).data());
    // Marks the buffer as used by GPU work, so the Release below has to hold it as pending instead
    // of making it free at once.
    buffer->RecordGpuUse();
    Pool().Release(buffer);
    EXPECT_EQ(1u, Pool().GetPendingCount());
    Pool().AdvanceFrame(); // the fence of that frame is made here, not yet looked at
    EXPECT_EQ(1u, Pool().GetPendingCount());
    // A fence can signal only once the commands before it have gone to the GPU, so the submit has
    // to come before the AdvanceFrame that looks at the fence.
    api.Submit(1);
    Pool().AdvanceFrame();
    EXPECT_EQ(0u, Pool().GetPendingCount());
    EXPECT_EQ(buffer, Pool().Acquire(256, kDataBufferVertexStatic, false));
    Pool().Release(buffer);
}

TEST_F(GLESBufferPoolTest, WithoutFencesTheGpuTrailsByFourFrames)
{
    // Turning the cap off after Init makes the pool judge by frame count: the buffer is still
    // pending after three AdvanceFrame calls and becomes free on the fourth.
    Caps().hasSyncObjects = false;
    DataBufferGLES* buffer = Pool().Acquire(256, kDataBufferVertexStatic, false);
    buffer->RecordGpuUse();
    Pool().Release(buffer);
    for (int frame = 1; frame <= 3; ++frame)
    {
        Pool().AdvanceFrame();
        EXPECT_EQ(1u, Pool().GetPendingCount()) << frame;
    }
    Pool().AdvanceFrame();
    EXPECT_EQ(0u, Pool().GetPendingCount());
    EXPECT_EQ(buffer, Pool().Acquire(256, kDataBufferVertexStatic, false));
    Pool().Release(buffer);
}

TEST_F(GLESBufferPoolTest, IdleBuffersAreCollected)
{
    Caps().hasSyncObjects = false;
    // Released without RecordGpuUse, so both buffers are free at once and their idle time starts
    // in the current frame.
    Pool().Release(Pool().Acquire(400000, kDataBufferOtherStatic, false));
    Pool().Release(Pool().Acquire(100, kDataBufferOtherStatic, false));
    EXPECT_EQ(2u, Pool().GetFreeCount(kDataBufferOtherStatic));
    // How long a buffer may idle depends on its size: at frame 10 the one of 400000 bytes is gone
    // while the one of 100 bytes remains, and by frame 60 that has gone too.
    while (Pool().GetCurrentFrame() < 10)
        Pool().AdvanceFrame();
    EXPECT_EQ(1u, Pool().GetFreeCount(kDataBufferOtherStatic)); // the large one went after 9 idle frames
    while (Pool().GetCurrentFrame() < 60)
        Pool().AdvanceFrame();
    EXPECT_EQ(0u, Pool().GetFreeCount(kDataBufferOtherStatic));
}

TEST_F(GLESBufferPoolTest, ForgetAllIssuesNoDelete)
{
    DataBufferGLES* buffer = Pool().Acquire(100, kDataBufferOtherStatic, true);
    // There must be a real GL object here, or the count of zero deletes below would prove nothing.
    ASSERT_NE(0u, buffer->GetName());
    Pool().Release(buffer);
    // Created after the buffer, so that the calls counted are those made from ForgetAll onwards.
    GLCallCounter counter(api);
    Pool().ForgetAll();
    EXPECT_EQ(0, counter.Count(glcount::k_glDeleteBuffers));
    EXPECT_EQ(0u, Pool().GetFreeCount(kDataBufferOtherStatic));
}

TEST_F(GLESBufferPoolTest, InvalidUsagePrintsErrorAndUsesDynamicDraw)
{
    CapturedOutput output;
    // An invalid usage does not make the request fail: a buffer still comes back, with
    // GL_DYNAMIC_DRAW as its usage, and one line is printed.
    DataBufferGLES* buffer = Pool().Acquire(100, 11, false);
    EXPECT_EQ(GLenum(GL_DYNAMIC_DRAW), buffer->GetGLUsage());
    ASSERT_EQ(1u, output.console.size());
    EXPECT_EQ("ERROR: Invalid DataBufferGLES usage: 11\n", output.console[0]);
    Pool().Release(buffer);
}

TEST_F(GLESBufferPoolTest, ZeroFilledBufferReadsBackZeros)
{
    DataBufferGLES* buffer = Pool().Acquire(128, kDataBufferOtherStatic, false);
    // Dirties the first 64 bytes, so a recycled buffer that was not cleared would show 0xAB in the
    // read-back.
    buffer->Upload(0, 64, std::vector<uint8_t>(64, 0xAB).data());
    Pool().Release(buffer);
    // A request for 100 accepts up to 150 bytes, so the dirty buffer of 128 is reused. The
    // assertion below matters because a fresh buffer would not test the clearing.
    DataBufferGLES* zeroed = Pool().Acquire(100, kDataBufferOtherStatic, true);
    ASSERT_EQ(buffer, zeroed);
    const uint8_t* data = static_cast<const uint8_t*>(zeroed->Map(0, 64, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, data);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(0, data[i]) << i;
    zeroed->Unmap();
    Pool().Release(zeroed);
}

TEST_F(GLESBufferPoolTest, DeletingABufferUnbindsExactlyItsBindingPoints)
{
    GLuint buffer = api.CreateGLBuffer(kGLESBufferSlotCopyWrite, 256, nullptr, GL_DYNAMIC_DRAW);
    GLuint other = api.CreateGLBuffer(kGLESBufferSlotCopyWrite, 256, nullptr, GL_DYNAMIC_DRAW);
    api.BindUniformBuffer(5, buffer);
    api.BindStorageBuffer(3, buffer);
    api.BindUniformBuffer(6, other);
    GLCallCounter counter(api);
    // DeleteGLBuffer overwrites the name it is given with GLuint(-1), so it works on a copy here.
    GLuint deleted = buffer;
    api.DeleteGLBuffer(deleted);
    EXPECT_EQ(GLuint(-1), deleted);
    // One call for uniform point 5 and one for storage point 3. A third would mean that the other
    // buffer's point had been touched.
    EXPECT_EQ(2, counter.Count(glcount::k_glBindBufferBase));
    EXPECT_EQ(1, counter.Count(glcount::k_glDeleteBuffers));
    EXPECT_EQ(0u, api.GetBufferBinding(kGLESBufferSlotUniform + 5));
    EXPECT_EQ(0u, api.GetBufferBinding(kGLESBufferSlotStorage + 3));
    EXPECT_EQ(other, api.GetBufferBinding(kGLESBufferSlotUniform + 6));
    GLint bound = -1;
    // The checks above read the wrapper's own records; these ask the driver, so a mismatch between
    // the two would show.
    api.gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 5, &bound);
    EXPECT_EQ(0, bound);
    api.gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 6, &bound);
    EXPECT_EQ(GLint(other), bound);
    api.DeleteGLBuffer(other);
}

TEST_F(GLESBufferPoolTest, BufferUsageFollowsTheDescription)
{
    struct Case
    {
        uint32_t target, mode;
        int usage;
    };
    const uint32_t vertex = kGfxBufferTargetVertex, index = kGfxBufferTargetIndex;
    // Each row gives target, mode and expected usage. For vertex buffers modes 0 to 3 map to 0 to
    // 3 and the larger ones tried, 4 and 9, to 1. For index buffers modes 0 to 2 map to 4 to 6,
    // and 3 and 7 to 5. Target 0x10 gives 9, and no target at all gives 0 even with mode 2.
    const Case cases[] = {{vertex, 0, 0}, {vertex, 1, 1}, {vertex, 2, 2}, {vertex, 3, 3}, {vertex, 4, 1},
                          {vertex, 9, 1}, {index, 0, 4},  {index, 1, 5},  {index, 2, 6},  {index, 3, 5},
                          {index, 7, 5},  {0x10, 0, 9},   {0, 2, 0}};
    for (const Case& c : cases)
    {
        GfxBufferDesc desc;
        desc.size = 64;
        desc.target = c.target;
        desc.usage = c.mode;
        BufferGLES buffer(desc);
        EXPECT_EQ(c.usage, buffer.GetDataBufferUsage()) << c.target << " " << c.mode;
    }
}

TEST_F(GLESBufferPoolTest, InitialisedBufferHoldsItsData)
{
    GfxBufferDesc desc;
    desc.size = 16;
    desc.target = kGfxBufferTargetVertex;
    const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    BufferGLES buffer(desc);
    buffer.Initialise(bytes);
    const uint8_t* data = static_cast<const uint8_t*>(buffer.GetDataBuffer()->Map(0, 16, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0, std::memcmp(bytes, data, 16));
    buffer.GetDataBuffer()->Unmap();
}
} // namespace
