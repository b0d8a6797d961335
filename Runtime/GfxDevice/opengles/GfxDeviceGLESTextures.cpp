#include <algorithm>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureSamplingGLES.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
GLESTexture* FindTextureRecord(TextureID id)
{
    return id.m_ID != 0 ? static_cast<GLESTexture*>(GetTextureIdMap().GetResource(id)) : nullptr;
}

GLenum TargetOfDimension(int dimension)
{
    return dimension >= 2 && dimension <= 7 ? gles::kTextureTarget[dimension] : GLenum(GL_TEXTURE_2D);
}

const char kCopyNoSource[] =
    "Graphics.CopyTexture could not find source GL texture object. Maybe it is a RenderTexture that is not created yet?";
const char kCopyNoDestination[] = "Graphics.CopyTexture could not find destination GL texture object. Maybe it is a "
                                  "RenderTexture that is not created yet?";
} // namespace

GLESTexture* GfxDeviceGLES::GetOrCreateTextureRecord(TextureID id, GLenum target)
{
    if (id.m_ID == 0 || id.m_ID > TextureIdMap::kMaxID)
    {
        if (id.m_ID != 0)
            GetTextureIdMap().GetResource(id); // reports the id
        return nullptr;
    }
    GLESTexture* record = static_cast<GLESTexture*>(GetTextureIdMap().GetResource(id));
    if (record == nullptr)
    {
        record = VZ_NEW(GLESTexture, kMemGfxDevice)();
        GetTextureIdMap().UpdateResource(id, record);
    }
    if (record->name == 0)
    {
        record->name = m_Api.GenGLTexture();
        record->target = target;
    }
    return record;
}

void GfxDeviceGLES::SetTextures(ShaderType, int32_t count, const GfxTextureBinding* bindings)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        const TextureID id(binding.textureID);
        GLuint name = 0;
        GLenum target = GL_TEXTURE_2D;
        if (id.m_ID <= TextureIdMap::kMaxID)
        {
            if (const GLESTexture* record = FindTextureRecord(id))
            {
                NoteTextureSampled(*record);
                name = record->name;
                target = record->target;
            }
        }
        else
            GetTextureIdMap().GetResource(id);
        SetDeviceTexture(m_Api, m_StateGLES.textureUnits, binding.textureUnit, name, target, -1);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, const GfxSamplerSettings& settings)
{
    if (settings.dimension < kSurfaceDim2D || settings.dimension > kSurfaceDimCubeArray)
        return;
    GLESTexture* record = FindTextureRecord(texture);
    if (record == nullptr)
        return;
    if (record->name == 0)
    {
        record->name = m_Api.GenGLTexture();
        record->target = TargetOfDimension(settings.dimension);
    }
    SetDeviceTexture(m_Api, m_StateGLES.textureUnits, 0, record->name, record->target, -1);
    GLESSamplingParams params;
    params.filter = settings.filter;
    params.anisotropy = settings.anisotropy;
    params.wrapU = settings.wrapU;
    params.wrapV = settings.wrapV;
    params.wrapW = settings.wrapW;
    params.mipBias = settings.mipBias;
    params.hasMipmaps = settings.hasMipMaps != 0;
    params.compareMode = settings.compareMode;
    m_Api.SetGLTextureParams(record->target, params, settings.colorSpace != 0 ? 1 : 0);
}

