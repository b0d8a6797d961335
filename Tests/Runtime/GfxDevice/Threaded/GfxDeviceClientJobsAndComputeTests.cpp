/*
 * Checks that compute, skinning and geometry-job calls made on the threaded client reach the real
 * device with the values the caller had at the call, on the expected thread and in the expected
 * stream layout. CapturingDevice stands behind the client and keeps copies or pointers of what it
 * is given. A test calls the client, often spoils its own arguments, waits in FinishRendering and
 * then reads those records. At() reads the raw command bytes, with offsets counted from the start
 * of a stream that began empty. Tests that record also check that a list is refused where a replay
 * could not repeat the command.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GeometryJobTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/GfxDevice/ThreadedClientOverDevice.h"

namespace
{
// A null table gives an empty vector, whatever the count says, so a missing table stays
// distinguishable from one filled with defaults.
template <typename T> std::vector<T> Take(const T* values, int32_t count)
{
    return values != nullptr && count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The binding tables a device received, as plain copies.
struct SeenResources
{
    // The resource struct only points at its tables, so their contents are copied during the call;
    // afterwards the memory may hold something else.
    std::vector<uint32_t> textureIDs;
    std::vector<int32_t> textureDimensions, textureBindPoints, samplerBindPoints;
    std::vector<uint32_t> builtinSamplers;
    std::vector<int32_t> builtinSamplerBindPoints;
    std::vector<uint32_t> bufferHandles;
    std::vector<int32_t> bufferBindPoints;
    std::vector<uint64_t> bufferExtra;
    std::vector<uint32_t> uavBufferHandles, uavTextureIDs;
    std::vector<int32_t> uavTextureDimensions;
    std::vector<uint8_t> uavMipLevels;
    std::vector<int32_t> uavBindPoints;
    std::vector<uint64_t> uavExtra;
    std::vector<int32_t> constantBufferBindPoints;
    bool resourcesResolved = false;

    // Vector comparison covers the lengths too, so a wrong count fails even where the shared
    // values agree.
    bool operator==(const SeenResources& o) const
    {
        return textureIDs == o.textureIDs && textureDimensions == o.textureDimensions &&
               textureBindPoints == o.textureBindPoints && samplerBindPoints == o.samplerBindPoints &&
               builtinSamplers == o.builtinSamplers && builtinSamplerBindPoints == o.builtinSamplerBindPoints &&
               bufferHandles == o.bufferHandles && bufferBindPoints == o.bufferBindPoints &&
               bufferExtra == o.bufferExtra && uavBufferHandles == o.uavBufferHandles &&
               uavTextureIDs == o.uavTextureIDs && uavTextureDimensions == o.uavTextureDimensions &&
               uavMipLevels == o.uavMipLevels && uavBindPoints == o.uavBindPoints && uavExtra == o.uavExtra &&
               constantBufferBindPoints == o.constantBufferBindPoints && resourcesResolved == o.resourcesResolved;
    }
};

// Reduces the ids to plain numbers that can be compared; as in Take, null gives an empty result.
std::vector<uint32_t> Ids(const TextureID* ids, int32_t count)
{
    std::vector<uint32_t> values;
    for (int32_t i = 0; ids != nullptr && i < count; ++i)
        values.push_back(ids[i].m_ID);
    return values;
}

// The four texture tables share textureCount, and the six random-write tables share uavCount,
// buffers and textures alike. A table added to a group must be copied with that group's count.
SeenResources See(const ComputeShaderResources& r)
{
    SeenResources seen;
    seen.textureIDs = Ids(r.textureIDs, r.textureCount);
    seen.textureDimensions = Take(r.textureDimensions, r.textureCount);
    seen.textureBindPoints = Take(r.textureBindPoints, r.textureCount);
    seen.samplerBindPoints = Take(r.samplerBindPoints, r.textureCount);
    seen.builtinSamplers = Take(r.builtinSamplers, r.builtinSamplerCount);
    seen.builtinSamplerBindPoints = Take(r.builtinSamplerBindPoints, r.builtinSamplerCount);
    seen.bufferHandles = Take(r.bufferHandles, r.bufferCount);
    seen.bufferBindPoints = Take(r.bufferBindPoints, r.bufferCount);
    seen.bufferExtra = Take(r.bufferExtra, r.bufferCount);
    seen.uavBufferHandles = Take(r.uavBufferHandles, r.uavCount);
    seen.uavTextureIDs = Ids(r.uavTextureIDs, r.uavCount);
    seen.uavTextureDimensions = Take(r.uavTextureDimensions, r.uavCount);
    seen.uavMipLevels = Take(r.uavMipLevels, r.uavCount);
    seen.uavBindPoints = Take(r.uavBindPoints, r.uavCount);
    seen.uavExtra = Take(r.uavExtra, r.uavCount);
    seen.constantBufferBindPoints = Take(r.constantBufferBindPoints, r.constantBufferCount);
    seen.resourcesResolved = r.resourcesResolved;
    return seen;
}

// A recording device that also keeps what the compute, skinning and geometry-job operations were
// given, and on which thread.
class CapturingDevice : public RecordingGfxDevice
{
public:
    CapturingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}

    void UpdateComputeResources(const ComputeShaderResources& resources) override
    {
        RecordingGfxDevice::UpdateComputeResources(resources);
        seenResources.push_back(See(resources));
    }

    // Calls the base first and then writes its own ids, so the ids the caller gets are the ones
    // made here.
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, int32_t* outBufferIDs) override
    {
        RecordingGfxDevice::CreateComputeConstantBuffers(count, sizes, outBufferIDs);
        constantBufferCalls.push_back("create " + std::to_string(count));
        for (int32_t i = 0; i < count; ++i)
        {
            // The id is 100 plus the buffer's place in bufferSizes, so the first buffer made is
            // 100 and the fortieth 139. Entries are never removed, so an id is not handed out
            // twice.
            outBufferIDs[i] = static_cast<int32_t>(bufferSizes.size()) + 100;
            bufferSizes.push_back(sizes[i]);
        }
    }

    void UpdateComputeConstantBuffers(int32_t count, const int32_t* bufferIDs, const uint8_t* data) override
    {
        RecordingGfxDevice::UpdateComputeConstantBuffers(count, bufferIDs, data);
        constantBufferCalls.push_back("update " + std::to_string(count));
        // The data of the call's buffers lie back to back, in the order of the ids.
        for (int32_t i = 0; i < count; ++i)
        {
            // Undoes the numbering of CreateComputeConstantBuffers to find the size: id 103 is
            // entry 3. The call passes no sizes, so the walk through `data` depends on every id
            // having been made by this device.
            const uint32_t size = bufferSizes[static_cast<size_t>(bufferIDs[i] - 100)];
            updatedBytes.emplace_back(data, data + size);
            data += size;
        }
    }

    void DestroyComputeConstantBuffers(int32_t count, int32_t* bufferIDs) override
    {
        RecordingGfxDevice::DestroyComputeConstantBuffers(count, bufferIDs);
        constantBufferCalls.push_back("destroy " + std::to_string(count));
        for (int32_t i = 0; i < count; ++i)
            destroyedIDs.push_back(bufferIDs[i]);
    }

    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction, GeometryJobFunction,
                              GeometryJobFenceCallback, GeometryJobRequest* requests, int32_t count,
                              GfxBuffer* vertexBuffer, GfxBuffer* indexBuffer) override
    {
        // Recorded only: these tests look at where the call arrives, and nothing here runs its jobs.
        RecordCall("ScheduleGeometryJobs", "");
        // Kept so that a test can tell whether the call ran on its own thread or on the worker.
        scheduleThread = std::this_thread::get_id();
        scheduledRequests = requests;
        scheduledCount = count;
        scheduledTargets[0] = vertexBuffer;
        scheduledTargets[1] = indexBuffer;
        // A value that differs from the fence a caller passes in, so finding 5 there proves that
        // this call wrote it.
        fence = 5;
    }

    void SkinOnGPU(const GPUSkinningInfo& skinning) override
    {
        RecordingGfxDevice::SkinOnGPU(skinning);
        // Copies the whole record, since the reference need not outlive the call.
        skinnings.push_back(skinning);
    }

    // These records are filled on whichever thread runs the call. In threaded mode a test reads
    // them only after FinishRendering, or after a call that itself waited for the device.
    std::vector<SeenResources> seenResources;
    std::vector<std::string> constantBufferCalls;
    std::vector<uint32_t> bufferSizes;
    std::vector<std::vector<uint8_t>> updatedBytes;
    std::vector<int32_t> destroyedIDs;
    std::thread::id scheduleThread;
    // Only the address is kept, for comparing with the caller's array; the requests are not read
    // through it.
    GeometryJobRequest* scheduledRequests = nullptr;
    int32_t scheduledCount = 0;
    GfxBuffer* scheduledTargets[2] = {};
    std::vector<GPUSkinningInfo> skinnings;
};

// A client made directly over the capturing device, its live stream starting empty.
class ThreadedJobsAndComputeTest : public ::testing::Test
{
protected:
    // Each call makes a new device and client, so the records and the stream offsets start afresh.
    void Start(int32_t mode = kGfxThreadingModeThreaded)
    {
        real = VZ_NEW(CapturingDevice, kMemGfxDevice)();
        client = m_Client.Start(real, mode, 0x100000);
    }
    // Some tests also call this at the end of each loop pass, to stop one client before starting
    // the next; the framework then calls it once more after the test body.
    void TearDown() override { m_Client.Stop(); }
    // Copies the bytes out because a 64-bit value in the stream may lie on a 4-byte boundary,
    // where reading it through a typed pointer would not be allowed. T has to be trivially
    // copyable. The bytes can still be read after the worker has run the command, as long as
    // nothing has been written over them.
    template <typename T> T At(size_t offset) const
    {
        T value;
        std::memcpy(&value, static_cast<const uint8_t*>(client->GetCurrentStream()->GetBuffer()) + offset, sizeof(T));
        return value;
    }

    GfxDeviceClient* client = nullptr;
    CapturingDevice* real = nullptr;

private:
    ThreadedClientOverDevice m_Client;
};

// The tables of one kernel's dispatch, held by the caller.
struct KernelTables
{
    // The values differ from table to table, so that mixed-up tables or shifted entries show.
    TextureID textureIDs[2] = {TextureID(7), TextureID(9)};
    int32_t textureDimensions[2] = {2, 5};
    int32_t textureBindPoints[2] = {0, 3};
    int32_t samplerBindPoints[2] = {1, -1};
    uint32_t builtinSamplers[1] = {0x21};
    int32_t builtinSamplerBindPoints[1] = {4};
    ComputeBufferID bufferHandles[3] = {11, 12, 13};
    int32_t bufferBindPoints[3] = {2, 6, 7};
    // The first value has bits in both halves, so a copy that kept only 32 bits would lose the 1
    // at the top.
    uint64_t bufferExtra[3] = {0x100000002ull, ~0ull, 3};
    // Each random-write slot names either a buffer or a texture: slot 0 has buffer 21 and texture
    // 0, slot 1 has buffer 0 and texture 31.
    ComputeBufferID uavBufferHandles[2] = {21, 0};
    TextureID uavTextureIDs[2] = {TextureID(0), TextureID(31)};
    int32_t uavTextureDimensions[2] = {0, 2};
    uint8_t uavMipLevels[2] = {0, 3};
    // The second value has its top bit set and is negative as an int; it must pass through the
    // stream bit for bit.
    int32_t uavBindPoints[2] = {1, int32_t(0x80000002u)};
    uint64_t uavExtra[2] = {0x500000004ull, ~0ull};
    int32_t cbBindPoints[3] = {-1, 0, 2};

    // The result points into this object, so it is valid only while the tables live and unchanged.
    // Without the optional tables four pointers are null, but the counts stay: three constant
    // buffers are still announced with no bind points given.
    ComputeShaderResources Bindings(bool withOptionalTables)
    {
        ComputeShaderResources r;
        r.resourcesResolved = true;
        r.constantBufferCount = 3;
        r.constantBufferBindPoints = withOptionalTables ? cbBindPoints : nullptr;
        r.textureCount = 2;
        r.textureIDs = textureIDs;
        r.textureDimensions = textureDimensions;
        r.textureBindPoints = textureBindPoints;
        r.samplerBindPoints = samplerBindPoints;
        r.builtinSamplerCount = 1;
        r.builtinSamplers = builtinSamplers;
        r.builtinSamplerBindPoints = builtinSamplerBindPoints;
        r.bufferCount = 3;
        r.bufferHandles = bufferHandles;
        r.bufferBindPoints = bufferBindPoints;
        r.bufferExtra = withOptionalTables ? bufferExtra : nullptr;
        r.uavCount = 2;
        r.uavBufferHandles = uavBufferHandles;
        r.uavTextureIDs = uavTextureIDs;
        r.uavTextureDimensions = uavTextureDimensions;
        r.uavMipLevels = withOptionalTables ? uavMipLevels : nullptr;
        r.uavBindPoints = uavBindPoints;
        r.uavExtra = withOptionalTables ? uavExtra : nullptr;
        return r;
    }
};

TEST_F(ThreadedJobsAndComputeTest, RenderThreadBindsTheTablesTheCallerHadAtTheCall)
{
    Start();
    struct Case
    {
        const char* what;
        bool withOptionalTables;
    };
    const Case cases[] = {{"every table", true}, {"without the optional tables", false}};
    for (const Case& c : cases)
    {
        KernelTables tables;
        // Taken before the call, because the tables are overwritten straight after it.
        const SeenResources direct = See(tables.Bindings(c.withOptionalTables));
        // Both cases share one device, so the record of the first has to go before the second is
        // counted.
        real->seenResources.clear();
        client->UpdateComputeResources(tables.Bindings(c.withOptionalTables));
        // The next dispatch rewrites the tables before the render thread has run this one.
        std::memset(static_cast<void*>(&tables), 0x5C, sizeof(tables));
        client->FinishRendering();
        ASSERT_EQ(1u, real->seenResources.size()) << c.what;
        // Where an optional table is missing, `direct` holds an empty vector, but the device
        // behind the client receives a filled one. The expected values are replaced below for that
        // reason.
        SeenResources expected = direct;
        if (!c.withOptionalTables)
        {
            // What a device reads for a missing table: no bind point, no resolution data, mip 0.
            expected.constantBufferBindPoints = {-1, -1, -1};
            expected.bufferExtra = {~0ull, ~0ull, ~0ull};
            expected.uavMipLevels = {0, 0};
            expected.uavExtra = {~0ull, ~0ull};
        }
        EXPECT_TRUE(expected == real->seenResources[0]) << c.what;
    }
}

TEST_F(ThreadedJobsAndComputeTest, ComputeResourcesStreamTheFourGroupsFirst)
{
    Start();
    KernelTables tables;
    client->UpdateComputeResources(tables.Bindings(true));
    client->FinishRendering();
    // Id, then the texture group: its count and four arrays of two.
    EXPECT_EQ(10186u, At<uint32_t>(0));
    // The group takes 4 + 4 * 8 = 36 bytes: the count at 4, ids at 8, dimensions at 16, bind
    // points at 24 and sampler bind points at 32. The next group therefore begins at 40.
    EXPECT_EQ(2u, At<uint32_t>(4));
    EXPECT_EQ(7u, At<uint32_t>(8));
    // Offset 36 is the last of the eight values, the second sampler bind point.
    EXPECT_EQ(uint32_t(-1), At<uint32_t>(4 + 4 + 7 * 4));
    // Built-in samplers, then the buffers with their 64-bit values at a 4-byte boundary.
    EXPECT_EQ(1u, At<uint32_t>(40));
    // One sampler takes 12 bytes from 40, so the buffer count is at 52.
    EXPECT_EQ(3u, At<uint32_t>(52));
    // Three handles from 56 and three bind points from 68 end at 80, where the first 64-bit value
    // follows. The three of them end at 104.
    EXPECT_EQ(0x100000002ull, At<uint64_t>(80));
    // Random-write targets: count, three arrays of two, the mip bytes padded to four.
    EXPECT_EQ(2u, At<uint32_t>(104));
    // The count at 104 and six 32-bit values from 108 put the mip bytes at 132 and 133. Padding
    // brings the bind points to 136, with the second at 140.
    EXPECT_EQ(3u, At<uint8_t>(133));
    EXPECT_EQ(int32_t(0x80000002u), At<int32_t>(140));
    EXPECT_EQ(0x500000004ull, At<uint64_t>(144));
    // The constant-buffer bind points and the resolved flag close the command.
    EXPECT_EQ(3u, At<uint32_t>(160));
    // The count is at 160 and the three bind points are at 164, 168 and 172.
    EXPECT_EQ(2, At<int32_t>(172));
    EXPECT_EQ(1u, At<uint8_t>(176));
    // The flag is a single byte at 176, and the next command starts at the following multiple of
    // four. Its id is that of the FinishRendering call above.
    EXPECT_EQ(10102u, At<uint32_t>(180));
}

// Forty buffers are split as 16 + 16 + 8 for creating, updating and destroying. The forwarding
// client has to split in the same way as the threaded one.
TEST_F(ThreadedJobsAndComputeTest, ConstantBuffersBeyondSixteenGoInChunks)
{
    const int32_t kModes[] = {kGfxThreadingModeNonThreadedClient, kGfxThreadingModeThreaded};
    for (int32_t mode : kModes)
    {
        Start(mode);
        uint32_t sizes[40];
        int32_t ids[40];
        std::vector<uint8_t> data;
        for (int i = 0; i < 40; ++i)
        {
            // Sizes run 4, 8, 12, 16, 20 and repeat. The first 16 buffers take 3 * 60 + 4 = 184
            // bytes, so the second chunk's data must start at 184; a client that advanced by a
            // fixed size per buffer would go wrong there.
            sizes[i] = 4u * static_cast<uint32_t>(i % 5 + 1);
            // The starting byte moves by 7 from one buffer to the next, so data taken from a
            // neighbour does not match. Values above 255 wrap in the cast, both here and in what
            // is compared.
            for (uint32_t b = 0; b < sizes[i]; ++b)
                data.push_back(static_cast<uint8_t>(i * 7 + b));
        }
        client->CreateComputeConstantBuffers(40, sizes, ids);
        client->UpdateComputeConstantBuffers(40, ids, data.data());
        client->DestroyComputeConstantBuffers(40, ids);
        // Nothing recorded by the device is looked at before the worker has run all nine commands.
        client->FinishRendering();
        EXPECT_EQ((std::vector<std::string>{"create 16", "create 16", "create 8", "update 16", "update 16", "update 8",
                                            "destroy 16", "destroy 16", "destroy 8"}),
                  real->constantBufferCalls)
            << mode;
        // Every buffer got its own bytes, and the real buffers made are the ones destroyed.
        ASSERT_EQ(40u, real->updatedBytes.size()) << mode;
        // Walks the caller's data as one run across all chunks, independently of how the client
        // divided it.
        size_t offset = 0;
        for (int i = 0; i < 40; ++i)
        {
            EXPECT_TRUE(std::vector<uint8_t>(data.begin() + offset, data.begin() + offset + sizes[i]) ==
                        real->updatedBytes[i])
                << mode << " buffer " << i;
            offset += sizes[i];
            // The device numbered its buffers from 100 in the order they were made, so this also
            // shows that the destroy chunks kept that order.
            EXPECT_EQ(100 + i, real->destroyedIDs[i]) << mode;
        }
        TearDown();
        client = nullptr;
    }
}

// Lives outside the test because the jobs get pointers to these bytes and read them later, on
// another thread.
const uint8_t kFillValues[2] = {0x31, 0x62};

// Fills the outputs of one request: vertices with the value behind userData, indices with that
// value plus one, so the two can be told apart. A null output is left alone.
void FillJob(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    const uint8_t value = *static_cast<const uint8_t*>(request.userData);
    if (request.outVertices != nullptr)
        std::memset(request.outVertices, value, request.outVertexSize);
    if (request.outIndices != nullptr)
        std::memset(request.outIndices, value + 1, request.outIndexSize);
}

TEST_F(ThreadedJobsAndComputeTest, DynamicBufferJobsMapAndFillOnTheRenderThread)
{
    Start();
    GfxBufferDesc desc;
    desc.size = 32;
    GfxBuffer* vertices = client->CreateBuffer(desc);
    GfxBuffer* indices = client->CreateBuffer(desc);
    GeometryJobTable::Get().TakeStartedJobCount();
    GeometryJobRequest requests[2];
    for (int i = 0; i < 2; ++i)
    {
        requests[i].entry = GeometryJobTable::Get().AllocateEntryIndex();
        requests[i].vertexBuffer = vertices;
        // The jobs write side by side: vertex bytes 0 to 15 and 16 to 31, index bytes 0 to 7 and 8
        // to 15. The second half of the index buffer belongs to neither.
        requests[i].vertexOffset = 16u * static_cast<uint32_t>(i);
        requests[i].vertexSize = 16;
        requests[i].indexBuffer = indices;
        requests[i].indexOffset = 8u * static_cast<uint32_t>(i);
        requests[i].indexSize = 8;
        // The field takes a non-const pointer, but FillJob only reads through it.
        requests[i].userData = const_cast<uint8_t*>(&kFillValues[i]);
    }
    client->ScheduleDynamicVBOGeometryJobs(&FillJob, requests, 2);
    // The caller's requests are its own again at once.
    requests[0] = requests[1] = GeometryJobRequest();
    // These are the table entries of the two requests, 0 and 1; the stream check below finds entry
    // 1 in the second record.
    GeometryJobFence first = 0, second = 1;
    client->EndGeometryJob(first);
    client->EndGeometryJob(second);
    // Ending a job resets the caller's fence, so the same fence cannot end the job twice.
    EXPECT_EQ(kGeometryJobNone, first);
    client->FinishRendering();
    GeometryJobTable::Get().TakeStartedJobCount();

    // The first job leaves 0x31 in the vertices and 0x32 in the indices, the second 0x62 and 0x63.
    // Index bytes 16 to 31 must still be zero, which catches a job that writes past its range.
    std::vector<uint8_t> expectedVertices(32, 0x31), expectedIndices(32, 0);
    std::memset(expectedVertices.data() + 16, 0x62, 16);
    std::memset(expectedIndices.data(), 0x32, 8);
    std::memset(expectedIndices.data() + 8, 0x63, 8);
    EXPECT_TRUE(expectedVertices == static_cast<RecordingGfxBuffer*>(vertices)->bytes);
    EXPECT_TRUE(expectedIndices == static_cast<RecordingGfxBuffer*>(indices)->bytes);
    EXPECT_EQ("ptr,16", real->FindCall("EndBufferWrite", 0)->arguments);

    // Id, the 16-byte header (function, count), then one 48-byte record per job.
    EXPECT_EQ(10048u, At<uint32_t>(0));
    // The header begins at 8 because it holds a pointer, which leaves four unused bytes after the
    // id.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&FillJob), At<uintptr_t>(8));
    EXPECT_EQ(2, At<int32_t>(16));
    // The records start at 24, so the second lies at 24 + 48 = 72. Within a record the entry is at
    // 0, the vertex buffer at 8, its offset at 16, the index buffer at 24, its offset at 32 and
    // the user data at 40.
    EXPECT_EQ(1, At<int32_t>(24 + 48));
    EXPECT_EQ(vertices, At<GfxBuffer*>(24 + 48 + 8));
    EXPECT_EQ(16u, At<uint32_t>(24 + 48 + 16));
    EXPECT_EQ(indices, At<GfxBuffer*>(24 + 48 + 24));
    EXPECT_EQ(8u, At<uint32_t>(24 + 48 + 32));
    EXPECT_EQ(&kFillValues[1], At<const uint8_t*>(24 + 48 + 40));
    // Two records end at 24 + 2 * 48 = 120, where the first EndGeometryJob follows.
    EXPECT_EQ(10045u, At<uint32_t>(120));
    client->DeleteBuffer(vertices);
    client->DeleteBuffer(indices);
}

// A call goes to the worker only when the client is threaded and a target is a device buffer. With
// caller memory, or with a forwarding client, the device is called on the caller's own thread.
TEST_F(ThreadedJobsAndComputeTest, GeometryJobsGoToTheRenderThreadOnlyForDeviceBuffers)
{
    struct Case
    {
        const char* what;
        int32_t mode;
        bool withBuffer;
        bool onRenderThread;
    };
    const Case cases[] = {
        {"threaded, into a device buffer", kGfxThreadingModeThreaded, true, true},
        {"threaded, into caller memory", kGfxThreadingModeThreaded, false, false},
        {"forwarding, into a device buffer", kGfxThreadingModeNonThreadedClient, true, false},
    };
    for (const Case& c : cases)
    {
        Start(c.mode);
        GfxBufferDesc desc;
        desc.size = 16;
        GfxBuffer* buffer = client->CreateBuffer(desc);
        GeometryJobRequest requests[1];
        GeometryJobFence fence = kGeometryJobNone;
        // The vertex target is always null, so the index buffer alone has to be enough to send the
        // call to the render thread.
        client->ScheduleGeometryJobs(fence, &FillJob, &FillJob, nullptr, requests, 1, nullptr,
                                     c.withBuffer ? buffer : nullptr);
        // The caller can hand its fence on as soon as the call returns.
        EXPECT_EQ(5, fence) << c.what;
        EXPECT_EQ(c.onRenderThread, real->scheduleThread != std::this_thread::get_id()) << c.what;
        // The device sees the caller's own array, not a copy. The array can live on the stack
        // because the call returns only after the device has answered, as the fence shows.
        EXPECT_EQ(requests, real->scheduledRequests) << c.what;
        EXPECT_EQ(nullptr, real->scheduledTargets[0]) << c.what;
        EXPECT_EQ(c.withBuffer ? buffer : nullptr, real->scheduledTargets[1]) << c.what;
        if (c.onRenderThread)
        {
            // Id, then the 112-byte block: fence pointer, functions, requests, count, two targets.
            EXPECT_EQ(10049u, At<uint32_t>(0));
            // The stream carries the address of the caller's fence, through which the device
            // writes its answer.
            EXPECT_EQ(&fence, At<GeometryJobFence*>(16));
            EXPECT_EQ(requests, At<GeometryJobRequest*>(40));
            EXPECT_EQ(1, At<int32_t>(48));
            // The two targets lie 32 bytes apart. The byte at 64 is 0 for the missing vertex
            // buffer, and the one at 96 is 1 for the index buffer at 88.
            EXPECT_EQ(0u, At<uint8_t>(64));
            EXPECT_EQ(buffer, At<GfxBuffer*>(88));
            EXPECT_EQ(1u, At<uint8_t>(96));
        }
        client->DeleteBuffer(buffer);
        // Lets the worker finish what is still queued, such as the delete, before the client is
        // stopped.
        client->FinishRendering();
        TearDown();
        client = nullptr;
    }
}

// The caller needs its fence at once, so the call cannot be put off until a list is replayed. The
// device answers during the recording, and the recording then yields no list.
TEST_F(ThreadedJobsAndComputeTest, GeometryJobsWhileRecordingAreAnsweredAtOnceAndSpoilTheList)
{
    Start();
    GfxBufferDesc desc;
    desc.size = 16;
    GfxBuffer* buffer = client->CreateBuffer(desc);
    GeometryJobRequest requests[1];
    GeometryJobFence fence = kGeometryJobNone;
    ASSERT_TRUE(client->BeginRecording());
    client->ScheduleGeometryJobs(fence, &FillJob, &FillJob, nullptr, requests, 1, buffer, nullptr);
    // Checked before EndRecording, so the answer must have come while recording was still going
    // on.
    EXPECT_EQ(5, fence);
    ThreadedDisplayList* list = nullptr;
    EXPECT_FALSE(client->EndRecording(&list));
    EXPECT_EQ(nullptr, list);
    client->FinishRendering();
    // Ending the failed recording must not run the command a second time.
    EXPECT_EQ(1u, real->CountCalls("ScheduleGeometryJobs"));
    client->DeleteBuffer(buffer);
}

TEST_F(ThreadedJobsAndComputeTest, SkinningRecordReachesTheRenderThreadAsCalled)
{
    Start();
    GfxBufferDesc desc;
    desc.size = 64;
    GPUSkinningInfo skinning;
    skinning.sourceVertices = client->CreateBuffer(desc);
    skinning.sourceSkin = client->CreateBuffer(desc);
    skinning.bones = client->CreateBuffer(desc);
    skinning.destination = client->CreateBuffer(desc);
    skinning.vertexCount = 300;
    skinning.bonesPerVertex = 4;
    skinning.channelFlags = 3;
    // Keeps the values as they were, since the original is changed right after the call and the
    // buffers still have to be deleted through their pointers.
    const GPUSkinningInfo called = skinning;
    client->SkinOnGPU(skinning);
    // The worker may not have run the command yet; a client that passed on the address instead of
    // a copy could deliver these values.
    skinning.vertexCount = 0;
    skinning.destination = nullptr;
    client->FinishRendering();
    ASSERT_EQ(1u, real->skinnings.size());
    const GPUSkinningInfo& seen = real->skinnings[0];
    EXPECT_EQ(called.sourceVertices, seen.sourceVertices);
    EXPECT_EQ(called.sourceSkin, seen.sourceSkin);
    EXPECT_EQ(called.bones, seen.bones);
    EXPECT_EQ(called.destination, seen.destination);
    EXPECT_EQ(300, seen.vertexCount);
    EXPECT_EQ(4, seen.bonesPerVertex);
    EXPECT_EQ(3u, seen.channelFlags);
    // Id, then the 48-byte block at the next multiple of 8.
    EXPECT_EQ(10061u, At<uint32_t>(0));
    // The block starts at 8, with the destination at 8 + 24 = 32, the vertex count at 40 and the
    // channel flags at 48.
    EXPECT_EQ(called.sourceVertices, At<GfxBuffer*>(8));
    EXPECT_EQ(called.destination, At<GfxBuffer*>(32));
    EXPECT_EQ(300, At<int32_t>(40));
    EXPECT_EQ(3u, At<uint32_t>(48));
    // The flags end at 52, but the block is padded to 48 bytes, so the next command starts at 8 +
    // 48 = 56.
    EXPECT_EQ(10102u, At<uint32_t>(56));
    client->DeleteBuffer(called.sourceVertices);
    client->DeleteBuffer(called.sourceSkin);
    client->DeleteBuffer(called.bones);
    client->DeleteBuffer(called.destination);
}

// The least that is needed for an object whose reference count a test can watch.
class CountedShared : public ThreadSharedObject
{
public:
    CountedShared() : ThreadSharedObject(kMemGfxDevice) {}
};

// A recorded command that hands over a reference would drop it again on every replay: such a
// recording gives no list, and its one run drops the reference once.
TEST_F(ThreadedJobsAndComputeTest, RecordingThatHandsOverAReferenceGivesNoList)
{
    Start();
    // Built in memory from VZ_MALLOC, with the label of that allocation stored in the object,
    // because it is let go through ReleaseSkinBoneData and not through a plain delete.
    GPUSkinBoneData* bones = new (VZ_MALLOC(kMemGfxDevice, sizeof(GPUSkinBoneData))) GPUSkinBoneData();
    bones->label = kMemGfxDevice;
    // One reference goes with the recorded command and the other stays with the test, which can
    // then still read the count afterwards. The mesh gets its second one from AddRef.
    bones->refCount.store(2);
    CountedShared* mesh = VZ_NEW(CountedShared, kMemGfxDevice)();
    mesh->AddRef();

    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // device and both objects as arguments.
        void (*record)(GfxDevice&, GPUSkinBoneData*, CountedShared*);
    };
    const Case cases[] = {
        {"bone upload",
         [](GfxDevice& device, GPUSkinBoneData* data, CountedShared*) { device.UploadSkinBoneMatrices(nullptr, data); }},
        {"mesh release", [](GfxDevice& device, GPUSkinBoneData*, CountedShared* shared) { device.ReleaseSharedMeshData(shared); }},
    };
    for (const Case& c : cases)
    {
        // Each command is recorded alone, so each has to spoil its recording by itself.
        ASSERT_TRUE(client->BeginRecording());
        c.record(*client, bones, mesh);
        ThreadedDisplayList* list = nullptr;
        EXPECT_FALSE(client->EndRecording(&list)) << c.what;
        EXPECT_EQ(nullptr, list) << c.what;
    }
    // The worker may drop the references as late as this, so the counts are read only after it is
    // done.
    client->FinishRendering();
    // Two references less the one handed over leave 1. A second run of the command would have
    // dropped the test's own reference too.
    EXPECT_EQ(1, bones->refCount.load());
    EXPECT_EQ(1, mesh->GetRefCount());
    // Gives up the test's own references, the last ones left on both objects.
    ReleaseSkinBoneData(bones);
    mesh->Release();
}
} // namespace
