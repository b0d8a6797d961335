#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

struct GraphicsCaps;

struct FormatDescGLES
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    bool useImmutableStorage;
};

struct VertexFormatTypeGLES
{
    GLenum type;
    uint32_t flags; // bit 0 integer attribute, bit 1 normalised
};

enum
{
    kVertexFormatFlagInteger = 1 << 0,
    kVertexFormatFlagNormalized = 1 << 1,
};

// The device's GL translation tables, built once the capabilities are known.
// The object kinds of ApiGLES::DebugLabel.
enum LabelKindGLES
{
    kLabelBuffer = 0,
    kLabelShader = 1,
    kLabelProgram = 2,
    kLabelVertexArray = 3,
    kLabelQuery = 4,
    kLabelTransformFeedback = 5,
    kLabelSampler = 6,
    kLabelTexture = 7,
    kLabelRenderbuffer = 8,
    kLabelFramebuffer = 9,
};

class GLESTables
{
public:
    GLESTables();
    void Init(const GraphicsCaps& caps, int level);

    const FormatDescGLES& GetFormatDesc(GraphicsFormat format) const;
    // -1 for targets that are no texture dimension.
    int GetTextureDimension(GLenum target) const;
    int GetSamplerDimension(GLenum samplerType) const;
    static bool IsMultisampleSampler(GLenum samplerType) { return samplerType == GL_SAMPLER_2D_MULTISAMPLE; }
    VertexFormatTypeGLES GetVertexFormatType(int vertexFormat) const;
    // Object kinds: kLabelBuffer .. kLabelFramebuffer.
    GLenum GetLabelType(int objectKind) const;
    GLenum GetFramebufferTarget(int slot) const { return m_FramebufferTargets[slot & 1]; }
    GLenum GetTextureTarget(int dimension, GLuint name) const;

private:
    GLenum m_FramebufferTargets[2];
    FormatDescGLES m_Formats[kGraphicsFormatCount];
    VertexFormatTypeGLES m_VertexFormats[13];
};

// The engine format a texture made outside the engine has (8 for formats not listed).
GraphicsFormat GetGraphicsFormatFromGL(GLenum internalFormat);
