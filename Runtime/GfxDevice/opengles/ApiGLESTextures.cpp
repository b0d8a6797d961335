/*
 * Creates, fills, copies, configures and deletes GL textures, samplers and renderbuffers, picking
 * the GL call from the capability flags and from the format and dimension tables in m_Tables.
 * Methods that need a named texture bound borrow the active unit: they note its name and target
 * from m_TextureUnits, bind their own texture, and bind the noted pair again at the end.
 * SetGLTextureParams, SetGLTextureSwizzle and CreateGLSparseTexture take no name and act on
 * whatever is bound to the target, so the caller must bind first. For formats with immutable
 * storage, AllocateGLTexture has to run before an upload, because those uploads only write into
 * existing levels.
 */
#include <algorithm>
#include <cstdio>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/TextureSamplingGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool IsMultisampleTarget(GLenum target)
{
    return target == GL_TEXTURE_2D_MULTISAMPLE || target == GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
}

// Counts the shifts until the value is empty, so 4 gives 2, 5 also gives 2, and 0 gives -1.
int FloorLog2(uint32_t value)
{
    int result = -1;
    while (value != 0)
    {
        value >>= 1;
        ++result;
    }
    return result;
}

// Wrap modes with the platform's substitutions: external textures only clamp; mirror-once falls back to
// mirrored repeat where the GPU lacks it.
GLenum WrapMode(GLenum target, int mode)
{
    if (target == GL_TEXTURE_EXTERNAL_OES)
        return GL_CLAMP_TO_EDGE;
    // Only mode 3 depends on a capability; the other modes go straight to the table.
    if (mode == 3 && !GetGraphicsCaps().gles.hasMirrorOnce)
        return GL_MIRRORED_REPEAT;
    // The mask keeps the index within four entries, so an out-of-range 5 reads entry 1.
    return gles::kWrapMode[mode & 3];
}

// Clamps to the three entries of the filter tables: -1 becomes 0 and 7 becomes 2.
int FilterIndex(int filter)
{
    return filter < 0 ? 0 : filter > 2 ? 2 : filter;
}
} // namespace

// The name has no target or storage yet; GL fixes its target the first time it is bound.
GLuint ApiGLES::GenGLTexture()
{
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    return name;
}

// Drops the level count that AllocateGLTexture returns. A caller that needs to know how many
// levels are usable has to call GenGLTexture and AllocateGLTexture itself.
GLuint ApiGLES::CreateGLTexture(GraphicsFormat format, GLenum target, int mipCount, int samples, int width, int height,
                                int depth)
{
    GLuint name = GenGLTexture();
    AllocateGLTexture(name, target, format, mipCount, samples, width, height, depth);
    return name;
}