bool GfxDeviceGLES::UploadTextureGLES(GLESTexture& record, const uint8_t* data, uint32_t dataSize, int width,
                                      int height, int depth, int elementCount, GraphicsFormat format, int mipCount)
{
    NoteTextureUpdated(record);
    const GraphicsCaps& caps = GetGraphicsCaps();
    GraphicsFormat supported = caps.GetCompatibleFormat(format, GraphicsCaps::kFormatUsageSample);
    if (supported == 0)
        supported = format;
    const bool replaced = supported != format;
    const TextureFormat sourceTexture = GetGraphicsFormatTextureFormat(format);
    const TextureFormat supportedTexture = GetGraphicsFormatTextureFormat(supported);
    if (replaced && IsCompressedGraphicsFormat(format))
    {
        // Compressed data has no CPU conversion here; the texture keeps its old contents.
        PrintfConsole("WARNING: %s format is not supported, decompressing texture\n",
                      GetGraphicsFormatName(format).c_str());
        return false;
    }
    SetDeviceTexture(m_Api, m_StateGLES.textureUnits, 0, record.name, record.target, -1);
    if (!replaced && caps.gles.hasTextureSwizzle && !(IsPacked16BitColorGraphicsFormat(format)))
    {
        const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(format);
        m_Api.SetGLTextureSwizzle(record.target, desc.swizzle[0], desc.swizzle[1], desc.swizzle[2], desc.swizzle[3]);
    }
    record.format = supported;
    record.width = uint32_t(width);
    record.height = uint32_t(height);
    record.depth = uint32_t(record.target == GL_TEXTURE_CUBE_MAP ? 6 : depth);
    record.mipCount = uint32_t(std::max(mipCount, 1));
    const bool layered = record.target == GL_TEXTURE_2D_ARRAY || record.target == GL_TEXTURE_CUBE_MAP_ARRAY;
    if (layered || m_Api.GetTables().GetFormatDesc(supported).useImmutableStorage)
        record.mipCount = uint32_t(m_Api.AllocateGLTexture(record.name, record.target, supported, int(record.mipCount),
                                                           1, width, height, layered ? elementCount : depth));
    record.internalFormat = m_Api.GetTables().GetFormatDesc(supported).internalFormat;

    std::vector<uint8_t> converted;
    const uint8_t* source = data;
    const uint8_t* const end = data != nullptr ? data + dataSize : nullptr;
    const bool volume = record.target == GL_TEXTURE_3D;
    for (int element = 0; element < elementCount; ++element)
        for (int mip = 0; mip < int(record.mipCount); ++mip)
        {
            const int w = std::max(width >> mip, 1);
            const int h = std::max(height >> mip, 1);
            const int d = volume ? std::max(depth >> mip, 1) : 1;
            const uint32_t size = volume ? ComputeGraphicsFormatMipSize3D(w, h, d, format)
                                         : ComputeGraphicsFormatMipSize(w, h, format);
            // Never read past the data that was handed over.
            if (source == nullptr || size_t(end - source) < size)
                return source == nullptr;
            const uint8_t* pixels = source;
            uint32_t uploadSize = size;
            if (replaced)
            {
                uploadSize = volume ? ComputeGraphicsFormatMipSize3D(w, h, d, supported)
                                    : ComputeGraphicsFormatMipSize(w, h, supported);
                converted.resize(uploadSize);
                for (int slice = 0; slice < d; ++slice)
                {
                    const uint32_t fromRow = ComputeGraphicsFormatRowBytes(uint32_t(w), format);
                    const uint32_t toRow = ComputeGraphicsFormatRowBytes(uint32_t(w), supported);
                    ImageReference from(w, h, int(fromRow), sourceTexture,
                                        const_cast<uint8_t*>(source) + size_t(slice) * fromRow * h);
                    ImageReference to(w, h, int(toRow), supportedTexture, converted.data() + size_t(slice) * toRow * h);
                    BlitImage(from, to, kImageBlitCopy);
                }
                pixels = converted.data();
            }
            m_Api.UploadGLTexture(record.name, record.target, element, supported, mip, w, h, d, GLsizei(uploadSize),
                                  pixels);
            source += size;
        }
    return true;
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize,
                                    int32_t width, int32_t height, GraphicsFormat format, int32_t mipCount, uint32_t)
{
    if (GLESTexture* record = GetOrCreateTextureRecord(texture, TargetOfDimension(dimension)))
        UploadTextureGLES(*record, data, dataSize, width, height, 1, 1, format, mipCount);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t mipLevel,
                                           int32_t x, int32_t y, int32_t width, int32_t height, GraphicsFormat format)
{
    GLESTexture* record = FindTextureRecord(texture);
    if (record == nullptr || record->name == 0 || data == nullptr || width <= 0 || height <= 0 ||
        dataSize < ComputeGraphicsFormatMipSize(width, height, format))
        return;
    NoteTextureUpdated(*record);
    SetDeviceTexture(m_Api, m_StateGLES.textureUnits, 0, record->name, record->target, -1);
    m_Api.UploadGLTextureRegion(record->name, record->target, format, mipLevel, x, y, 0, width, height, 1,
                                GLsizei(dataSize), data);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                                      GraphicsFormat format, int32_t mipCount, uint32_t)
{
    if (GLESTexture* record = GetOrCreateTextureRecord(texture, GL_TEXTURE_CUBE_MAP))
        UploadTextureGLES(*record, data, faceDataSize * 6, size, size, 1, 6, format, mipCount);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width,
                                    int32_t height, int32_t depth, GraphicsFormat format, int32_t mipCount, uint32_t)
{
    if (GLESTexture* record = GetOrCreateTextureRecord(texture, GL_TEXTURE_3D))
        UploadTextureGLES(*record, data, dataSize, width, height, depth, 1, format, mipCount);
}

