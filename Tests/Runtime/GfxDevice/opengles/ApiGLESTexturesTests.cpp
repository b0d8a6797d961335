/*
 * Checks texture storage, uploads, sampler binding and the format tables, mostly on a live ES 3
 * context. Results are judged by reading pixels back through a framebuffer, by querying GL or by
 * counting calls. Unit and sampler tests go through SetDeviceTexture, which keeps its samplers in
 * a DeviceTextureUnitsGLES owned by the test. Since glGetError clears the error it returns, each
 * check covers the calls made since the one before it.
 */
#include "Runtime/GfxDevice/opengles/DeviceTextureUnitsGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
class ApiGLESTexturesTest : public GLESTestBase
{
protected:
    void SetUp() override { InitApi(3); }
};

TEST_F(ApiGLESTexturesTest, BlockFormatLeavesOutLevelsBelowOneBlock)
{
    const GraphicsFormat etc2 = kFormatRGB_ETC2_UNorm;
    GLuint texture = api.GenGLTexture();
    // A full chain for 256 has nine levels, 256 down to 1. ETC2 blocks are 4x4, so the last level
    // of at least one block is level 6, at 4x4; levels 7 and 8, at 2x2 and 1x1, are left out. That
    // gives seven usable levels and a maximum level of 6.
    EXPECT_EQ(7, api.AllocateGLTexture(texture, GL_TEXTURE_2D, etc2, 9, 1, 256, 256, 1));
    api.BindTexture(texture, GL_TEXTURE_2D);
    GLint maxLevel = 0, immutableLevels = 0;
    api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    api.gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &immutableLevels);
    EXPECT_EQ(6, maxLevel);
    EXPECT_EQ(9, immutableLevels); // the maximum level is settable: storage keeps every level
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
    // A second allocation leaves the immutable texture alone.
    GLCallCounter counter(api);
    api.AllocateGLTexture(texture, GL_TEXTURE_2D, etc2, 9, 1, 256, 256, 1);
    EXPECT_EQ(0, counter.Count(glcount::k_glTexStorage2D));
    EXPECT_EQ(0, counter.Count(glcount::k_glTexParameteri));
    api.DeleteGLTexture(texture);
}

TEST_F(ApiGLESTexturesTest, RGBA8UploadReadsBackThroughAFramebuffer)
{
    const int size = 4;
    std::vector<uint8_t> bytes(size * size * 4);
    // The pattern runs 3, 10, 17, 24 and so on, modulo 256. As 7 is odd, no value repeats within
    // the 64 bytes, so swapped rows, columns or channels cannot go unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    RenderTargetGLES target(api, size, size);
    api.UploadGLTexture(target.texture, GL_TEXTURE_2D, 0, kFormatRGBA8_UNorm, 0, size, size, 1, GLsizei(bytes.size()),
                        bytes.data());
    EXPECT_EQ(bytes, target.Read());
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
}

TEST_F(ApiGLESTexturesTest, RegionUploadChangesOnlyThatRegion)
{
    RenderTargetGLES target(api, 4, 4);
    const float black[4] = {0, 0, 0, 0};
    // Clearing first gives the texels outside the region a known value to be compared with.
    api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
    const uint8_t pixel[4] = {10, 20, 30, 40};
    api.UploadGLTextureRegion(target.texture, GL_TEXTURE_2D, kFormatRGBA8_UNorm, 0, 1, 2, 0, 1, 1, 1, 4, pixel);
    std::vector<uint8_t> pixels = target.Read();
    // Column 1 of row 2 in a 4 pixel wide image of four bytes each: (2 * 4 + 1) * 4 = 36, so the
    // pixel takes bytes 36 to 39.
    const size_t at = (2 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4));
    // This byte would be 10 if the upload had ignored its offsets and gone to the corner.
    EXPECT_EQ(0, pixels[0]);
}

// Every row's format and type must be ones GL accepts for the row's internal format.
TEST_F(ApiGLESTexturesTest, UploadsIntoEveryUncompressedSampledFormatSucceed)
{
    const GLESTables& tables = api.GetTables();
    // Sixteen bytes a texel is enough for the widest uncompressed formats, four 32-bit channels,
    // so one buffer serves every row.
    const std::vector<uint8_t> zeros(4 * 4 * 16, 0);
    int checked = 0;
    for (int row = 1; row < int(kGraphicsFormatCount); ++row)
    {
        const GraphicsFormat format = GraphicsFormat(row);
        const FormatDescGLES& desc = tables.GetFormatDesc(format);
        // Rows without an internal format cannot be allocated, and compressed, depth and stencil
        // rows do not fit this plain colour upload. The 0x1 usage bit marks a format the device
        // can sample.
        if (desc.internalFormat == 0 || IsCompressedGraphicsFormat(format) || IsDepthGraphicsFormat(format) ||
            IsStencilGraphicsFormat(format) || (GetGraphicsCaps().formatUsage[row] & 0x1) == 0)
            continue;
        GLuint texture = api.CreateGLTexture(format, GL_TEXTURE_2D, 1, 1, 4, 4, 1);
        // Checking here as well keeps a failed allocation from being blamed on the upload.
        EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError()) << "allocating row " << row;
        api.UploadGLTexture(texture, GL_TEXTURE_2D, 0, format, 0, 4, 4, 1, GLsizei(zeros.size()), zeros.data());
        EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError()) << "uploading row " << row;
        api.DeleteGLTexture(texture);
        ++checked;
    }
    // Without this floor the test would pass even if the filter skipped every row.
    EXPECT_GT(checked, 60);
}