// Gives the texture its storage and returns the number of usable levels, which can be lower than
// mipCount for block formats. The return value is computed the same way even when the storage
// already exists and nothing is allocated.
int ApiGLES::AllocateGLTexture(GLuint name, GLenum target, GraphicsFormat format, int mipCount, int samples, int width,
                               int height, int depth)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const GraphicsFormatDesc& formatInfo = GetGraphicsFormatDesc(format);
    const FormatDescGLES& desc = m_Tables->GetFormatDesc(format);

    // Levels smaller than one block cannot be stored for formats with a minimum block size.
    int levels = mipCount;
    if (mipCount >= 2 && (formatInfo.flags & kFormatPropertyBlockSizeMinimum) != 0)
    {
        const int block = std::max(formatInfo.blockWidth, formatInfo.blockHeight);
        // t is the number of levels from one block down to a single texel. For 4x4 blocks t is 3,
        // so a 256x256 texture with 9 mips keeps 9 - 3 + 1 = 7 levels, the last being 4x4. Chains
        // shorter than t fall back to one level.
        const int t = FloorLog2(uint32_t(block)) + 1;
        levels = mipCount < t ? 1 : mipCount - t + 1;
    }
    // Where GL_TEXTURE_MAX_LEVEL exists the full chain is allocated and sampling is capped at
    // levels - 1 below. Without it nothing could hide the surplus levels, so only the usable ones
    // are allocated.
    const int storageLevels = caps.hasMipMaxLevel ? mipCount : levels;

    // The active unit is negative until one has been chosen; the record of unit 0 is used in that
    // case.
    const int unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    const GLuint previousName = m_TextureUnits[unit].name;
    const GLenum previousTarget = m_TextureUnits[unit].target;
    BindTexture(name, target);

    bool immutable = false;
    if (caps.hasTextureStorage)
    {
        // Immutable storage can be specified only once, and a second glTexStorage call on the same
        // texture is a GL error. Such a texture skips the whole allocation and keeps its
        // parameters.
        GLint value = 0;
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &value);
        immutable = value != 0;
    }
    const int dimension = m_Tables->GetTextureDimension(target);
    const bool multisample = IsMultisampleTarget(target) && caps.isComputeLevel;
    // The dimension numbers steer every later branch: 2 uses the 2D calls, 4 loops over six cube
    // faces, and 3, 5 and 6 use the 3D calls with a depth.
    const bool volume = dimension == 3 || dimension == 5 || dimension == 6;
    if (!immutable)
    {
        // Multisample targets have no sampler state, and setting a filter on them is a GL error.
        if (!multisample)
        {
            // A mipmapping filter on a texture with one level would leave it incomplete, so the
            // filter follows mipCount. These are starting values that SetGLTextureParams replaces.
            gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipCount < 2 ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
            gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            if (caps.level >= 2)
                gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
            // The maximum level is an inclusive index, hence the minus one: 7 usable levels give
            // 6.
            if (caps.hasMipMaxLevel)
                gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
        }
        if (desc.useImmutableStorage)
        {
            if (multisample)
            {
                if (volume)
                    gl.glTexStorage3DMultisample(target, samples, desc.internalFormat, width, height, depth, GL_FALSE);
                else
                    gl.glTexStorage2DMultisample(target, samples, desc.internalFormat, width, height, GL_TRUE);
            }
            else if (volume)
                gl.glTexStorage3D(target, storageLevels, desc.internalFormat, width, height, depth);
            else
                gl.glTexStorage2D(target, storageLevels, desc.internalFormat, width, height);
        }
        else
        {
            // OpenGL ES 2.0 wants the internal format of glTexImage2D to equal the pixel format,
            // so level 1 passes desc.format for both.
            const GLenum internalFormat = caps.level == 1 ? desc.format : desc.internalFormat;
            const bool compressed = IsCompressedGraphicsFormat(format);
            if (!compressed)
            {
                if (dimension == 2)
                {
                    if (multisample)
                        gl.glTexImage2DMultisample(target, samples, desc.internalFormat, width, height, GL_TRUE);
                    else
                        gl.glTexImage2D(target, 0, GLint(internalFormat), width, height, 0, desc.format, desc.type, nullptr);
                }
                else if (dimension == 4)
                    for (int face = 0; face < 6; ++face)
                        gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(internalFormat), width, height, 0,
                                        desc.format, desc.type, nullptr);
                else if (volume)
                    gl.glTexImage3D(target, 0, GLint(internalFormat), width, height, depth, 0, desc.format, desc.type,
                                    nullptr);
            }
            else
            {
                if (dimension == 2)
                    gl.glCompressedTexImage2D(target, 0, desc.internalFormat, width, height, 0, 0, nullptr);
                else if (dimension == 4)
                    for (int face = 0; face < 6; ++face)
                        gl.glCompressedTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, desc.internalFormat, width,
                                                  height, 0, 0, nullptr);
                else if (volume)
                    gl.glCompressedTexImage3D(target, 0, desc.internalFormat, width, height, depth, 0, 0, nullptr);
            }
            // The uncompressed calls above define level 0 only. Generating mipmaps makes GL define
            // the remaining levels, so the texture is complete before real data arrives. External
            // textures cannot hold mipmaps.
            if (target != GL_TEXTURE_EXTERNAL_OES && mipCount > 1 && dimension >= 2 && dimension <= 6)
                gl.glGenerateMipmap(target);
        }
    }
    BindTexture(previousName, previousTarget);
    return levels;
}

