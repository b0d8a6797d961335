#pragma once
#include <cstdint>
#include "Platform/PixelBuffers/CVObject.h"

class EAGLContext;
class PixelBuffer;

// A texture made of a pixel buffer: its GL name, owned by the texture.
class TextureCacheTextureGLES : public CVObject
{
public:
    uint32_t GetName() const { return m_Name; }
    uint32_t GetTarget() const { return m_Target; }

private:
    friend class TextureCacheGLES;
    TextureCacheTextureGLES(EAGLContext* context, uint32_t name, uint32_t target)
        : m_Context(context), m_Name(name), m_Target(target)
    {
    }
    ~TextureCacheTextureGLES() override;

    EAGLContext* m_Context;
    uint32_t m_Name;
    uint32_t m_Target;
};

// Turns pixel buffers into GL textures of a context: the BGRA pixels are uploaded when the texture is
// made (there is no shared memory between the CPU image and Mesa's textures). Main thread.
class TextureCacheGLES : public CVObject
{
public:
    // Fails without a context.
    static int32_t Create(EAGLContext* context, TextureCacheGLES** out);
    // Only 2D targets with 8-bit formats (GL_RGBA or GL_BGRA_EXT); width and height as the buffer's.
    int32_t CreateTextureFromImage(PixelBuffer* image, uint32_t target, int32_t internalFormat, int32_t width,
                                   int32_t height, uint32_t format, uint32_t type, uint32_t planeIndex,
                                   TextureCacheTextureGLES** out);
    void Flush(uint64_t options);

private:
    explicit TextureCacheGLES(EAGLContext* context) : m_Context(context) {}
    ~TextureCacheGLES() override = default;

    EAGLContext* m_Context;
};