void GfxDeviceGLES::UploadTexture2DArray(TextureID texture, const uint8_t* data, uint32_t sliceDataSize, int32_t width,
                                         int32_t height, int32_t sliceCount, GraphicsFormat format, int32_t mipCount,
                                         uint32_t)
{
    if (GLESTexture* record = GetOrCreateTextureRecord(texture, GL_TEXTURE_2D_ARRAY))
        UploadTextureGLES(*record, data, sliceDataSize * uint32_t(sliceCount), width, height, 1, sliceCount, format,
                          mipCount);
}

void GfxDeviceGLES::UploadTextureCubeArray(TextureID texture, const uint8_t* data, uint32_t cubeDataSize, int32_t size,
                                           int32_t cubeCount, GraphicsFormat format, int32_t mipCount, uint32_t)
{
    if (GLESTexture* record = GetOrCreateTextureRecord(texture, GL_TEXTURE_CUBE_MAP_ARRAY))
        UploadTextureGLES(*record, data, cubeDataSize * uint32_t(cubeCount), size, size, 1, cubeCount * 6, format,
                          mipCount);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    GLESTexture* record = FindTextureRecord(texture);
    if (record == nullptr)
        return;
    ForgetDeviceTexture(m_StateGLES.textureUnits, record->name);
    GetTextureIdMap().UpdateResource(texture, nullptr);
    m_Api.DeleteGLTexture(record->name);
    if (record->viewName != 0)
        m_Api.DeleteGLTexture(record->viewName);
    VZ_DELETE(record, kMemGfxDevice);
}

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, int32_t dimension)
{
    if (texture.m_ID == 0 || texture.m_ID > TextureIdMap::kMaxID)
        return;
    GLESTexture* record = static_cast<GLESTexture*>(GetTextureIdMap().GetResource(texture));
    if (record == nullptr)
    {
        record = VZ_NEW(GLESTexture, kMemGfxDevice)();
        GetTextureIdMap().UpdateResource(texture, record);
    }
    record->name = GLuint(nativeTexture);
    record->target = m_Api.GetTables().GetTextureTarget(dimension, record->name);
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    GLESTexture* record = FindTextureRecord(texture);
    if (record == nullptr)
        return;
    // The plug-in owns the GL texture; only forget it.
    ForgetDeviceTexture(m_StateGLES.textureUnits, record->name);
    m_Api.UnbindGLTextureEverywhere(record->name);
    GetTextureIdMap().UpdateResource(texture, nullptr);
    VZ_DELETE(record, kMemGfxDevice);
}

void GfxDeviceGLES::GenerateMips(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (const GLESTexture* record = FindTextureRecord(surface->textureID))
        m_Api.GenerateGLMipmaps(record->name, record->target);
}

bool GfxDeviceGLES::CheckCopyTextures(const GLESTexture* source, const GLESTexture* destination)
{
    if (source == nullptr || source->name == 0)
    {
        ErrorString(kCopyNoSource);
        return false;
    }
    if (destination == nullptr || destination->name == 0)
    {
        ErrorString(kCopyNoDestination);
        return false;
    }
    const uint32_t sourceBlock = GetGraphicsFormatBlockSize(GraphicsFormat(source->format));
    const uint32_t destinationBlock = GetGraphicsFormatBlockSize(GraphicsFormat(destination->format));
    if (sourceBlock != destinationBlock)
    {
        ErrorString(Format("Graphics.CopyTexture can only copy between same texture format groups (OpenGL internal "
                           "formats: src=%i, blockSize=%i ; dst=%i, blockSize=%i)",
                           int(source->internalFormat), int(sourceBlock), int(destination->internalFormat),
                           int(destinationBlock))
                        .c_str());
        return false;
    }
    return true;
}

void GfxDeviceGLES::CopyTexture(TextureID source, TextureID destination)
{
    const GLESTexture* from = FindTextureRecord(source);
    const GLESTexture* to = FindTextureRecord(destination);
    if (!CheckCopyTextures(from, to))
        return;
    const bool layered = from->target != GL_TEXTURE_3D;
    m_Api.CopyGLTexture(from->name, from->target, 0, 0, 0, 0, 0, to->name, to->target, 0, 0, 0, 0, 0,
                        int(from->width), int(from->height), layered ? 1 : int(from->depth), 1,
                        layered ? int(from->depth) : 1);
}