// Walks the recorded units and binds 0 wherever the name is found, as one texture can sit on
// several units. The record keeps its target and loses only its name.
void ApiGLES::UnbindGLTextureEverywhere(GLuint name)
{
    const int active = m_ActiveTextureUnit;
    // The GPU may offer more units than m_TextureUnits has entries, so the smaller count bounds
    // the loop.
    const int units = std::min(GetGraphicsCaps().gles.maxTexUnits, int(kGLESMaxTextureUnits));
    for (int unit = 0; unit < units; ++unit)
    {
        if (m_TextureUnits[unit].name != name)
            continue;
        // glBindTexture affects the active unit only, so the unit is switched first and the
        // earlier one is selected again after the loop.
        ActiveTexture(unit);
        gl.glBindTexture(m_TextureUnits[unit].target, 0);
        m_TextureUnits[unit].name = 0;
    }
    if (active >= 0)
        ActiveTexture(active);
}

// Ignores 0 and -1 and leaves -1 behind, so deleting through the same variable twice does nothing
// the second time.
void ApiGLES::DeleteGLTexture(GLuint& name)
{
    if (name == 0 || name == GLuint(-1))
        return;
    // GL may hand a deleted name out again. The unit records must forget it first, or they would
    // appear to match a later texture that received the same name.
    UnbindGLTextureEverywhere(name);
    gl.glDeleteTextures(1, &name);
    name = GLuint(-1);
}

// Writes one whole mip level of one face, layer or volume. faceOrLayer selects a cube face or an
// array layer and has no effect on 2D and 3D textures; imageSize is used for compressed data only.
void ApiGLES::UploadGLTexture(GLuint name, GLenum target, int faceOrLayer, GraphicsFormat format, int mipLevel,
                              int width, int height, int depth, GLsizei imageSize, const void* data)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const FormatDescGLES& desc = m_Tables->GetFormatDesc(format);
    const int dimension = m_Tables->GetTextureDimension(target);
    // GL numbers the six face targets consecutively from positive X, so faceOrLayer 3 selects
    // negative Y. It must stay within 0 to 5 for cube maps.
    const GLenum imageTarget = dimension == 4 ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + faceOrLayer) : target;
    const bool compressed = IsCompressedGraphicsFormat(format);
    const bool layered = dimension == 5 || dimension == 6;
    const int unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    const GLuint previousName = m_TextureUnits[unit].name;
    const GLenum previousTarget = m_TextureUnits[unit].target;
    BindTexture(name, target);
    // Levels with immutable storage cannot be redefined, so this branch uses only the SubImage
    // calls, which write into what AllocateGLTexture reserved.
    if (desc.useImmutableStorage)
    {
        if (compressed)
        {
            if (layered)
                gl.glCompressedTexSubImage3D(imageTarget, mipLevel, 0, 0, faceOrLayer, width, height, depth,
                                             desc.internalFormat, imageSize, data);
            else
                gl.glCompressedTexSubImage2D(imageTarget, mipLevel, 0, 0, width, height, desc.internalFormat, imageSize,
                                             data);
        }
        else if (dimension == 3 || layered)
            gl.glTexSubImage3D(imageTarget, mipLevel, 0, 0, dimension == 3 ? 0 : faceOrLayer, width, height, depth,
                               desc.format, desc.type, data);
        else
            gl.glTexSubImage2D(imageTarget, mipLevel, 0, 0, width, height, desc.format, desc.type, data);
    }
    else
    {
        // Mutable levels are mostly redefined outright, which also gives them storage. Array
        // layers are the exception: redefining the level would discard the other layers, so they
        // are written with SubImage and the level must exist already.
        const GLenum internalFormat = caps.level == 1 ? desc.format : desc.internalFormat;
        if (compressed)
        {
            if (layered)
                gl.glCompressedTexSubImage3D(imageTarget, mipLevel, 0, 0, faceOrLayer, width, height, depth,
                                             desc.internalFormat, imageSize, data);
            else
                gl.glCompressedTexImage2D(imageTarget, mipLevel, desc.internalFormat, width, height, 0, imageSize, data);
        }
        else if (dimension == 3)
            gl.glTexImage3D(imageTarget, mipLevel, GLint(internalFormat), width, height, depth, 0, desc.format, desc.type,
                            data);
        else if (layered)
            gl.glTexSubImage3D(imageTarget, mipLevel, 0, 0, faceOrLayer, width, height, depth, desc.format, desc.type, data);
        else
            gl.glTexImage2D(imageTarget, mipLevel, GLint(internalFormat), width, height, 0, desc.format, desc.type, data);
    }
    BindTexture(previousName, previousTarget);
}

