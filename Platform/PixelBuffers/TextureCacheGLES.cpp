/*
 * Uploads a pixel buffer into a new GL texture on the cache's context and deletes that texture
 * with its wrapper object. ContextScope brackets the GL work in both places, so the caller's
 * current context is put back on every return. The upload is a snapshot: later writes to the
 * buffer need another texture. Cache and textures keep the context as a plain pointer and take no
 * reference to it.
 */
#include "Platform/PixelBuffers/TextureCacheGLES.h"
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/PixelBuffers/PixelBuffer.h"

namespace
{
const uint32_t kTexture2D = 0x0DE1;
const uint32_t kTextureBinding2D = 0x8069;
const uint32_t kRGBA = 0x1908;
const uint32_t kBGRA = 0x80E1;
const uint32_t kUnsignedByte = 0x1401;

// The GL calls of a cache run on its context, whatever is current.
class ContextScope
{
public:
    explicit ContextScope(EAGLContext* context) : m_Previous(EAGLContext::CurrentContext())
    {
        if (context != m_Previous)
            EAGLContext::SetCurrentContext(context);
        m_Switched = context != m_Previous;
    }
    ~ContextScope()
    {
        if (m_Switched)
            EAGLContext::SetCurrentContext(m_Previous);
    }

private:
    EAGLContext* m_Previous;
    bool m_Switched;
};
} // namespace

// Runs on the last Release, whichever context is current then; the name means something only in
// m_Context, hence the switch.
TextureCacheTextureGLES::~TextureCacheTextureGLES()
{
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (gl == nullptr || m_Name == 0)
        return;
    ContextScope scope(m_Context);
    gl->deleteTextures(1, &m_Name);
}

int32_t TextureCacheGLES::Create(EAGLContext* context, TextureCacheGLES** out)
{
    *out = nullptr;
    if (context == nullptr || GetPlatformGLFunctions() == nullptr)
        return kCVReturnInvalidArgument;
    *out = new TextureCacheGLES(context);
    return kCVReturnSuccess;
}

int32_t TextureCacheGLES::CreateTextureFromImage(PixelBuffer* image, uint32_t target, int32_t internalFormat,
                                                 int32_t width, int32_t height, uint32_t format, uint32_t type,
                                                 uint32_t planeIndex, TextureCacheTextureGLES** out)
{
    *out = nullptr;
    // Both formats are accepted but lead to the same upload, since the buffer itself is always
    // BGRA.
    if (image == nullptr || target != kTexture2D || planeIndex != 0 || type != kUnsignedByte ||
        (format != kRGBA && format != kBGRA) || width != int32_t(image->GetWidth()) ||
        height != int32_t(image->GetHeight()))
        return kCVReturnInvalidArgument;
    (void)internalFormat;
    const GLFunctions& gl = *GetPlatformGLFunctions();
    ContextScope scope(m_Context);
    // Mesa's OpenGL ES takes RGBA uploads everywhere; the buffer's BGRA is swizzled on the way.
    std::vector<uint8_t> rgba(image->GetBaseAddress(), image->GetBaseAddress() + image->GetBytesPerRow() * height);
    // Exchanges blue and red: bytes 10 20 30 255 become 30 20 10 255. Rows are width * 4 bytes
    // without padding, which suits GL's default unpack alignment of 4.
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    // The caller's 2D binding is saved and put back, so the upload leaves it unchanged.
    GLFunctions::GLint previous = 0;
    gl.getIntegerv(kTextureBinding2D, &previous);
    uint32_t name = 0;
    gl.genTextures(1, &name);
    gl.bindTexture(kTexture2D, name);
    gl.texImage2D(kTexture2D, 0, int32_t(kRGBA), width, height, 0, kRGBA, kUnsignedByte, rgba.data());
    gl.bindTexture(kTexture2D, uint32_t(previous));
    *out = new TextureCacheTextureGLES(m_Context, name, target);
    return kCVReturnSuccess;
}

void TextureCacheGLES::Flush(uint64_t)
{
}
