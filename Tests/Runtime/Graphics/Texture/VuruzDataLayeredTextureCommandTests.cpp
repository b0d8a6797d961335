/*
 * Compares the layeredtexture command of the data tool with the library for cubemaps, cubemap
 * arrays, volumes and 2D arrays. Each case builds a description, lets the library turn it into a
 * serialized file in memory, runs the tool with matching options and demands identical bytes. One
 * test keeps the pixels inside the file and the other sends them to a resource file. Every case
 * ends with a call that the tool must refuse with a non-zero result.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/Textures/LayeredTextureWriter.h"

// The program writes what the library writes for every kind, from level-0 bytes of each element
// (the other levels generated), and refuses pixels that do not match the size.
TEST_F(TextureTest, VuruzDataWritesTheLayeredTexturesTheLibraryDescribes)
{
    // The fixture does not set the slice limit or cube array support, and the array kinds are made
    // under these capabilities.
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxTextureArraySlices = 2048;
    caps.shaderCaps |= kShaderCapsCubeArray;
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    struct Case
    {
        const char* kind;
        int32_t width, height, depth;
        size_t elements;
    };
    // The last column counts the separately stored images: 6 faces for a cubemap, 2 * 6 = 12 for
    // an array of two cubes, one per slice for a 2D array. A volume is a single element with its
    // depth inside.
    const Case cases[] = {
        {"cubemap", 4, 4, 1, 6},
        {"cubemaparray", 4, 4, 2, 12},
        {"texture3d", 4, 2, 2, 1},
        {"texture2darray", 4, 2, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        LayeredTextureDescription description;
        ASSERT_TRUE(ParseLayeredTextureKind(c.kind, description.kind));
        description.name = "Layers";
        description.width = c.width;
        description.height = c.height;
        description.depth = c.depth;
        description.mipChain = true;
        // Bytes of one element at level 0: 4 * 2 * 4 = 32 for a slice of the 2D array, but 32 * 2
        // = 64 for the whole volume. The pixel data is then 3 * 32 = 96 bytes for the array and 64
        // for the volume.
        const size_t level0 = static_cast<size_t>(c.width * c.height * 4) *
                              (std::string(c.kind) == "texture3d" ? static_cast<size_t>(c.depth) : 1u);
        // As 7 is odd, the pattern repeats only after 256 bytes, so neighbouring images of 32 or
        // 64 bytes differ and a swap would show.
        for (size_t i = 0; i < c.elements * level0; ++i)
            description.pixels.push_back(static_cast<uint8_t>(i * 7));
        SerializedFileWriter writer;
        std::string error;
        // The object id 1 is part of the written bytes, so it has to be the one the tool uses.
        ASSERT_TRUE(AddLayeredTextureObject(writer, 1, description, &error)) << error;

        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth);
        WriteTestFileBytes(folder.File("pixels.bin"), description.pixels);
        ASSERT_EQ(0, RunDataToolQuietly("layeredtexture " + folder.File("out.assets") + " " + c.kind + " --raw " +
                                        folder.File("pixels.bin") + " " + size + " --mipmaps --name Layers"));
        EXPECT_EQ(writer.Write(), ReadTestFileBytes(folder.File("out.assets")));
        // No kind fits 8x8x8: even a cubemap, which has the fewest bytes at that size, would need
        // 6 * 256 = 1536, and the file holds at most 768.
        EXPECT_NE(0, RunDataToolQuietly("layeredtexture " + folder.File("bad.assets") + " " + c.kind + " --raw " +
                                        folder.File("pixels.bin") + " 8x8x8"));
    }
}

// With a resource file the program appends the elements to it and names them there, as the library does;
// a readable texture cannot have one.
TEST_F(TextureTest, VuruzDataWritesLayeredTexturePixelsToAResourceFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxTextureArraySlices = 2048;
    caps.shaderCaps |= kShaderCapsCubeArray;
    const std::string resource = folder.File("pixels.resS");
    for (const char* kind : {"cubemap", "cubemaparray", "texture3d", "texture2darray"})
    {
        SCOPED_TRACE(kind);
        LayeredTextureDescription description;
        ASSERT_TRUE(ParseLayeredTextureKind(kind, description.kind));
        description.name = "Streamed";
        description.width = description.height = 4;
        // Shared by all kinds. The cubemap keeps its 6 faces in spite of the depth of 2, while the
        // cubemap array gets 12.
        description.depth = 2;
        description.readable = false;
        description.resourcePath = resource;
        const size_t elements = std::string(kind) == "cubemap" ? 6 : std::string(kind) == "cubemaparray" ? 12 : 2;
        // Each element is 4 * 4 * 4 = 64 bytes here, as the volume is counted by its 2 depth
        // layers: 128 bytes in all.
        for (size_t i = 0; i < elements * 4 * 4 * 4; ++i)
            description.pixels.push_back(static_cast<uint8_t>(i * 3 + 1));
        // Writers append, so what the previous kind left would come first and move the offsets. On
        // the first pass there is nothing to delete and the result is ignored.
        std::remove(resource.c_str());
        SerializedFileWriter writer;
        std::string error;
        ASSERT_TRUE(AddLayeredTextureObject(writer, 1, description, &error)) << error;
        // No smaller levels are asked for, so the resource file holds the given pixels and nothing
        // else.
        ASSERT_EQ(description.pixels, ReadTestFileBytes(resource));

        // The library call has just filled the file. The tool must start from an empty place as
        // well, or its offsets would differ from the expected ones.
        std::remove(resource.c_str());
        WriteTestFileBytes(folder.File("pixels.bin"), description.pixels);
        const std::string common = std::string(kind) + " --raw " + folder.File("pixels.bin") + " 4x4x2 --name Streamed";
        ASSERT_EQ(0, RunDataToolQuietly("layeredtexture " + folder.File("out.assets") + " " + common +
                                        " --not-readable" + " --resource-file " + resource));
        EXPECT_EQ(writer.Write(), ReadTestFileBytes(folder.File("out.assets")));
        EXPECT_EQ(description.pixels, ReadTestFileBytes(resource));
        // The same command without --not-readable describes a readable texture, which is what gets
        // refused.
        EXPECT_NE(0, RunDataToolQuietly("layeredtexture " + folder.File("bad.assets") + " " + common +
                                        " --resource-file " + folder.File("readable.resS")));
    }
}