TEST_F(ApiGLESTexturesTest, MendedRowsPairFormatsGLAccepts)
{
    const GLESTables& tables = api.GetTables();
    EXPECT_EQ(GLenum(GL_SHORT), tables.GetFormatDesc(GraphicsFormat(60)).type);
    EXPECT_EQ(GLenum(GL_UNSIGNED_INT), tables.GetFormatDesc(GraphicsFormat(62)).type);
    EXPECT_EQ(GLenum(GL_INT), tables.GetFormatDesc(GraphicsFormat(65)).type);
    EXPECT_EQ(GLenum(GL_RGB), tables.GetFormatDesc(GraphicsFormat(87)).format);
    // GL accepts the _INTEGER formats only with integer internal formats, and refuses the plain
    // ones there, so GL_RGBA in such a row would make its uploads fail.
    EXPECT_EQ(GLenum(GL_RGBA_INTEGER), tables.GetFormatDesc(GraphicsFormat(76)).format);
    // Row 87 is not sampled on any device, so the loop above skips it; its upload must still be valid.
    const std::vector<uint8_t> zeros(4 * 4 * 3, 0);
    GLuint texture = api.CreateGLTexture(GraphicsFormat(87), GL_TEXTURE_2D, 1, 1, 4, 4, 1);
    api.UploadGLTexture(texture, GL_TEXTURE_2D, 0, GraphicsFormat(87), 0, 4, 4, 1, GLsizei(zeros.size()), zeros.data());
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
    api.DeleteGLTexture(texture);
}

TEST_F(ApiGLESTexturesTest, TextureUnitBeyondTheDeviceIsAnError)
{
    // The limit is fixed so that unit 40 is out of range whatever the driver reports.
    Caps().maxTexUnits = 32;
    DeviceTextureUnitsGLES units;
    CapturedOutput output;
    GLCallCounter counter(api);
    SetDeviceTexture(api, units, 40, 1, GL_TEXTURE_2D, 0);
    EXPECT_EQ(1, output.CountMessages("OpenGL Error: Invalid texture unit!"));
    // The unit has to be checked before anything is sent to GL, active unit included.
    EXPECT_EQ(0, counter.Total());
}

TEST_F(ApiGLESTexturesTest, LargeSamplerStateBindsSamplerZero)
{
    DeviceTextureUnitsGLES units;
    SetDeviceTexture(api, units, 1, 0, GL_TEXTURE_2D, 5);
    GLint sampler = 0;
    // GL answers this query for the active unit, so the test relies on SetDeviceTexture leaving
    // the unit it set active.
    api.gl.glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_NE(0, sampler);
    // State 600 lies beyond what the cache takes, so sampler 0 is bound and GL falls back to the
    // texture's own sampling parameters.
    SetDeviceTexture(api, units, 1, 0, GL_TEXTURE_2D, 600);
    api.gl.glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(0, sampler);
    // The sampler made for state 5 is kept at that index, and this test deletes it.
    GLuint cached = units.samplers[5];
    api.DeleteGLSampler(cached);
}

TEST(GLESTablesTest, LooksUpFormatsAndTargets)
{
    EXPECT_EQ(GraphicsFormat(8), GetGraphicsFormatFromGL(GL_RGBA8));
    EXPECT_EQ(GraphicsFormat(4), GetGraphicsFormatFromGL(GL_SRGB8_ALPHA8));
    EXPECT_EQ(GraphicsFormat(120), GetGraphicsFormatFromGL(GL_COMPRESSED_RGB8_ETC2));
    GLESTables tables;
    EXPECT_EQ(5, tables.GetTextureDimension(GL_TEXTURE_2D_MULTISAMPLE_ARRAY));
    EXPECT_EQ(4, tables.GetTextureDimension(GL_TEXTURE_CUBE_MAP));
    // A target that is not a texture gives -1, so the result must be checked before it is used as
    // an index.
    EXPECT_EQ(-1, tables.GetTextureDimension(GL_RENDERBUFFER));
    EXPECT_EQ(6, tables.GetSamplerDimension(GL_SAMPLER_CUBE_MAP_ARRAY));
    EXPECT_TRUE(GLESTables::IsMultisampleSampler(GL_SAMPLER_2D_MULTISAMPLE));
    EXPECT_FALSE(GLESTables::IsMultisampleSampler(GL_INT_SAMPLER_2D_MULTISAMPLE));
}
} // namespace

namespace
{
// Stands in for the driver's format query, so that the refusal can be tested without sparse
// texture support. Any query other than the X page size gets 64, whatever it asks for.
void FakePageSize(GLenum, GLenum, GLenum pname, GLsizei, GLint* params)
{
    *params = pname == GL_VIRTUAL_PAGE_SIZE_X_ARB ? 128 : 64;
}

TEST_F(ApiGLESTexturesTest, SparseTextureOfOddSizeIsRefused)
{
    api.gl.glGetInternalformativ = &FakePageSize;
    CapturedOutput output;
    GLCallCounter counter(api);
    int pageWidth = 0, pageHeight = 0, levels = 0;
    // Only the width is at fault: 100 is not a multiple of 128, while 64 is a multiple of 64. The
    // page size is handed back even though the texture is refused.
    EXPECT_FALSE(api.CreateGLSparseTexture(GL_TEXTURE_2D, kFormatRGBA8_UNorm, 1, 100, 64, &pageWidth, &pageHeight, &levels));
    EXPECT_EQ(128, pageWidth);
    EXPECT_EQ(64, pageHeight);
    // The refusal comes before any storage is allocated.
    EXPECT_EQ(0, counter.Count(glcount::k_glTexStorage2D));
    EXPECT_EQ(1, output.CountMessages("Sparse textures on OpenGL must be multiple of tile size. Tile size for this "
                                      "format is 128x64; trying to create texture of size 100x64"));
}
} // namespace