// Overwrites a rectangle, or a box for dimension 3, inside a level that already has storage. z and
// depth matter only for dimension 3. For compressed formats GL expects x and y on block
// boundaries, for example multiples of 4 with 4x4 blocks.
void ApiGLES::UploadGLTextureRegion(GLuint name, GLenum target, GraphicsFormat format, int mipLevel, int x, int y,
                                    int z, int width, int height, int depth, GLsizei imageSize, const void* data)
{
    const FormatDescGLES& desc = m_Tables->GetFormatDesc(format);
    const int unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    const GLuint previousName = m_TextureUnits[unit].name;
    const GLenum previousTarget = m_TextureUnits[unit].target;
    BindTexture(name, target);
    if (IsCompressedGraphicsFormat(format))
        gl.glCompressedTexSubImage2D(target, mipLevel, x, y, width, height, desc.internalFormat, imageSize, data);
    else if (m_Tables->GetTextureDimension(target) == 3)
        gl.glTexSubImage3D(target, mipLevel, x, y, z, width, height, depth, desc.format, desc.type, data);
    else
        gl.glTexSubImage2D(target, mipLevel, x, y, width, height, desc.format, desc.type, data);
    BindTexture(previousName, previousTarget);
}

// Copies texels between textures on the GPU without touching any binding. It returns silently
// where copying is unsupported, so the destination then keeps its old content.
void ApiGLES::CopyGLTexture(GLuint sourceName, GLenum sourceTarget, int sourceLevel, int sourceX, int sourceY,
                            int sourceDepthOffset, int sourceElement, GLuint destinationName, GLenum destinationTarget,
                            int destinationLevel, int destinationX, int destinationY, int destinationDepthOffset,
                            int destinationElement, int width, int height, int depth, int levelCount, int layerCount)
{
    if (GetGraphicsCaps().gles.copyTextureSupport == 0)
        return;
    const bool source3D = sourceTarget == GL_TEXTURE_3D, destination3D = destinationTarget == GL_TEXTURE_3D;
    // glCopyImageSubData has a single z argument: a slice for 3D textures, a layer or cube face
    // otherwise. Source and destination choose separately, so a slice can be copied into an array
    // layer.
    const int sourceZ = source3D ? sourceDepthOffset : sourceElement;
    const int destinationZ = destination3D ? destinationDepthOffset : destinationElement;
    // Each layer and level pair is one copy. Sizes halve per level but stop at 1: a 256x64 copy
    // has size 2x1 at j = 7, where 64 >> 7 would be 0. Depth shrinks only for 3D destinations,
    // since array layers do not halve with the mip level.
    for (int i = 0; i < layerCount; ++i)
        for (int j = 0; j < levelCount; ++j)
            gl.glCopyImageSubData(sourceName, sourceTarget, sourceLevel + j, sourceX, sourceY, sourceZ + i,
                                  destinationName, destinationTarget, destinationLevel + j, destinationX, destinationY,
                                  destinationZ + i, std::max(width >> j, 1), std::max(height >> j, 1),
                                  destination3D ? std::max(depth >> j, 1) : depth);
}

