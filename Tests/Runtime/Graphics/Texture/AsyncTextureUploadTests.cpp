/*
 * Follows texture pixels from a resource file to the device: queued uploads with their handles and
 * fences, textures stored by the data tool and loaded again, the pool that recycles request
 * records, and the jobs that decode, reduce or convert images. The fixture's tests mostly queue an
 * upload or wake a stored object, then compare the bytes the recording device kept with those put
 * into the file. The job tests call one step directly on a request or image description filled by
 * hand. ScriptedCrunch stands in for the Crunch decoder and is set and unset around the calls that
 * need it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/Crunch/CrunchDecoder.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequestPool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/AsyncUploadHandles.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Jobs/JobFence.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"
#include "Tools/DataTool/Textures/LayeredTextureWriter.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

std::string Bytes(size_t count, uint32_t seed)
{
    // 31 is odd, so the values run through all 256 before they repeat, and two different seeds
    // below 256 give different bytes at every position. Pixels of the wrong texture, or pixels
    // shifted by less than 256 bytes, therefore cannot compare equal.
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

class AsyncTextureUploadTest : public TextureTest
{
protected:
    void SetUp() override
    {
        // The asserts after the base SetUp are fatal, which keeps the test body from running, so
        // the tests can use the manager and the pool without checking for null.
        TextureTest::SetUp();
        ASSERT_NE(nullptr, GetAsyncUploadManager());
        ASSERT_NE(nullptr, GetAsyncTextureLoadRequestPool());
    }

    // A non-readable texture whose pixels live at `offset` in a resource file of its own.
    Texture2D& StreamedTexture(int32_t width, int32_t height, const std::string& pixels, uint32_t offset,
                               const std::string& fileName)
    {
        Texture2D& texture = NewTexture();
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0));
        texture.SetName("streamed");
        texture.SetIsReadable(false);
        const std::string path = m_Folder / fileName;
        // This one name gets no file, so that a test can have a texture whose read must fail. For
        // the others the filler before the pixels makes a read that ignores the offset show up in
        // the uploaded bytes.
        if (fileName != "missing.resS")
            WriteTestFile(path, std::string(offset, 'z') + pixels);
        // The texture holds just the place of its pixels: path, first byte and byte count. The
        // file must be complete before an upload is queued, as the read goes by these three
        // values.
        StreamingInfo& info = texture.GetStreamDataForUpdate();
        info.path = path.c_str();
        info.offset = offset;
        info.size = static_cast<uint32_t>(pixels.size());
        return texture;
    }

    TemporaryFolder m_Folder;
};

TEST_F(AsyncTextureUploadTest, StreamedPixelsAreReadOnlyAfterTheFirstUpdateAndUploadedOnce)
{
    const std::string pixels = Bytes(64 * 32 * 4, 7);
    Texture2D& texture = StreamedTexture(64, 32, pixels, 48, "a.resS");
    // Compared again at the end: once the upload is done the pool must count as many requests as
    // before.
    const int pooled = GetAsyncTextureLoadRequestPool()->GetAllocatedCount();
    ASSERT_TRUE(texture.QueueAsyncUpload(0, true));
    const AsyncUploadHandle handle = texture.GetAsyncUploadHandle();
    // A zero slice starts the read but uploads nothing.
    GetAsyncUploadManager()->TimeSlicedUpdate(&m_Device, 0, AsyncUploadSettings());
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(handle));
    EXPECT_TRUE(m_Device.uploads.empty());

    // Waiting carries the upload through to its end, so the device has its bytes when this returns
    // and no further update is needed.
    ASSERT_TRUE(texture.AwaitAsyncUpload());
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(texture.GetTextureID(), m_Device.uploads[0].texture);
    EXPECT_EQ(64, m_Device.uploads[0].width);
    EXPECT_EQ(32, m_Device.uploads[0].height);
    // All 8192 bytes have to match, which also shows that the 48 bytes of filler in front were
    // skipped.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()), m_Device.uploads[0].bytes);
    EXPECT_EQ(pooled, GetAsyncTextureLoadRequestPool()->GetAllocatedCount());
}

TEST_F(AsyncTextureUploadTest, TheLoaderSeesAPendingUploadUntilItIsDone)
{
    Texture2D& texture = StreamedTexture(16, 16, Bytes(16 * 16 * 4, 5), 0, "loader.resS");
    // A fence and its flags are filled in while an upload is pending. They stay usable on their
    // own: after the upload they report done, although the texture no longer has anything pending.
    uint64_t fence = 0, fenceFlags = 0;
    EXPECT_FALSE(GetPendingAsyncUpload(texture, &fence, &fenceFlags));
    ASSERT_TRUE(texture.QueueAsyncUpload(0, true));
    // The free function has to return the same handle as the texture's own method. Command and
    // version are compared together, as both make up the handle.
    const AsyncUploadHandle handle = GetAsyncUploadHandle(texture);
    EXPECT_EQ(texture.GetAsyncUploadHandle().command, handle.command);
    EXPECT_EQ(texture.GetAsyncUploadHandle().version, handle.version);
    ASSERT_TRUE(GetPendingAsyncUpload(texture, &fence, &fenceFlags));
    EXPECT_FALSE(IsAsyncUploadFenceDone(fence, fenceFlags));
    ASSERT_TRUE(texture.AwaitAsyncUpload());
    EXPECT_TRUE(IsAsyncUploadFenceDone(fence, fenceFlags));
    EXPECT_FALSE(GetPendingAsyncUpload(texture, &fence, &fenceFlags));

    // A mesh without a streamed read has nothing pending.
    Mesh& mesh = NewObject<Mesh>();
    EXPECT_EQ(nullptr, GetAsyncUploadHandle(mesh).command);
    EXPECT_FALSE(GetPendingAsyncUpload(mesh, &fence, &fenceFlags));
}

TEST_F(AsyncTextureUploadTest, DataToolTexturesWithAResourceFileUploadTheirStreamedPixels)
{
    const std::string path = m_Folder / "tool.resS";
    // Six bytes that belong to no texture. The data tool has to append after them instead of
    // starting the file anew.
    WriteTestFile(path, "header");
    std::vector<std::vector<uint8_t>> bodies;
    std::vector<std::string> pixels;
    // Both textures are written to the one file before either is read, so the second write must
    // leave the range of the first alone.
    for (uint32_t seed : {9u, 4u})
    {
        Texture2DDescription description;
        description.name = "streamed";
        description.width = 32;
        description.height = 16;
        description.readable = false;
        const std::string bytes = Bytes(32 * 16 * 4, seed);
        description.pixels.assign(bytes.begin(), bytes.end());
        description.resourcePath = path;
        ObjectBody body;
        std::string error;
        ASSERT_TRUE(MakeTexture2DBody(description, body, error)) << error;
        bodies.push_back(body.bytes);
        pixels.push_back(bytes);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Texture2D& texture = NewTexture();
        // After the read the texture knows its layout and the place of its pixels but holds none
        // of them; the bytes come in through the upload on waking.
        StoredBytes(bodies[i]).ReadBinary(texture);
        ASSERT_NE(nullptr, texture.GetTextureData());
        EXPECT_FALSE(texture.GetTextureData()->HasPixels());
        EXPECT_EQ(path, texture.GetStreamData().path.c_str());
        // Each texture's images follow what the file held before.
        EXPECT_EQ(6u + i * 32 * 16 * 4, texture.GetStreamData().offset);
        EXPECT_EQ(32u * 16u * 4u, texture.GetStreamData().size);
        // Clears what earlier steps uploaded, so that the one upload counted below is the one made
        // by waking.
        m_Device.uploads.clear();
        // The threaded part of waking comes first, then the part that finishes the load. After the
        // two calls the upload has reached the device, without a separate wait.
        texture.AwakeFromLoadThreaded();
        texture.AwakeFromLoad(kAwakeFromLoadDidLoad);
        ASSERT_EQ(1u, m_Device.uploads.size()) << i;
        EXPECT_EQ(std::vector<uint8_t>(pixels[i].begin(), pixels[i].end()), m_Device.uploads[0].bytes) << i;
    }

    // The description is readable unless told otherwise, and a readable texture must keep its
    // pixels in memory, so the tool refuses to move them to a resource file.
    Texture2DDescription readable;
    readable.width = readable.height = 4;
    readable.pixels.assign(64, 1);
    readable.resourcePath = path;
    ObjectBody body;
    std::string error;
    EXPECT_FALSE(MakeTexture2DBody(readable, body, error));
    EXPECT_EQ("a texture with a resource file must not be readable", error);
}

TEST_F(AsyncTextureUploadTest, DataToolCubemapsWithAResourceFileUploadTheirStreamedFaces)
{
    const std::string path = m_Folder / "cube.resS";
    LayeredTextureDescription description;
    description.kind = LayeredTextureKind::kCubemap;
    description.name = "sky";
    description.width = description.height = 8;
    description.readable = false;
    // Six faces of 8 x 8 pixels with 4 bytes each, 1536 bytes in one run. The file does not exist
    // yet, so the tool creates it and the faces start at offset 0.
    const std::string faces = Bytes(6 * 8 * 8 * 4, 11);
    description.pixels.assign(faces.begin(), faces.end());
    description.resourcePath = path;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeLayeredTextureBody(description, body, error)) << error;

    Cubemap& cube = NewObject<Cubemap>();
    StoredBytes(body.bytes).ReadBinary(cube);
    ASSERT_NE(nullptr, cube.GetTextureData());
    EXPECT_FALSE(cube.GetTextureData()->HasPixels());
    EXPECT_EQ(0u, cube.GetStreamData().offset);
    EXPECT_EQ(faces.size(), cube.GetStreamData().size);
    cube.AwakeFromLoadThreaded();
    cube.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The six faces reach the device as one cube upload, with their bytes in the order of the
    // file.
    ASSERT_EQ(1u, m_Device.cubeUploads.size());
    EXPECT_EQ(8, m_Device.cubeUploads[0].width);
    EXPECT_EQ(std::vector<uint8_t>(faces.begin(), faces.end()), m_Device.cubeUploads[0].bytes);
}

// Volumes, 2D arrays and cube arrays keep their layout and stored size without pixels, and the
// asynchronous upload hands the device every byte of the resource range in the direct upload's terms.
TEST_F(AsyncTextureUploadTest, DataToolVolumesAndArraysWithAResourceFileUploadTheirStreamedPixels)
{
    // The three kinds of texture depend on these device capabilities, so they are switched on
    // before anything is created.
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.has3DTextures = true;
    caps.maxTextureArraySlices = 64;
    caps.shaderCaps |= kShaderCapsCubeArray;
    const std::string path = m_Folder / "layers.resS";
    WriteTestFile(path, "header");
    struct Case
    {
        LayeredTextureKind kind;
        int32_t width, height, depth;
        int32_t dimension, mipCount;
        // Bytes of the volume, of one slice with its chain, of one face with its chain.
        uint32_t unitSize;
        uint32_t units;
    };
    // With their mip chains the volume has 128 + 16 + 4 = 148 bytes, a slice of the array 128 + 32
    // + 8 + 4 = 172 and a cube face 64 + 16 + 4 = 84. Two cubes have 12 faces, so the last case
    // stores 12 * 84 = 1008 bytes.
    const Case cases[] = {
        {LayeredTextureKind::kTexture3D, 4, 4, 2, kTexDim3D, 3, 4 * 4 * 2 * 4 + 2 * 2 * 1 * 4 + 4, 1},
        {LayeredTextureKind::kTexture2DArray, 8, 4, 3, kTexDim2DArray, 4, 8 * 4 * 4 + 4 * 2 * 4 + 2 * 1 * 4 + 4, 3},
        {LayeredTextureKind::kCubemapArray, 4, 4, 2, kTexDimCubeArray, 3, 4 * 4 * 4 + 2 * 2 * 4 + 4, 12},
    };
    // Grows with each case, since all write to the same file: the volume starts at 6 after the
    // header, the array at 6 + 148 = 154 and the cube array at 154 + 3 * 172 = 670.
    uint32_t offset = 6;
    uint32_t seed = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dimension);
        LayeredTextureDescription description;
        description.kind = c.kind;
        description.name = "layers";
        description.width = c.width;
        description.height = c.height;
        description.depth = c.depth;
        description.mipChain = true;
        description.readable = false;
        const std::string pixels = Bytes(size_t(c.unitSize) * c.units, seed++);
        description.pixels.assign(pixels.begin(), pixels.end());
        description.resourcePath = path;
        ObjectBody body;
        std::string error;
        ASSERT_TRUE(MakeLayeredTextureBody(description, body, error)) << error;

        Texture* texture = nullptr;
        // Starts as true, so that the check below fails unless a branch has really looked at the
        // texture's data.
        bool keptPixels = true;
        uint64_t keptUnit = 0;
        // The read needs an object of the concrete type, and each type has its own way to tell its
        // unit size. After the switch the three are handled alike through Texture.
        switch (c.kind)
        {
        case LayeredTextureKind::kTexture3D:
        {
            Texture3D& volume = NewObject<Texture3D>();
            StoredBytes(body.bytes).ReadBinary(volume);
            keptPixels = volume.GetData() != nullptr;
            keptUnit = c.unitSize;
            texture = &volume;
            break;
        }
        case LayeredTextureKind::kTexture2DArray:
        {
            Texture2DArray& array = NewObject<Texture2DArray>();
            StoredBytes(body.bytes).ReadBinary(array);
            keptPixels = array.GetData() != nullptr;
            keptUnit = array.GetSliceSize();
            texture = &array;
            break;
        }
        default:
        {
            CubemapArray& array = NewObject<CubemapArray>();
            StoredBytes(body.bytes).ReadBinary(array);
            keptPixels = array.GetData() != nullptr;
            keptUnit = array.GetFaceSize();
            texture = &array;
            break;
        }
        }
        EXPECT_FALSE(keptPixels);
        // The stored "m_DataSize" still gives the layout.
        EXPECT_EQ(c.unitSize, keptUnit);
        EXPECT_EQ(path, texture->GetStreamData().path.c_str());
        EXPECT_EQ(offset, texture->GetStreamData().offset);
        EXPECT_EQ(pixels.size(), texture->GetStreamData().size);
        offset += static_cast<uint32_t>(pixels.size());

        m_Device.layeredUploads.clear();
        texture->AwakeFromLoadThreaded();
        texture->AwakeFromLoad(kAwakeFromLoadDidLoad);
        ASSERT_EQ(1u, m_Device.layeredUploads.size());
        const TextureRecordingDevice::LayeredUpload& upload = m_Device.layeredUploads[0];
        EXPECT_EQ(c.dimension, upload.dimension);
        EXPECT_EQ(texture->GetTextureID(), upload.texture);
        EXPECT_EQ(c.width, upload.width);
        EXPECT_EQ(c.height, upload.height);
        EXPECT_EQ(c.depth, upload.depth);
        EXPECT_EQ(c.mipCount, upload.mipCount);
        // For a volume the device gets the size of the whole image, for the arrays the size of one
        // slice or face with its chain, from which it can step to the next.
        EXPECT_EQ(c.kind == LayeredTextureKind::kTexture3D ? pixels.size() : c.unitSize, upload.unitSize);
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.end()), upload.bytes);
    }
}

// A streamed texture is sized from its stored fields alone: a layout its InitTexture would refuse is
// refused on load, also with "m_DataSize" 0, and nothing is read or uploaded for it. With the layout
// intact a data size of 0 still streams.
TEST_F(AsyncTextureUploadTest, StreamedVolumesAndArraysWithImpossibleLayoutsAreRefusedOnLoad)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.has3DTextures = true;
    caps.maxTextureArraySlices = 64;
    caps.shaderCaps |= kShaderCapsCubeArray;
    const std::string path = m_Folder / "impossible.resS";
    struct Case
    {
        LayeredTextureKind kind;
        // Of the little-endian int patched, after the empty name and the two fallback fields; 0 patches
        // nothing.
        size_t offset;
        int32_t stored, patched;
        const char* error;
    };
    // The first two kinds store width, height, depth, format and mip count from offset 12 on. A
    // cube array has one size for both directions, so its cube count is at 16 and its format at
    // 20. A width of 1 << 30 in the 4 x 2 volume would mean 2^35 bytes, which is 0 when cut to 32
    // bits, so a check of the byte size alone could miss it.
    const Case cases[] = {
        {LayeredTextureKind::kTexture3D, 0, 0, 0, nullptr},
        {LayeredTextureKind::kTexture3D, 12, 4, 1 << 30,
         "Texture3D stores a layout it cannot have (1073741824x4x2 format 4 with 1 mips)"},
        {LayeredTextureKind::kTexture3D, 28, 1, 1000,
         "Texture3D stores a layout it cannot have (4x4x2 format 4 with 1000 mips)"},
        {LayeredTextureKind::kTexture2DArray, 0, 0, 0, nullptr},
        {LayeredTextureKind::kTexture2DArray, 16, 4, -4,
         "Texture2DArray stores a layout it cannot have (4x-4x2 format 4 with 1 mips)"},
        {LayeredTextureKind::kTexture2DArray, 28, 1, 40,
         "Texture2DArray stores a layout it cannot have (4x4x2 format 4 with 40 mips)"},
        {LayeredTextureKind::kCubemapArray, 0, 0, 0, nullptr},
        {LayeredTextureKind::kCubemapArray, 12, 4, 1 << 30,
         "CubemapArray stores a layout it cannot have (1073741824x1073741824, 2 cubemaps, format 4 with 1 mips)"},
        {LayeredTextureKind::kCubemapArray, 16, 2, 0x7FFFFFFF,
         "CubemapArray stores a layout it cannot have (4x4, 2147483647 cubemaps, format 4 with 1 mips)"},
        {LayeredTextureKind::kCubemapArray, 20, 4, 1000,
         "CubemapArray stores a layout it cannot have (4x4, 2 cubemaps, format 1000 with 1 mips)"},
    };
    for (const Case& c : cases)
        for (const bool zeroDataSize : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (c.error != nullptr ? c.error : "intact") << ", data size "
                                            << (zeroDataSize ? "0" : "kept"));
            LayeredTextureDescription description;
            description.kind = c.kind;
            description.width = description.height = 4;
            description.depth = 2;
            description.readable = false;
            // Two cubes have 12 faces, while the other kinds have 2 slices, so the pixels take 768
            // or 128 bytes.
            const size_t elements = c.kind == LayeredTextureKind::kCubemapArray ? 12 : 2;
            description.pixels.assign(elements * 4 * 4 * 4, 7);
            description.resourcePath = path;
            ObjectBody body;
            std::string error;
            ASSERT_TRUE(MakeLayeredTextureBody(description, body, error)) << error;
            // Checks the old value before it writes, so that a field that has moved fails here
            // instead of some other field being patched. A failed assert leaves just this lambda,
            // not the test.
            const auto patch = [&](size_t offset, int32_t expected, int32_t value)
            {
                int32_t stored = 0;
                ASSERT_LE(offset + 4, body.bytes.size());
                std::memcpy(&stored, body.bytes.data() + offset, 4);
                ASSERT_EQ(expected, stored);
                std::memcpy(body.bytes.data() + offset, &value, 4);
            };
            // The data size follows the mip count: at 32 for volumes and arrays, at 28 for cube
            // arrays, which store one field less.
            if (zeroDataSize)
                patch(c.kind == LayeredTextureKind::kCubemapArray ? 28 : 32,
                      static_cast<int32_t>(description.pixels.size()), 0);
            if (c.offset != 0)
                patch(c.offset, c.stored, c.patched);

            // One cast to the base is enough: the other two branches convert to Texture by
            // themselves.
            Texture& texture = c.kind == LayeredTextureKind::kTexture3D ? NewObject<Texture3D>()
                               : c.kind == LayeredTextureKind::kTexture2DArray
                                   ? static_cast<Texture&>(NewObject<Texture2DArray>())
                                   : NewObject<CubemapArray>();
            const size_t logged = m_Log.Entries().size();
            // The same error is logged in both rounds of a case, with the data size kept and with
            // 0, so the test counts how many come on top of the earlier ones. An intact layout
            // must log nothing at all.
            const size_t refusals = c.error != nullptr ? CountLogged(c.error) : 0;
            StoredBytes(body.bytes).ReadBinary(texture);
            if (c.error != nullptr)
                EXPECT_EQ(refusals + 1, CountLogged(c.error));
            else
                EXPECT_EQ(logged, m_Log.Entries().size());
            // The refusal is about the layout; the place of the pixels is still kept. Waking must
            // nevertheless not start a read for it, which the unchanged pool and the empty upload
            // list show.
            EXPECT_EQ(path, texture.GetStreamData().path.c_str());
            m_Device.layeredUploads.clear();
            const size_t pooled = GetAsyncTextureLoadRequestPool()->GetAllocatedCount();
            texture.AwakeFromLoadThreaded();
            texture.AwakeFromLoad(kAwakeFromLoadDidLoad);
            EXPECT_EQ(pooled, GetAsyncTextureLoadRequestPool()->GetAllocatedCount());
            if (c.error != nullptr)
            {
                EXPECT_TRUE(m_Device.layeredUploads.empty());
                continue;
            }
            ASSERT_EQ(1u, m_Device.layeredUploads.size());
            // Holds with a stored data size of 0 too, so the upload gets its size from width,
            // height, depth, format and mip count.
            EXPECT_EQ(description.pixels, m_Device.layeredUploads[0].bytes);
        }
}

TEST_F(AsyncTextureUploadTest, DataToolResourceFilesAreRefusedForReadableTexturesAndUnwritablePaths)
{
    GetGraphicsCapsForUpdate().has3DTextures = true;
    LayeredTextureDescription description;
    description.kind = LayeredTextureKind::kTexture3D;
    description.width = description.height = description.depth = 2;
    description.pixels.assign(2 * 2 * 2 * 4, 3);
    description.resourcePath = m_Folder / "readable.resS";
    ObjectBody body;
    std::string error;
    EXPECT_FALSE(MakeLayeredTextureBody(description, body, error));
    EXPECT_EQ("a texture with a resource file must not be readable", error);
    // The refusal has to come before the file is opened for writing, so no empty or partly written
    // file is left behind.
    EXPECT_FALSE(TestPathExists(description.resourcePath));

    description.readable = false;
    // The folder does not exist, so the file cannot be created. The error names the whole path for
    // the user to find.
    description.resourcePath = (m_Folder / "no folder") + "/volume.resS";
    error.clear();
    EXPECT_FALSE(MakeLayeredTextureBody(description, body, error));
    EXPECT_EQ("cannot write '" + description.resourcePath + "'", error);
}

TEST_F(AsyncTextureUploadTest, AMissingResourceFileLogsTheNameAndPathAndTheHandleIsDone)
{
    Texture2D& texture = StreamedTexture(16, 16, Bytes(16 * 16 * 4, 1), 0, "missing.resS");
    const int pooled = GetAsyncTextureLoadRequestPool()->GetAllocatedCount();
    ASSERT_TRUE(texture.QueueAsyncUpload(0, true));
    const AsyncUploadHandle handle = texture.GetAsyncUploadHandle();
    // A failed read still ends the upload: the wait returns and the handle counts as done, so
    // nobody waits for pixels that cannot come. The device gets no upload for it.
    ASSERT_TRUE(texture.AwaitAsyncUpload());
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    EXPECT_TRUE(m_Device.uploads.empty());
    const std::string message =
        "async texture load: failed to load streamed from " + (m_Folder / "missing.resS") + "\n";
    EXPECT_EQ(1u, CountLogged(message));
    EXPECT_EQ(pooled, GetAsyncTextureLoadRequestPool()->GetAllocatedCount());
}

TEST_F(AsyncTextureUploadTest, AnUploadOfNoKnownDimensionLogsTheFailureAndStillNamesTheTexture)
{
    AsyncTextureLoadRequestPool& pool = *GetAsyncTextureLoadRequestPool();
    // Taken straight from the pool and filled by hand, then given to the upload step without any
    // read. The dimension kTexDimAny matches no kind of upload, which leads to the logged failure.
    AsyncTextureUploadRequest* request = pool.Acquire();
    request->textureIDs[0] = 77;
    request->textureIDs[1] = 0;
    request->textureName = "broken";
    request->settingsFlags = PackAsyncTextureSettings(1, 1, kTexDimAny, 0, 1, 0, 0, 0);
    request->uploadFlags = 0;
    request->data = request->preparedData = nullptr;
    request->notifyTexture = nullptr;
    UploadAsyncTexture(&m_Device, AsyncUploadCommandData{request, nullptr, 0, nullptr, 0});
    EXPECT_EQ(1u, CountLogged("AsyncResourceUpload failed."));
    EXPECT_EQ("broken", m_Device.names[77]);
    EXPECT_TRUE(m_Device.uploads.empty());
    // The record went back to the pool: the next request takes it.
    AsyncTextureUploadRequest* next = pool.Acquire();
    EXPECT_EQ(request, next);
    pool.Release(next);
}

TEST_F(AsyncTextureUploadTest, WithoutNonPowerOfTwoSupportTheJobMakesScaledAndPaddedImages)
{
    // Without this support the sizes have to be powers of two: 100 x 60 goes up to 128 x 64. The
    // texture then needs two images, one stretched to that size and one with the original pixels
    // in a corner.
    GetGraphicsCapsForUpdate().npotSupport = 0;
    const std::string pixels = Bytes(100 * 60 * 4, 3);
    Texture2D& texture = StreamedTexture(100, 60, pixels, 0, "npot.resS");
    ASSERT_TRUE(texture.QueueAsyncUpload(0, true));
    ASSERT_TRUE(texture.AwaitAsyncUpload());
    ASSERT_EQ(2u, m_Device.uploads.size());
    const TextureRecordingDevice::Upload& scaled = m_Device.uploads[0];
    const TextureRecordingDevice::Upload& padded = m_Device.uploads[1];
    EXPECT_EQ(texture.GetTextureID(), scaled.texture);
    EXPECT_EQ(texture.GetUnscaledTextureID().m_ID, padded.texture);
    for (const TextureRecordingDevice::Upload* upload : {&scaled, &padded})
    {
        EXPECT_EQ(128, upload->width);
        EXPECT_EQ(64, upload->height);
        ASSERT_EQ(128u * 64u * 4u, upload->bytes.size());
    }
    // A row has 400 bytes in the source and 512 in the padded image, so each row is compared at
    // its own stride. The 112 bytes after it are padding.
    for (int32_t y = 0; y < 60; ++y)
        ASSERT_EQ(0, std::memcmp(pixels.data() + y * 400, padded.bytes.data() + y * 512, 400)) << "row " << y;
    // Stretching keeps the first pixel but moves those after it, so the first row as a whole has
    // to differ from the source.
    EXPECT_EQ(static_cast<uint8_t>(pixels[0]), scaled.bytes[0]);
    EXPECT_NE(0, std::memcmp(pixels.data(), scaled.bytes.data(), 400));
}

TEST_F(AsyncTextureUploadTest, AStreamRangeShorterThanTheImageIsNotQueued)
{
    Texture2D& texture = StreamedTexture(32, 32, Bytes(32 * 32 * 4, 2), 0, "short.resS");
    // One byte less than the 4096 of the image. The range is checked before a request is queued,
    // and the handle of a texture without a queued upload counts as done.
    texture.GetStreamDataForUpdate().size = 32 * 32 * 4 - 1;
    EXPECT_FALSE(texture.QueueAsyncUpload(0, true));
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(texture.GetAsyncUploadHandle()));
}

TEST_F(AsyncTextureUploadTest, ARecycledRequestIsAcquiredFresh)
{
    AsyncTextureLoadRequestPool& pool = *GetAsyncTextureLoadRequestPool();
    AsyncTextureUploadRequest* used = pool.Acquire();
    // Every field set here gets a value other than its fresh one, so that anything left over from
    // the earlier use shows below.
    used->textureIDs[0] = used->textureIDs[1] = 9;
    for (uint32_t& word : used->readDescription)
        word = 5;
    used->path = "Library/some/long/resource/path/that/the/record/keeps.resS";
    used->textureName = "used";
    used->conversionStage = kAsyncTextureJobDecrunch;
    used->dataSize = used->faceDataSize = 100;
    used->settingsFlags = 0xFFFF;
    used->uploadFlags = kAsyncTextureTwoImageSets;
    used->imageSets[1].imageSize = 7;
    // Any pointer that is not null will do: the test just checks that it is gone afterwards.
    used->notifyTexture = used;
    pool.Release(used);
    const int allocated = pool.GetAllocatedCount();

    AsyncTextureUploadRequest* request = AcquireAsyncTextureUploadRequest();
    ASSERT_EQ(used, request);
    // The count is that of the records the pool has made, not of those in use: taking back a
    // released one does not change it.
    EXPECT_EQ(allocated, pool.GetAllocatedCount());
    EXPECT_EQ(0, request->textureIDs[0]);
    EXPECT_EQ(0, request->textureIDs[1]);
    for (uint32_t word : request->readDescription)
        EXPECT_EQ(0u, word);
    EXPECT_TRUE(request->path.empty());
    EXPECT_TRUE(request->textureName.empty());
    EXPECT_EQ(kAsyncTextureJobNone, request->conversionStage);
    EXPECT_EQ(0u, request->dataSize);
    EXPECT_EQ(0u, request->faceDataSize);
    EXPECT_EQ(0u, request->settingsFlags);
    EXPECT_EQ(0, request->uploadFlags);
    EXPECT_EQ(0u, request->imageSets[1].imageSize);
    EXPECT_EQ(nullptr, request->notifyTexture);
    pool.Release(request);
}

// A cube map's faces, each a full RGBA32 chain whose bytes name the face and whether the level is kept.
std::vector<uint8_t> CubeFaces(int32_t size, int32_t mipCount, int32_t dropped, uint32_t bufferSize)
{
    // A byte is 16 times the face, plus 1 if its level is kept: face 2 has 32 in the dropped
    // levels and 33 in the kept ones. The buffer must hold at least six chains; what lies beyond
    // keeps the 0xEE filler.
    const uint32_t face = static_cast<uint32_t>(CalculateMipChainSize(size, size, kTexFormatRGBA32, mipCount));
    const uint32_t droppedBytes = static_cast<uint32_t>(CalculateMipOffset(size, size, kTexFormatRGBA32, dropped));
    std::vector<uint8_t> buffer(bufferSize, 0xEE);
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t i = 0; i < face; ++i)
            buffer[f * face + i] = static_cast<uint8_t>(f * 16 + (i < droppedBytes ? 0 : 1));
    return buffer;
}

TEST_F(AsyncTextureUploadTest, ACubeMapWithAMipReductionIsUploadedReducedAfterItsRead)
{
    AsyncTextureUploadRequest* request = AcquireAsyncTextureUploadRequest();
    ASSERT_NE(nullptr, request);
    // A full chain from 64 x 64 has 5461 pixels or 21844 bytes. Without its first level of 16384
    // bytes the 5460 of the chain from 32 x 32 remain.
    const uint32_t face = static_cast<uint32_t>(CalculateMipChainSize(64, 64, kTexFormatRGBA32, 7));
    const uint32_t kept = static_cast<uint32_t>(CalculateMipChainSize(32, 32, kTexFormatRGBA32, 6));
    request->textureIDs[0] = 41;
    request->textureName = "sky";
    request->format = kTexFormatRGBA32;
    request->width = request->height = request->dataWidth = request->dataHeight = 64;
    request->dataSize = face * 6;
    request->faceDataSize = face;
    request->settingsFlags = PackAsyncTextureSettings(7, 1, kTexDimCube, 0, 1, 1, 1, 1);
    request->readDescription[kAsyncTextureReadMipReduction] = 1;
    // Here 6 * 21844 + 4 + 6 * 5460 = 163828, already a multiple of 4. The room for the reduced
    // faces has to be part of the read buffer, since the reduction makes no block of its own.
    const uint32_t readSize = ComputeAsyncTextureReadSize(*request);
    // The read reserves the six reduced chains after the data and its one pixel of padding.
    EXPECT_EQ((face * 6 + 4 + kept * 6 + 3) & ~3u, readSize);
    std::vector<uint8_t> buffer = CubeFaces(64, 7, 1, readSize);

    const AsyncUploadCommandData data{request, buffer.data(), readSize, nullptr, 0};
    // Plays the end of a successful read. The reduction may run as a job, so its fence has to be
    // waited for before the upload looks at the request.
    JobFence fence = OnAsyncTextureRead(true, data);
    SyncFence(fence);
    UploadAsyncTexture(&m_Device, data);

    ASSERT_EQ(1u, m_Device.cubeUploads.size());
    const TextureRecordingDevice::Upload& upload = m_Device.cubeUploads[0];
    EXPECT_EQ(41u, upload.texture);
    EXPECT_EQ(32, upload.width);
    EXPECT_EQ(6, upload.mipCount);
    ASSERT_EQ(kept * 6, upload.bytes.size());
    // Looks at every 97th byte to keep the test short. 97 is no multiple of 4, so the samples
    // still fall on all four channels.
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t i = 0; i < kept; i += 97)
            ASSERT_EQ(f * 16 + 1, upload.bytes[f * kept + i]) << f << " " << i;
    EXPECT_EQ("sky", m_Device.names[41]);
}

// Six faces of a 32 x 32 RGBA32 chain of four levels (32, 16, 8, 4), each byte naming its face.
struct CubeRequest
{
    // The request points into this buffer instead of owning its pixels, so the buffer must stay as
    // it is while the request is used.
    std::vector<uint8_t> buffer;
    AsyncTextureUploadRequest request;
    uint32_t faceSize = 0;
    uint32_t keptSize = 0;

    explicit CubeRequest(uint32_t mipReduction)
    {
        // The four levels have 1024 + 256 + 64 + 16 = 1360 pixels, so 5440 bytes a face; the three
        // kept ones have 336 pixels, so 1344 bytes.
        faceSize = static_cast<uint32_t>(CalculateMipChainSize(32, 32, kTexFormatRGBA32, 4));
        keptSize = static_cast<uint32_t>(CalculateMipChainSize(16, 16, kTexFormatRGBA32, 3));
        request.format = kTexFormatRGBA32;
        request.width = request.height = request.dataWidth = request.dataHeight = 32;
        request.dataSize = faceSize * 6;
        request.faceDataSize = faceSize;
        request.settingsFlags = PackAsyncTextureSettings(4, 1, kTexDimCube, 0, 1, 1, 1, 1);
        request.readDescription[kAsyncTextureReadMipReduction] = mipReduction;
        // The size is asked for after the settings and the mip reduction are in place, as it
        // depends on them. The pixels are always marked for one dropped level, so the marks fit a
        // reduction of 1.
        buffer = CubeFaces(32, 4, 1, ComputeAsyncTextureReadSize(request));
        request.data = buffer.data();
    }
};

TEST(AsyncTextureJobs, CubeMipReductionPacksTheKeptLevelsOfEachFaceAfterTheReadData)
{
    CubeRequest cube(1);
    ASSERT_GE(cube.buffer.size(), cube.faceSize * 6 + cube.keptSize * 6);
    ReduceCubemapMips(cube.request);
    // The original faces stay where they are and the reduced ones go right behind them, at 6 *
    // 5440 = 32640. From here on the request describes just the reduced faces: size, mip count and
    // both byte counts.
    EXPECT_EQ(cube.buffer.data() + cube.faceSize * 6, cube.request.data);
    EXPECT_EQ(16, cube.request.width);
    EXPECT_EQ(16, cube.request.height);
    EXPECT_EQ(3, GetAsyncRequestMipCount(cube.request));
    EXPECT_EQ(cube.keptSize * 6, cube.request.dataSize);
    EXPECT_EQ(cube.keptSize, cube.request.faceDataSize);
    // The faces are now 1344 bytes apart instead of 5440, so a leftover byte of a dropped level
    // would show as face * 16 without the 1.
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t i = 0; i < cube.keptSize; ++i)
            ASSERT_EQ(face * 16 + 1, cube.request.data[face * cube.keptSize + i]) << face << " " << i;
}

// Decodes every level of every face to bytes (face, level) and records the levels asked for.
class ScriptedCrunch : public CrunchDecoderBackend
{
public:
    // The decoder keeps no state between calls, so the object itself serves as the context; all it
    // has to be is not null.
    CrunchUnpackContext UnpackBegin(const void*, uint32_t) override { return this; }
    bool GetTextureInfo(const void*, uint32_t, CrunchTextureInfo* info) override
    {
        info->userData0 = 1;
        info->format = 0; // DXT1
        return true;
    }
    bool UnpackLevel(CrunchUnpackContext, void** destinations, uint32_t count, uint32_t size, uint32_t,
                     uint32_t level) override
    {
        // Recorded in the order of the calls, which lets a test see both which levels were decoded
        // and that none was decoded twice.
        levels.push_back(level);
        for (uint32_t face = 0; face < count; ++face)
            std::memset(destinations[face], static_cast<int>(face * 16 + level), size);
        return true;
    }
    bool UnpackEnd(CrunchUnpackContext) override { return true; }
    std::vector<uint32_t> levels;
};

// Runs the decoder job on Crunch DXT1 data of a square texture with mip reduction 1.
void RunDecrunchReducedByOne(AsyncTextureUploadRequest& request, ScriptedCrunch& decoder, int32_t dimension,
                             int32_t size, int32_t mipCount)
{
    SetCrunchDecoderBackend(&decoder);
    // The content does not matter, as ScriptedCrunch does not look at the data it is given. The
    // job just needs a block with a size.
    std::vector<uint8_t> crunched(100, 0x55);
    request.format = kTexFormatDXT1Crunched;
    request.width = request.height = request.dataWidth = request.dataHeight = size;
    request.dataSize = static_cast<uint32_t>(crunched.size());
    request.settingsFlags = PackAsyncTextureSettings(mipCount, 1, dimension, 0, 1, 1, 1, 1);
    request.readDescription[kAsyncTextureReadMipReduction] = 1;
    request.data = crunched.data();
    DoDeCruncherJob(request);
    // The backend is a global pointer to an object of the test, so it has to be cleared before
    // that object goes away. Other tests also count on there being no decoder.
    SetCrunchDecoderBackend(nullptr);
}

TEST(AsyncTextureJobs, ACrunchCubeIsDecodedWholeAndThenReducedFaceByFace)
{
    ScriptedCrunch decoder;
    AsyncTextureUploadRequest request;
    RunDecrunchReducedByOne(request, decoder, kTexDimCube, 32, 4);

    // For a cube the decoder is asked for all four levels, including the one that is dropped
    // afterwards.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), decoder.levels);
    ASSERT_NE(nullptr, request.preparedData);
    EXPECT_EQ(kTexFormatDXT1, request.format);
    EXPECT_EQ(16, request.width);
    EXPECT_EQ(3, GetAsyncRequestMipCount(request));
    // Three DXT1 levels from 16 x 16 take 128 + 32 + 8 = 168 bytes, so the six faces have 1008 and
    // start 168 bytes apart.
    const uint32_t kept = static_cast<uint32_t>(CalculateMipChainSize(16, 16, kTexFormatDXT1, 3));
    EXPECT_EQ(kept, request.faceDataSize);
    EXPECT_EQ(kept * 6, request.dataSize);
    // Each face starts with its level 1 now; faces in order.
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(face * 16 + 1, request.data[face * kept]) << face;
    // The test owns the decoded block now. It frees preparedData and not data, since the reduction
    // can leave data pointing further into that block.
    VZ_FREE(kMemTempJobAlloc, request.preparedData);
}

TEST(AsyncTextureJobs, A2DCrunchTextureWithAMipReductionIsDecodedFromItsFirstKeptLevel)
{
    ScriptedCrunch decoder;
    AsyncTextureUploadRequest request;
    RunDecrunchReducedByOne(request, decoder, kTexDim2D, 128, 8);

    // Level 0 is not decoded at all here, unlike for a cube, so no separate reduction has to
    // follow and data is the start of the prepared block.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}), decoder.levels);
    ASSERT_NE(nullptr, request.preparedData);
    EXPECT_EQ(request.preparedData, request.data);
    EXPECT_EQ(kTexFormatDXT1, request.format);
    EXPECT_EQ(64, request.width);
    EXPECT_EQ(64, request.height);
    // The size of the data shrinks along with the size of the texture; if it stayed at 128, level
    // offsets worked out from it would be wrong for the decoded block.
    EXPECT_EQ(64, request.dataWidth);
    EXPECT_EQ(64, request.dataHeight);
    EXPECT_EQ(7, GetAsyncRequestMipCount(request));
    EXPECT_EQ(static_cast<uint32_t>(CalculateMipChainSize(64, 64, kTexFormatDXT1, 7)), request.dataSize);
    EXPECT_EQ(1, request.data[0]);
    VZ_FREE(kMemTempJobAlloc, request.preparedData);
}

// Square images of one format laid out one after the other in `bytes`.
TextureImageDesc DescOf(const std::vector<uint8_t>& bytes, int32_t size, TextureFormat format, int32_t imageCount,
                        int32_t mipCount)
{
    // The description borrows the bytes, so the vector must outlive it. The images share the bytes
    // evenly: 60 bytes for two images give 30 each.
    TextureImageDesc desc;
    desc.data = bytes.data();
    desc.imageSize = bytes.size() / static_cast<size_t>(imageCount);
    desc.width = desc.height = size;
    desc.imageCount = imageCount;
    desc.format = format;
    desc.mipCount = mipCount;
    return desc;
}

TEST(AsyncTextureJobs, DecrunchingToATemporaryDescribesEveryImageFromLevelZero)
{
    ScriptedCrunch decoder;
    SetCrunchDecoderBackend(&decoder);
    const std::vector<uint8_t> crunched(60, 0x55);
    const TextureImageDesc source = DescOf(crunched, 8, kTexFormatDXT1Crunched, 2, 4);
    TextureImageDesc temporary;
    void* decoded = DecrunchTextureDataToTemp(temporary, source);
    SetCrunchDecoderBackend(nullptr);

    ASSERT_NE(nullptr, decoded);
    // Four DXT1 levels from 8 x 8 take 32 + 8 + 8 + 8 = 56 bytes, as a level smaller than a block
    // still fills one. The block size is the same for the last three, so their offsets are 32, 40
    // and 48.
    const uint64_t chain = static_cast<uint64_t>(CalculateMipChainSize(8, 8, kTexFormatDXT1, 4));
    EXPECT_EQ(decoded, temporary.data);
    EXPECT_EQ(kTexFormatDXT1, temporary.format);
    EXPECT_EQ(chain, temporary.imageSize);
    EXPECT_EQ(8, temporary.width);
    EXPECT_EQ(2, temporary.imageCount);
    EXPECT_EQ(4, temporary.mipCount);
    // Image 1 follows image 0's whole chain; its level 2 sits at the chain's level offset.
    EXPECT_EQ(1, temporary.data[CalculateMipOffset(8, 8, kTexFormatDXT1, 1)]);
    // Image 1 starts at 56 and its level 2 at 56 + 40 = 96, which has to read 18. The 16 in it
    // shows that the decoder got both images as destinations of one call, in the way it gets the
    // faces of a cube.
    EXPECT_EQ(16 + 0, temporary.data[chain]);
    EXPECT_EQ(16 + 2, temporary.data[chain + CalculateMipOffset(8, 8, kTexFormatDXT1, 2)]);
    // The caller owns the decoded block and frees it under kMemTempAlloc, whereas the blocks of
    // the decoder job belong to kMemTempJobAlloc.
    VZ_FREE(kMemTempAlloc, decoded);
}

TEST_F(AsyncTextureUploadTest, ExtractingCrunchDataThatDoesNotDecodeLogsOnceAndLeavesTheImage)
{
    const std::vector<uint8_t> crunched(64, 0x55);
    const TextureImageDesc source = DescOf(crunched, 8, kTexFormatETC2_RGBA8Crunched, 1, 1);
    // Filled with a value that is neither black nor white, so that even clearing the image on
    // failure would be noticed.
    std::vector<uint8_t> out(8 * 8 * 4, 0x3C);
    const ImageReference destination(8, 8, 32, kTexFormatRGBA32, out.data());
    EXPECT_FALSE(ExtractTextureImage(source, destination, kImageBlitCopy, true, 0));
    EXPECT_EQ(1u, CountLogged("Decrunching failed."));
    EXPECT_EQ(std::vector<uint8_t>(8 * 8 * 4, 0x3C), out);
}

TEST_F(AsyncTextureUploadTest, WithoutACrunchDecoderTheJobReportsItAndNothingIsDecoded)
{
    std::vector<uint8_t> crunched(64, 0x55);
    AsyncTextureUploadRequest request;
    request.format = kTexFormatDXT5Crunched;
    request.width = request.height = 64;
    request.dataSize = static_cast<uint32_t>(crunched.size());
    request.settingsFlags = PackAsyncTextureSettings(1, 1, kTexDim2D, 0, 1, 0, 0, 0);
    request.data = crunched.data();
    DoDeCruncherJob(request);
    // A failed decode leaves the request as it was, with the crunched data and without a prepared
    // block, so there is nothing to free.
    EXPECT_EQ(nullptr, request.preparedData);
    EXPECT_EQ(crunched.data(), request.data);
    EXPECT_EQ(1u, CountLogged("Failed getting crunch texture info."));
    EXPECT_EQ(1u, CountLogged("DoDeCruncherJob failed."));
}

TEST(AsyncTextureJobs, ExtractingASmallerLevelInCopyModeRepeatsTheLastColumnAndRow)
{
    std::vector<uint8_t> source(5 * 5 * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i);
    const TextureImageDesc desc = DescOf(source, 5, kTexFormatRGBA32, 1, 1);
    std::vector<uint8_t> out(8 * 8 * 4, 0);
    const ImageReference destination(8, 8, 32, kTexFormatRGBA32, out.data());
    ASSERT_TRUE(ExtractTextureImage(desc, destination, kImageBlitCopy, true, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Past the 5 source columns and rows the last one is repeated: pixel (7, 2) comes from
            // (4, 2) and pixel (6, 7) from (4, 4). The 100 source bytes are all different, so a
            // wrong pixel cannot match by chance.
            const int sx = std::min(x, 4), sy = std::min(y, 4);
            ASSERT_EQ(0, std::memcmp(&out[(y * 8 + x) * 4], &source[(sy * 5 + sx) * 4], 4)) << x << "," << y;
        }
}

// ETC1 blocks of one colour: individual mode, both halves the same 4-bit colour, table 0, index 0 (+2).
void PutSolidEtcBlocks(uint8_t* blocks, int count, uint8_t red, uint8_t blue)
{
    for (int i = 0; i < count; ++i)
    {
        uint8_t* block = blocks + i * 8;
        // A zero in byte 3 gives individual mode and table 0, and zeros in the last four bytes
        // give index 0 for each pixel. Just the two colour bytes are left to set.
        std::memset(block, 0, 8);
        block[0] = red;
        block[2] = blue;
    }
}

TEST(AsyncTextureJobs, ExtractingBlockDataIntoASmallerImagePicksTheLevelOfItsSize)
{
    // 16 x 16 red at level 0, 8 x 8 blue at level 1.
    std::vector<uint8_t> blocks(128 + 32);
    // The 16 x 16 level has 16 blocks in 128 bytes, and the 8 x 8 level follows with 4 blocks in
    // 32.
    PutSolidEtcBlocks(blocks.data(), 16, 0xFF, 0x00);
    PutSolidEtcBlocks(blocks.data() + 128, 4, 0x00, 0xFF);
    const TextureImageDesc source = DescOf(blocks, 16, kTexFormatETC_RGB4, 1, 2);
    std::vector<uint8_t> out(8 * 8 * 4, 0x80);
    const ImageReference destination(8, 8, 32, kTexFormatRGBA32, out.data());
    // The destination is as large as level 1, so the pixels have to come from there: red would
    // mean that level 0 was used.
    ASSERT_TRUE(ExtractTextureImage(source, destination, kImageBlitCopy, true, 0));
    for (int i = 0; i < 64; ++i)
    {
        // The table adds 2 to each channel, so the dark ones come out at 2 and not at 0, while
        // 0xFF means 15 in both halves, which expands to 255. The limits leave room for this.
        ASSERT_LT(out[i * 4], 16) << i;
        ASSERT_GT(out[i * 4 + 2], 240) << i;
        ASSERT_EQ(255, out[i * 4 + 3]) << i;
    }
}

TEST(AsyncTextureJobs, CopyingBlocksIntoALargerSetZeroesTheBlocksPastTheSource)
{
    // A 4 x 4 DXT1 source (one block) into mip 0 of an 8 x 8 DXT1 set of two images; image 1 is written.
    std::vector<uint8_t> block(8);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0xA0 + i);
    TextureImageDesc source = DescOf(block, 4, kTexFormatDXT1, 2, 1);
    source.imageSize = 0; // every image reads the one block
    // An image of the set has 32 bytes for its four blocks at 8 x 8 and 8 for the next level, 40
    // in all, so image 1 starts at byte 40.
    const uint64_t setImage = static_cast<uint64_t>(CalculateMipChainSize(8, 8, kTexFormatDXT1, 2));
    std::vector<uint8_t> set(setImage * 2, 0xEE);
    const TextureImageDesc destination = DescOf(set, 8, kTexFormatDXT1, 2, 2);
    // Writes mip 0 of image 1. The one source block fills the first 8 of its 32 bytes and the
    // other 24 must become zero, or they would show whatever the buffer held before.
    ConvertTextureMip(source, destination, 1, 0, true, false);

    const uint8_t* mip0 = set.data() + setImage;
    EXPECT_EQ(0, std::memcmp(block.data(), mip0, 8));
    EXPECT_EQ(std::vector<uint8_t>(24, 0), std::vector<uint8_t>(mip0 + 8, mip0 + 32));
    // Image 0 and the next level are not touched.
    EXPECT_EQ(std::vector<uint8_t>(setImage, 0xEE), std::vector<uint8_t>(set.begin(), set.begin() + setImage));
    EXPECT_EQ(std::vector<uint8_t>(8, 0xEE), std::vector<uint8_t>(mip0 + 32, mip0 + 40));
}
} // namespace
