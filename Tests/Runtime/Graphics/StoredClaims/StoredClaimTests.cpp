#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Tests/Runtime/Graphics/StoredClaims/StoredClaimTest.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace
{
// A stored VertexData of four vertices starts with its count and then the count of its 14 channels.
const std::vector<uint8_t> kFourVerticesOf14Channels = {4, 0, 0, 0, 14, 0, 0, 0};
constexpr uint32_t kClaimedVertices = 0x10000000;

// Offsets in a stored Texture2D with an empty name: name length, fallback format, downscale flag, then
// these fields.
constexpr size_t kTexture2DWidth = 12, kTexture2DHeight = 16, kTexture2DImageSize = 20, kTexture2DFormat = 24,
                 kTexture2DReadable = 32, kTexture2DImageCount = 40;
// And in a stored Texture2DArray with an empty name.
constexpr size_t kArrayWidth = 12, kArrayHeight = 16;

std::vector<uint8_t> MeshBody(const std::string& resourcePath)
{
    MeshDescription d;
    d.name = "Claim";
    d.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    d.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    d.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d.indices = {0, 1, 2, 0, 2, 3};
    d.resourcePath = resourcePath;
    ObjectBody body;
    std::string error;
    EXPECT_TRUE(MakeMeshBody(d, body, error)) << error;
    return body.bytes;
}
} // namespace

// Each stored count below claims far more than the bytes stored with it (or, for streamed vertices,
// the bytes the resource file is said to hold): the read fails with the reader's error, the object
// holds nothing of the claim, and no request near its size reaches the allocator. The address-space
// cap makes a request that slipped through fail loudly instead of succeeding on overcommitted memory.
TEST_F(StoredClaimTest, ACountTheStoredBytesCannotHoldFailsTheReadWithoutAllocatingIt)
{
    TemporaryFolder folder;
    struct Case
    {
        const char* name;
        const Vuruz::Type* type;
        std::vector<uint8_t> body;
        std::string error;
    };
    std::vector<Case> cases;

    std::vector<uint8_t> mesh = MeshBody("");
    WriteU32(mesh, FindOnce(mesh, kFourVerticesOf14Channels), kClaimedVertices);
    cases.push_back({"mesh vertex count", Mesh::GetStaticType(), mesh,
                     "Mesh 'Claim': its vertex data holds 128 bytes, its 268435456 vertices need 8589934592"});

    std::vector<uint8_t> streamed = MeshBody(folder / "mesh.resS");
    WriteU32(streamed, FindOnce(streamed, kFourVerticesOf14Channels), kClaimedVertices);
    cases.push_back({"streamed mesh vertex count", Mesh::GetStaticType(), streamed,
                     "Mesh 'Claim': its vertex data holds 128 bytes, its 268435456 vertices need 8589934592"});

    SpriteDescription sprite;
    sprite.rect = Rectf{0, 0, 32, 32};
    sprite.textureWidth = sprite.textureHeight = 32;
    ObjectBody spriteBody;
    std::string error;
    ASSERT_TRUE(MakeSpriteBody(sprite, spriteBody, error)) << error;
    WriteU32(spriteBody.bytes, FindOnce(spriteBody.bytes, kFourVerticesOf14Channels), kClaimedVertices);
    cases.push_back({"sprite vertex count", Sprite::GetStaticType(), spriteBody.bytes,
                     "Sprite mesh: its vertex data holds 80 bytes, its 268435456 vertices need 5368709120"});

    // Its pixels live in the resource file; once it says it keeps them, nothing is read into the
    // gigabyte its layout claims.
    Texture2DDescription texture;
    texture.width = texture.height = 4;
    texture.pixels.assign(4 * 4 * 4, 7);
    texture.readable = false;
    texture.resourcePath = folder / "texture.resS";
    ObjectBody textureBody;
    ASSERT_TRUE(MakeTexture2DBody(texture, textureBody, error)) << error;
    std::vector<uint8_t>& pixels = textureBody.bytes;
    ASSERT_EQ(0u, pixels[kTexture2DReadable]);
    WriteU32(pixels, kTexture2DWidth, 16384);
    WriteU32(pixels, kTexture2DHeight, 16384);
    WriteU32(pixels, kTexture2DImageSize, 16384u * 16384u * 4u);
    pixels[kTexture2DReadable] = 1;
    cases.push_back({"readable texture without image data", Texture2D::GetStaticType(), pixels,
                     "Texture image data holds 0 bytes, its images need 1073741824"});

    // Found by the texture-stream fuzzer (its first byte picks the class): a readable Crunch texture of
    // 49152 images without image data, which the upload scaled into 8 GB.
    const std::vector<uint8_t> fuzzed =
        DecodeBase64("AAAAAAAEAAAAAAAAAHoAAAAEAQAAKQAAAEAAAAAEAAAAAiYAAAAAAAAAwAAAAAAAAAAAAAAA");
    cases.push_back({"fuzzed Crunch texture without image data", Texture2D::GetStaticType(),
                     std::vector<uint8_t>(fuzzed.begin() + 1, fuzzed.end()),
                     "Texture image data holds 0 bytes, its images need 2015232"});

    // Four images of 16 Crunch bytes each that no decoder here reads, at a size the device gets scaled:
    // the scaled block of a gigabyte per image is not made before the data decodes.
    Texture2DDescription crunch;
    crunch.width = crunch.height = 4;
    crunch.pixels.assign(4 * 4 * 4, 7);
    ObjectBody crunchBody;
    ASSERT_TRUE(MakeTexture2DBody(crunch, crunchBody, error)) << error;
    std::vector<uint8_t>& crunched = crunchBody.bytes;
    WriteU32(crunched, kTexture2DWidth, 16383);
    WriteU32(crunched, kTexture2DHeight, 16383);
    WriteU32(crunched, kTexture2DImageSize, 16);
    WriteU32(crunched, kTexture2DFormat, kTexFormatDXT1Crunched);
    WriteU32(crunched, kTexture2DImageCount, 4);
    cases.push_back({"Crunch data that does not decode", Texture2D::GetStaticType(), crunched, "Decrunching failed."});

    Texture2DArray& source = NewObject<Texture2DArray>();
    ASSERT_TRUE(source.InitTexture(4, 4, 3, kTexFormatRGBA32, false));
    std::vector<uint8_t> array = MakeObjectBody(source).bytes;
    WriteU32(array, kArrayWidth, 8192);
    WriteU32(array, kArrayHeight, 8192);
    cases.push_back({"texture array size", Texture2DArray::GetStaticType(), array,
                     "Texture2DArray image data holds 192 bytes, its layout needs 805306368"});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t logged = m_Log.Entries().size();
        Object* object = Produce(c.type, c.type, 0, kMemSprites, kCreateObjectDefault);
        object->ResetFields();
        {
            const ScopedAddressSpaceCap cap;
            const HeapAllocationCounter counter;
            StoredBytes(c.body).ReadBinary(*object);
            object->AwakeFromLoad(kAwakeFromLoadDidLoad);
            EXPECT_LT(counter.GetLargestRequest(), size_t(1) << 20);
        }
        const auto entries = m_Log.Entries();
        size_t refusals = 0;
        for (size_t i = logged; i < entries.size(); ++i)
        {
            refusals += entries[i].message == c.error;
            EXPECT_EQ(std::string::npos, entries[i].message.find(kOutOfMemoryMessage));
        }
        EXPECT_EQ(1u, refusals);
        for (size_t i = logged; refusals != 1 && i < entries.size(); ++i)
            ADD_FAILURE() << entries[i].message;
        DeleteObject(object);
    }
}