// Level 0 must hold its final content before this call, as the smaller levels are computed from
// it.
void ApiGLES::GenerateGLMipmaps(GLuint name, GLenum target)
{
    if (target == GL_TEXTURE_EXTERNAL_OES)
        return;
    const int unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    const GLuint previousName = m_TextureUnits[unit].name;
    const GLenum previousTarget = m_TextureUnits[unit].target;
    BindTexture(name, target);
    gl.glGenerateMipmap(target);
    BindTexture(previousName, previousTarget);
}

// Translates the engine's sampling settings into parameters of the bound texture. A setting that
// is skipped for lack of support or by its value keeps what the texture had before.
void ApiGLES::SetGLTextureParams(GLenum target, const GLESSamplingParams& params, int sRGBDecodeIndex)
{
    if (IsMultisampleTarget(target))
        return;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(WrapMode(target, params.wrapU)));
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(WrapMode(target, params.wrapV)));
    if (caps.has3DTextures)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, GLint(WrapMode(target, params.wrapW)));
    const int filter = FilterIndex(params.filter);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(gles::kMagFilter[filter]));
    // External textures have no mip levels and use their own table. For the rest, a mipmapping
    // filter is chosen only if the mipmaps exist, because an incomplete texture does not sample
    // correctly.
    GLenum minFilter = target == GL_TEXTURE_EXTERNAL_OES ? gles::kMinFilterExternal[filter]
                       : params.hasMipmaps               ? gles::kMinFilterMipmapped[filter]
                                                         : gles::kMinFilterNoMipmaps[filter];
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    // A request above the GPU's limit is lowered to it: 16 on a GPU with a maximum of 8 sets 8.
    // Values below 1 are not sent, as GL rejects them.
    if (params.anisotropy >= 1 && caps.hasAnisoFilter)
        gl.glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(std::min(caps.maxAnisotropy, params.anisotropy)));
    if (caps.isDesktopLevel)
        gl.glTexParameterf(target, GL_TEXTURE_LOD_BIAS, params.mipBias);
    if (caps.hasShadowSamplers)
    {
        // 1 turns depth comparison off and 0 turns it on with less-or-equal; other values leave
        // the compare state unchanged.
        if (params.compareMode == 1)
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        else if (params.compareMode == 0)
        {
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
    }
    if (caps.hasSRGBDecode)
        gl.glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, GLint(gles::kSRGBDecode[sRGBDecodeIndex & 1]));
}

// Acts on the bound texture. The remainder folds large values into the six table entries, so 7
// reads entry 1; negative values must not be passed, because % keeps their sign.
void ApiGLES::SetGLTextureSwizzle(GLenum target, int red, int green, int blue, int alpha)
{
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, GLint(gles::kSwizzleSource[red % 6]));
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GLint(gles::kSwizzleSource[green % 6]));
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GLint(gles::kSwizzleSource[blue % 6]));
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GLint(gles::kSwizzleSource[alpha % 6]));
}

// Sampler objects are edited by name, so no texture binding changes. The target only decides the
// substitutions for external textures, and the minification filter never uses mipmaps.
GLuint ApiGLES::CreateGLSampler(GLenum target, int filter, int wrapU, int wrapV, int wrapW, int anisotropy)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(WrapMode(target, wrapU)));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(WrapMode(target, wrapV)));
    if (caps.has3DTextures)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(WrapMode(target, wrapW)));
    const int index = FilterIndex(filter);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GLint(gles::kMagFilter[index]));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                           GLint(target == GL_TEXTURE_EXTERNAL_OES ? gles::kMinFilterExternal[index]
                                                                   : gles::kMinFilterNoMipmaps[index]));
    if (anisotropy > 0 && caps.hasAnisoFilter)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisotropy, anisotropy));
    return sampler;
}

