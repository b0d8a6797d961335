/*
 * Compares the texture2d command of the data tool with the library, for raw pixels, PNG input,
 * resource files and mip streaming. A description filled by hand goes through the library to give
 * the expected bytes, and the tool is run with options that should lead to the same description.
 * Where a resource file is used, both sides append to the same path, so it is deleted between
 * them. Wrong sizes, wrong option values and unwritable outputs must give a non-zero result.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"

namespace
{
// Builds a complete file with the texture as object 1. When the description names a resource file,
// this call also appends the images to it, so calling it twice is not neutral.
std::vector<uint8_t> ExpectedFile(const Texture2DDescription& description)
{
    SerializedFileWriter writer;
    std::string error;
    EXPECT_TRUE(AddTexture2DObject(writer, 1, description, &error)) << error;
    return writer.Write();
}
} // namespace

// The program writes what the library writes: from raw level-0 bytes (the other levels generated) and
// from a PNG converted to the asked format.
TEST_F(TextureTest, VuruzDataWritesTheTexture2DTheLibraryDescribes)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    Texture2DDescription raw;
    raw.name = "Raw";
    raw.width = 6;
    raw.height = 4;
    raw.mipChain = true;
    raw.readable = false;
    raw.settings.m_FilterMode = kTexFilterTrilinear;
    raw.settings.m_Aniso = 4;
    raw.settings.m_WrapU = kTexWrapClamp;
    raw.settings.m_WrapV = kTexWrapMirror;
    for (int i = 0; i < 6 * 4 * 4; ++i)
        raw.pixels.push_back(static_cast<uint8_t>(i * 5));
    WriteTestFileBytes(folder.File("pixels.bin"), raw.pixels);
    // The options mirror the description: filter 2 is trilinear, and wrap 1,2,0 is clamp, mirror
    // and the untouched default for the third axis.
    ASSERT_EQ(0, RunDataToolQuietly("texture2d " + folder.File("raw.assets") + " --raw " + folder.File("pixels.bin") +
                                    " 6x4 --mipmaps --not-readable --name Raw --filter 2 --aniso 4 --wrap 1,2,0"));
    EXPECT_EQ(ExpectedFile(raw), ReadTestFileBytes(folder.File("raw.assets")));

    Texture2D& source = NewTexture();
    ASSERT_TRUE(source.InitTexture(5, 3, kTexFormatRGBA32));
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeTextureToPNG(source, png));
    WriteTestFileBytes(folder.File("image.png"), std::vector<uint8_t>(png.begin(), png.end()));
    Texture2DDescription fromPNG;
    // The format is set before the PNG is read, because the pixels are converted to it while
    // reading. It is the same format as --format 3 below.
    fromPNG.format = kTexFormatRGB24;
    std::string error;
    ASSERT_TRUE(ReadPNGIntoDescription(folder.File("image.png"), fromPNG, error)) << error;
    // The command below passes no --name, so this has to equal the name the tool gives by itself.
    fromPNG.name = "Texture2D";
    ASSERT_EQ(0, RunDataToolQuietly("texture2d " + folder.File("png.assets") + " " + folder.File("image.png") +
                                    " --format 3"));
    EXPECT_EQ(ExpectedFile(fromPNG), ReadTestFileBytes(folder.File("png.assets")));

    // 7x4 needs 7 * 4 * 4 = 112 bytes, but the file has the 96 of the 6x4 image.
    EXPECT_NE(0, RunDataToolQuietly("texture2d " + folder.File("bad.assets") + " --raw " + folder.File("pixels.bin") +
                                    " 7x4"));
}

// With a resource file the program appends every level to it and names them there, as the library does;
// a readable texture cannot have one.
TEST_F(TextureTest, VuruzDataWritesTexture2DImagesToAResourceFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    Texture2DDescription description;
    description.name = "Streamed";
    description.width = 4;
    description.height = 2;
    description.mipChain = true;
    description.readable = false;
    description.resourcePath = folder.File("image.resS");
    for (int i = 0; i < 4 * 2 * 4; ++i)
        description.pixels.push_back(static_cast<uint8_t>(i * 9));
    // Writes the resource file as a side effect, so it must run before the file is read on the
    // next line.
    const std::vector<uint8_t> expected = ExpectedFile(description);
    const std::vector<uint8_t> images = ReadTestFileBytes(description.resourcePath);
    // Levels 4x2, 2x1 and 1x1.
    ASSERT_EQ(size_t(4 * 2 * 4 + 2 * 1 * 4 + 4), images.size());
    // Only the length of the description's pixels is compared: level 0 comes first, in the first
    // 32 of the 44 bytes.
    EXPECT_TRUE(std::equal(description.pixels.begin(), description.pixels.end(), images.begin()));

    // Left in place, the file would grow to 88 bytes and the tool's images would start at offset
    // 44 instead of 0.
    std::remove(description.resourcePath.c_str());
    WriteTestFileBytes(folder.File("pixels.bin"), description.pixels);
    const std::string common = " --raw " + folder.File("pixels.bin") + " 4x2 --mipmaps --name Streamed";
    ASSERT_EQ(0, RunDataToolQuietly("texture2d " + folder.File("out.assets") + common +
                                    " --not-readable --resource-file " + description.resourcePath));
    EXPECT_EQ(expected, ReadTestFileBytes(folder.File("out.assets")));
    EXPECT_EQ(images, ReadTestFileBytes(description.resourcePath));
    // Refused because --not-readable is absent; the other options are those of the successful run.
    EXPECT_NE(0, RunDataToolQuietly("texture2d " + folder.File("bad.assets") + common + " --resource-file " +
                                    folder.File("readable.resS")));
}

// The images belong to the file that names them: when that file cannot be written, the resource
// file is left as it was, or not left at all when it was new.
TEST_F(TextureTest, VuruzDataTakesBackTheResourceAppendWhenTheFileIsNotWritten)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteTestFileBytes(folder.File("pixels.bin"), std::vector<uint8_t>(4 * 2 * 4, 7));
    // Three bytes that are no image: after the failed run the file must hold just these, not 3 +
    // 32 = 35 bytes.
    const std::vector<uint8_t> before = {1, 2, 3};
    for (const bool existed : {true, false})
    {
        SCOPED_TRACE(existed ? "an existing resource file" : "a new resource file");
        const std::string resource = folder.File(existed ? "kept.resS" : "new.resS");
        if (existed)
            WriteTestFileBytes(resource, before);
        // The folder named missing is never created, so the output file cannot be opened, while
        // the pixels and the size are valid.
        EXPECT_NE(0, RunDataToolQuietly("texture2d " + folder.File("missing/out.assets") + " --raw " +
                                        folder.File("pixels.bin") + " 4x2 --not-readable --resource-file " + resource));
        if (existed)
            EXPECT_EQ(before, ReadTestFileBytes(resource));
        else
            EXPECT_FALSE(std::ifstream(resource).good());
    }
}

// The streaming flag and priority reach the loaded texture, from the library and from the program.
TEST_F(TextureTest, VuruzDataWritesTheMipStreamingFlagAndPriority)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    Texture2DDescription description;
    description.name = "Texture2D";
    description.width = 4;
    description.height = 4;
    description.mipChain = true;
    description.pixels.assign(4 * 4 * 4, 200);
    // Negative, zero and positive. With 0 the flag must still be on, which shows that it is stored
    // apart from the priority; -3 must be taken as a value and not as another option.
    for (const int32_t priority : {-3, 0, 7})
    {
        SCOPED_TRACE(priority);
        description.streamingMipmaps = true;
        description.streamingMipmapsPriority = priority;
        ObjectBody body;
        std::string error;
        ASSERT_TRUE(MakeTexture2DBody(description, body, error)) << error;
        // Goes through the stored form: the body is read into a new texture and woken, so the
        // getters report what was serialized.
        const Texture2D& texture = LoadTexture(body.bytes);
        EXPECT_TRUE(texture.GetStreamingMipmaps());
        EXPECT_EQ(priority, texture.GetStreamingMipmapsPriority());

        WriteTestFileBytes(folder.File("pixels.bin"), description.pixels);
        // The priority is the argument after --streaming-mipmaps, and no name is given, which is
        // why the description is called Texture2D.
        ASSERT_EQ(0,
                  RunDataToolQuietly("texture2d " + folder.File("out.assets") + " --raw " + folder.File("pixels.bin") +
                                     " 4x4 --mipmaps --streaming-mipmaps " + std::to_string(priority)));
        EXPECT_EQ(ExpectedFile(description), ReadTestFileBytes(folder.File("out.assets")));
    }
    // Everything else in the description stays, so the flag alone decides the answer below.
    description.streamingMipmaps = false;
    description.streamingMipmapsPriority = 0;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeTexture2DBody(description, body, error)) << error;
    EXPECT_FALSE(LoadTexture(body.bytes).GetStreamingMipmaps());
    // The priority has to be a number; a word in its place makes the command fail.
    EXPECT_NE(0, RunDataToolQuietly("texture2d " + folder.File("bad.assets") + " --raw " + folder.File("pixels.bin") +
                                    " 4x4 --streaming-mipmaps high"));
}