void GfxDeviceGLES::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip,
                                       TextureID destination, int32_t destinationElement, int32_t destinationMip)
{
    const GLESTexture* from = FindTextureRecord(source);
    const GLESTexture* to = FindTextureRecord(destination);
    if (!CheckCopyTextures(from, to))
        return;
    const int width = std::max(int(from->width) >> sourceMip, 1);
    const int height = std::max(int(from->height) >> sourceMip, 1);
    m_Api.CopyGLTexture(from->name, from->target, sourceMip, 0, 0, 0, sourceElement, to->name, to->target,
                        destinationMip, 0, 0, 0, destinationElement, width, height, 1, 1, 1);
}

void GfxDeviceGLES::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip,
                                      const GfxRectInt& sourceRect, TextureID destination, int32_t destinationElement,
                                      int32_t destinationMip, int32_t destinationX, int32_t destinationY)
{
    const GLESTexture* from = FindTextureRecord(source);
    const GLESTexture* to = FindTextureRecord(destination);
    if (!CheckCopyTextures(from, to))
        return;
    m_Api.CopyGLTexture(from->name, from->target, sourceMip, sourceRect.x, sourceRect.y, 0, sourceElement, to->name,
                        to->target, destinationMip, destinationX, destinationY, 0, destinationElement, sourceRect.width,
                        sourceRect.height, 1, 1, 1);
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabel || name == nullptr)
        return;
    if (const GLESTexture* record = texture.m_ID <= TextureIdMap::kMaxID ? FindTextureRecord(texture) : nullptr)
        m_Api.DebugLabel(kLabelTexture, record->name, name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabel || surface == nullptr || name == nullptr)
        return;
    const RenderSurfaceGLES& gles = *AsGLES(surface);
    if (surface->textureID.m_ID != 0 && surface->textureID.m_ID <= TextureIdMap::kMaxID)
        if (const GLESTexture* record = FindTextureRecord(surface->textureID))
            if (record->name != 0)
                m_Api.DebugLabel(kLabelTexture, record->name, name);
    if (gles.m_Buffer != 0)
        m_Api.DebugLabel(kLabelRenderbuffer, gles.m_Buffer, name);
    if (gles.m_StencilBuffer != 0)
        m_Api.DebugLabel(kLabelRenderbuffer, gles.m_StencilBuffer, name);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabel || buffer == nullptr || name == nullptr)
        return;
    const DataBufferGLES* data = static_cast<BufferGLES*>(buffer)->GetDataBuffer();
    // A buffer made without contents has no GL object yet (name 0 or 0xFFFFFFFF); GL would refuse the label.
    if (data == nullptr || data->GetName() == 0 || data->GetName() == GLuint(-1))
        return;
    m_Api.DebugLabel(kLabelBuffer, data->GetName(), name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // Every program this device makes is a GLSL one.
    if (program != nullptr)
        static_cast<GlslGpuProgramGLES*>(program)->SetName(name);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const GLESTexture* record = texture.m_ID <= TextureIdMap::kMaxID ? FindTextureRecord(texture) : nullptr;
    return reinterpret_cast<void*>(uintptr_t(record != nullptr ? record->name : 0));
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const GLESTexture* record = FindTextureRecord(destination->textureID);
    if (record == nullptr || record->name == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // A shader may have written the destination since the last framebuffer barrier.
    IssueBarrierNow(record->lastShaderWrite, kBarrierFramebuffer);
    FramebufferGLES& framebuffers = GetFramebuffer();
    framebuffers.PrepareForDraw(false);
    framebuffers.ResolveColor(destination, source);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depthSurface)
{
    if (depthSurface == nullptr || depthSurface->colorSurface)
        return;
    const GLESTexture* record = FindTextureRecord(depthSurface->textureID);
    if (record == nullptr || record->name == 0)
        return;
    IssueBarrierNow(record->lastShaderWrite, kBarrierFramebuffer);
    FramebufferGLES& framebuffers = GetFramebuffer();
    framebuffers.PrepareForDraw(false);
    framebuffers.ResolveDepth(depthSurface);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, const GfxRectInt& rect)
{
    FramebufferGLES& framebuffers = GetFramebuffer();
    framebuffers.PrepareForDraw(false);
    framebuffers.GrabInto(colorSurface, rect.x, rect.y, rect.width, rect.height);
    // The copy bound the destination on unit 0 behind the unit table's back.
    m_StateGLES.textureUnits.units[0] = DeviceTextureUnitsGLES::Unit();
}