void ApiGLES::DeleteGLSampler(GLuint& name)
{
    if (name == 0 || name == GLuint(-1))
        return;
    gl.glDeleteSamplers(1, &name);
    name = GLuint(-1);
}

// Leaves the renderbuffer binding at 0 instead of restoring the previous one. One sample, or a GPU
// without multisampling, gives plain storage.
GLuint ApiGLES::CreateGLRenderbuffer(int samples, GraphicsFormat format, int width, int height)
{
    const FormatDescGLES& desc = m_Tables->GetFormatDesc(format);
    GLuint name = 0;
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 1 && GetGraphicsCaps().gles.hasMultisample)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, desc.internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, desc.internalFormat, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

void ApiGLES::DeleteGLRenderbuffer(GLuint& name)
{
    if (name == 0 || name == GLuint(-1))
        return;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &name);
    name = GLuint(-1);
}

// A buffer texture has no storage of its own: after this call it reads the buffer's data,
// interpreted in the given format. The buffer must therefore outlive its use through the texture.
void ApiGLES::AttachGLTextureBuffer(GLuint texture, GraphicsFormat format, GLuint buffer)
{
    const int unit = m_ActiveTextureUnit < 0 ? 0 : m_ActiveTextureUnit;
    const GLuint previousName = m_TextureUnits[unit].name;
    const GLenum previousTarget = m_TextureUnits[unit].target;
    BindTexture(texture, GL_TEXTURE_BUFFER);
    gl.glTexBuffer(GL_TEXTURE_BUFFER, m_Tables->GetFormatDesc(format).internalFormat, buffer);
    BindTexture(previousName, previousTarget);
}

// Sets up the texture bound to target. The page size is written even on failure, so the caller can
// report it, whereas sparseLevels is written only on success.
bool ApiGLES::CreateGLSparseTexture(GLenum target, GraphicsFormat format, int mipCount, int width, int height,
                                    int* pageWidth, int* pageHeight, int* sparseLevels)
{
    const FormatDescGLES& desc = m_Tables->GetFormatDesc(format);
    GLint pageX = 0, pageY = 0;
    gl.glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_ARB, 1, &pageX);
    gl.glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_ARB, 1, &pageY);
    *pageWidth = pageX;
    *pageHeight = pageY;
    // A page of -1 accepts any size, and a page of 0 accepts only size 0, which also avoids
    // dividing by zero. With a page of 128, 256 fits and 200 does not.
    auto fits = [](int size, int page) { return page == -1 || (page == 0 ? size == 0 : size % page == 0); };
    if (!fits(width, pageX) || !fits(height, pageY))
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      "Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is %ix%i; "
                      "trying to create texture of size %ix%i",
                      pageX, pageY, width, height);
        ErrorString(message);
        return false;
    }
    // The sparse flag must be set before glTexStorage2D, since storage is immutable once made and
    // the flag can no longer change.
    gl.glTexParameteri(target, GL_TEXTURE_SPARSE_ARB, 1);
    gl.glTexStorage2D(target, mipCount, desc.internalFormat, width, height);
    GLint levels = 0;
    gl.glGetTexParameteriv(target, GL_NUM_SPARSE_LEVELS_ARB, &levels);
    *sparseLevels = levels;
    // Levels from this index on form the mip tail, which is too small to be split into pages and
    // is committed as one unit. With 9 mips and 7 sparse levels, a 256x256 texture commits at
    // level 7 with size 2x2.
    if (levels < mipCount && gl.glTexPageCommitment != nullptr)
        gl.glTexPageCommitment(target, levels, 0, 0, 0, std::max(width >> levels, 1), std::max(height >> levels, 1), 1,
                               GL_TRUE);
    return true;
}
