#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"

namespace
{
struct FormatRow
{
    GLenum internalFormat, format, type;
};

// A level-2 device with every capability; Init adapts the rows that depend on the device. Each row's
// format and type are the ones GL accepts for its internal format, so uploads into it succeed.
const FormatRow kFormatRows[kGraphicsFormatCount] = {
    {0, 0, 0}, // 0
    {GL_SR8_EXT, GL_RED, GL_UNSIGNED_BYTE}, // 1
    {GL_SRG8_EXT, GL_RG, GL_UNSIGNED_BYTE}, // 2
    {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE}, // 3
    {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}, // 4
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE}, // 5
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE}, // 6
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}, // 7
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, // 8
    {GL_R8_SNORM, GL_RED, GL_BYTE}, // 9
    {GL_RG8_SNORM, GL_RG, GL_BYTE}, // 10
    {GL_RGB8_SNORM, GL_RGB, GL_BYTE}, // 11
    {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE}, // 12
    {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE}, // 13
    {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE}, // 14
    {GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE}, // 15
    {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE}, // 16
    {GL_R8I, GL_RED_INTEGER, GL_BYTE}, // 17
    {GL_RG8I, GL_RG_INTEGER, GL_BYTE}, // 18
    {GL_RGB8I, GL_RGB_INTEGER, GL_BYTE}, // 19
    {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE}, // 20
    {GL_R16, GL_RED, GL_UNSIGNED_SHORT}, // 21
    {GL_RG16, GL_RG, GL_UNSIGNED_SHORT}, // 22
    {GL_RGB16, GL_RGB, GL_UNSIGNED_SHORT}, // 23
    {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT}, // 24
    {GL_R16_SNORM, GL_RED, GL_SHORT}, // 25
    {GL_RG16_SNORM, GL_RG, GL_SHORT}, // 26
    {GL_RGB16_SNORM, GL_RGB, GL_SHORT}, // 27
    {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT}, // 28
    {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT}, // 29
    {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT}, // 30
    {GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT}, // 31
    {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT}, // 32
    {GL_R16I, GL_RED_INTEGER, GL_SHORT}, // 33
    {GL_RG16I, GL_RG_INTEGER, GL_SHORT}, // 34
    {GL_RGB16I, GL_RGB_INTEGER, GL_SHORT}, // 35
    {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT}, // 36
    {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT}, // 37
    {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT}, // 38
    {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT}, // 39
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT}, // 40
    {GL_R32I, GL_RED_INTEGER, GL_INT}, // 41
    {GL_RG32I, GL_RG_INTEGER, GL_INT}, // 42
    {GL_RGB32I, GL_RGB_INTEGER, GL_INT}, // 43
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT}, // 44
    {GL_R16F, GL_RED, GL_HALF_FLOAT}, // 45
    {GL_RG16F, GL_RG, GL_HALF_FLOAT}, // 46
    {GL_RGB16F, GL_RGB, GL_HALF_FLOAT}, // 47
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT}, // 48
    {GL_R32F, GL_RED, GL_FLOAT}, // 49
    {GL_RG32F, GL_RG, GL_FLOAT}, // 50
    {GL_RGB32F, GL_RGB, GL_FLOAT}, // 51
    {GL_RGBA32F, GL_RGBA, GL_FLOAT}, // 52
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE}, // 53
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE}, // 54
    {GL_R16, GL_RED, GL_UNSIGNED_SHORT}, // 55
    {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE}, // 56
    {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}, // 57
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}, // 58
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, // 59
    {GL_RGB16_SNORM, GL_RGB, GL_SHORT}, // 60
    {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT}, // 61
    {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT}, // 62
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT}, // 63
    {GL_RGB32I, GL_RGB_INTEGER, GL_INT}, // 64
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT}, // 65
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 66
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 67
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}, // 68
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}, // 69
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}, // 70
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}, // 71
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1}, // 72
    {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV}, // 73
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV}, // 74
    {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV}, // 75
    {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV}, // 76
    {0, 0, 0}, // 77
    {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV}, // 78
    {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV}, // 79
    {0, 0, 0}, // 80
    {0, 0, 0}, // 81
    {0, 0, 0}, // 82
    {0, 0, 0}, // 83
    {0, 0, 0}, // 84
    {0, 0, 0}, // 85
    {0, 0, 0}, // 86
    {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE}, // 87
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, // 88
    {GL_RGBA32F, GL_RGBA, GL_FLOAT}, // 89
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}, // 90
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}, // 91
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8}, // 92
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT}, // 93
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV}, // 94
    {GL_STENCIL_INDEX8, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE}, // 95
    {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0}, // 96
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0}, // 97
    {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0}, // 98
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0}, // 99
    {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0}, // 100
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0}, // 101
    {GL_COMPRESSED_RED_RGTC1, 0, 0}, // 102
    {GL_COMPRESSED_SIGNED_RED_RGTC1, 0, 0}, // 103
    {GL_COMPRESSED_RG_RGTC2, 0, 0}, // 104
    {GL_COMPRESSED_SIGNED_RG_RGTC2, 0, 0}, // 105
    {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0}, // 106
    {GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 0, 0}, // 107
    {GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 0, 0}, // 108
    {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0}, // 109
    {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, 0, 0}, // 110
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0}, // 111
    {GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, 0, 0}, // 112
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0}, // 113
    {GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, 0, 0}, // 114
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0}, // 115
    {GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, 0, 0}, // 116
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0}, // 117
    {GL_COMPRESSED_RGB8_ETC2, 0, 0}, // 118
    {GL_COMPRESSED_SRGB8_ETC2, 0, 0}, // 119
    {GL_COMPRESSED_RGB8_ETC2, 0, 0}, // 120
    {GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0}, // 121
    {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0}, // 122
    {GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0}, // 123
    {GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0}, // 124
    {GL_COMPRESSED_R11_EAC, 0, 0}, // 125
    {GL_COMPRESSED_SIGNED_R11_EAC, 0, 0}, // 126
    {GL_COMPRESSED_RG11_EAC, 0, 0}, // 127
    {GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0}, // 128
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 0, 0}, // 129
    {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 0, 0}, // 130
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 0, 0}, // 131
    {GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 0, 0}, // 132
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 0, 0}, // 133
    {GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 0, 0}, // 134
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 0, 0}, // 135
    {GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 0, 0}, // 136
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 0, 0}, // 137
    {GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 0, 0}, // 138
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 0, 0}, // 139
    {GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 0, 0}, // 140
    {0, 0, 0}, // 141
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 142
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 143
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8}, // 144
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}, // 145
    {0, 0, 0}, // 146
};

struct SamplerDimension
{
    GLenum type;
    int dimension;
};

const SamplerDimension kSamplerDimensions[] = {
    {GL_SAMPLER_2D, 2}, {GL_SAMPLER_2D_SHADOW, 2}, {GL_SAMPLER_2D_MULTISAMPLE, 2}, {GL_INT_SAMPLER_2D, 2},
    {GL_INT_SAMPLER_2D_MULTISAMPLE, 2}, {GL_UNSIGNED_INT_SAMPLER_2D, 2}, {GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE, 2},
    {GL_SAMPLER_3D, 3}, {GL_INT_SAMPLER_3D, 3}, {GL_UNSIGNED_INT_SAMPLER_3D, 3},
    {GL_SAMPLER_CUBE, 4}, {GL_SAMPLER_CUBE_SHADOW, 4}, {GL_INT_SAMPLER_CUBE, 4}, {GL_UNSIGNED_INT_SAMPLER_CUBE, 4},
    {GL_SAMPLER_2D_ARRAY, 5}, {GL_SAMPLER_CUBE_MAP_ARRAY, 6},
    {GL_SAMPLER_BUFFER, 7}, {GL_INT_SAMPLER_BUFFER, 7}, {GL_UNSIGNED_INT_SAMPLER_BUFFER, 7},
};

const GLenum kLabelTypes[10] = {GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT,     GL_PROGRAM_OBJECT_EXT,
                                GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT, GL_TRANSFORM_FEEDBACK,
                                GL_SAMPLER,           GL_TEXTURE,               GL_RENDERBUFFER,
                                GL_FRAMEBUFFER};

struct GLToGraphicsFormat
{
    GLenum internalFormat;
    uint32_t format;
};

const GLToGraphicsFormat kFromGL[] = {
    {GL_ALPHA, 54}, {GL_ALPHA8, 54}, {GL_ALPHA16, 55}, {GL_RGB8, 7}, {GL_RGB16, 23}, {GL_RGBA4, 66},
    {GL_RGB5_A1, 70}, {GL_RGB10_A2, 75}, {GL_RGBA16, 24}, {GL_DEPTH_COMPONENT16, 90}, {GL_DEPTH_COMPONENT24, 91},
    {GL_R8, 5}, {GL_R16, 21}, {GL_RG8, 6}, {GL_RG16, 22}, {GL_R16F, 45}, {GL_R32F, 49}, {GL_RG16F, 46},
    {GL_RG32F, 50}, {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 97}, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 99},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 101}, {GL_RGBA32F, 52}, {GL_RGB32F, 51}, {GL_RGBA16F, 48}, {GL_RGB16F, 47},
    {GL_DEPTH24_STENCIL8, 92}, {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, 110}, {GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, 112},
    {GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, 114}, {GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, 116},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 113}, {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 111},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 117}, {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 115},
    {GL_R11F_G11F_B10F, 74}, {GL_RGB9_E5, 73}, {GL_SRGB8, 3}, {GL_SRGB_ALPHA_EXT, 4}, {GL_SRGB8_ALPHA8, 4},
    {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 96}, {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 98},
    {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 100}, {GL_RGB565, 68}, {GL_ETC1_RGB8_OES, 120},
    {GL_COMPRESSED_RED_RGTC1, 102}, {GL_COMPRESSED_RG_RGTC2, 104}, {GL_DEPTH_COMPONENT16_NONLINEAR_NV, 90},
    {GL_COMPRESSED_RGBA_BPTC_UNORM, 109}, {GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 108},
    {GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 107}, {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 106},
    {GL_COMPRESSED_R11_EAC, 125}, {GL_COMPRESSED_SIGNED_R11_EAC, 126}, {GL_COMPRESSED_RG11_EAC, 127},
    {GL_COMPRESSED_SIGNED_RG11_EAC, 128}, {GL_COMPRESSED_RGB8_ETC2, 120},
    {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 124}, {GL_COMPRESSED_RGBA8_ETC2_EAC, 123}, {GL_BGRA8_EXT, 59},
    {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 130}, {GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 132},
    {GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 134}, {GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 136},
    {GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 138}, {GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 140},
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 129}, {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 131},
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 133}, {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 135},
    {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 137}, {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 139},
};
} // namespace

GLESTables::GLESTables()
{
    m_FramebufferTargets[0] = m_FramebufferTargets[1] = GL_FRAMEBUFFER;
    std::memset(m_Formats, 0, sizeof(m_Formats));
    std::memset(m_VertexFormats, 0, sizeof(m_VertexFormats));
}

void GLESTables::Init(const GraphicsCaps& caps, int level)
{
    const GraphicsCapsGLES& g = caps.gles;
    if (g.hasMultisampleResolve)
    {
        m_FramebufferTargets[0] = GL_DRAW_FRAMEBUFFER;
        m_FramebufferTargets[1] = GL_READ_FRAMEBUFFER;
    }
    else
        m_FramebufferTargets[0] = m_FramebufferTargets[1] = GL_FRAMEBUFFER;

    const bool storage = g.hasTextureStorage;
    const bool sized = level >= 2 || storage;
    for (int i = 0; i < int(kGraphicsFormatCount); ++i)
        m_Formats[i] = {kFormatRows[i].internalFormat, kFormatRows[i].format, kFormatRows[i].type, storage};

    // sRGB rows: unsized devices with the sRGB extension take the unsized sRGB formats.
    const GLenum srgbInternal = sized ? GL_SRGB8 : GL_SRGB_EXT;
    const GLenum srgbFormat = (!sized && g.hasSRGB) ? GL_SRGB_EXT : GL_RGB;
    const GLenum srgbAlphaInternal = sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT;
    const GLenum srgbAlphaFormat = (!sized && g.hasSRGB) ? GL_SRGB_ALPHA_EXT : GL_RGBA;
    m_Formats[3].internalFormat = m_Formats[56].internalFormat = m_Formats[87].internalFormat = srgbInternal;
    m_Formats[3].format = m_Formats[56].format = m_Formats[87].format = srgbFormat;
    m_Formats[4].internalFormat = m_Formats[57].internalFormat = srgbAlphaInternal;
    m_Formats[4].format = srgbAlphaFormat;

    if (!g.hasTextureRG)
        m_Formats[5] = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, storage};
    if (level == 1)
        for (int i = 45; i <= 48; ++i)
            m_Formats[i].type = GL_HALF_FLOAT_OES;

    if (g.hasTextureSwizzle)
        m_Formats[54] = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, storage};
    else
        m_Formats[54] = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, storage};
    m_Formats[53].useImmutableStorage = m_Formats[54].useImmutableStorage = g.hasTextureSwizzle && storage;

    if (g.hasTextureSwizzle)
        m_Formats[59] = {GLenum(sized ? GL_RGBA8 : GL_RGBA), GL_RGBA, GL_UNSIGNED_BYTE, storage};
    else if (level >= 1 && level <= 4)
        m_Formats[59] = {GLenum(storage ? GL_BGRA8_EXT : GL_BGRA_EXT), GL_BGRA_EXT, GL_UNSIGNED_BYTE, storage};
    else
        m_Formats[59] = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, storage};
    m_Formats[57].format = m_Formats[59].format;

    m_Formats[90].internalFormat = g.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
    if (g.hasDepth24)
        m_Formats[91] = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, storage};
    else
        m_Formats[91] = {m_Formats[90].internalFormat, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, storage};
    if (!g.hasPackedDepthStencil)
        m_Formats[92] = m_Formats[144] = m_Formats[91];
    if (level == 1)
        m_Formats[118].internalFormat = GL_ETC1_RGB8_OES;
    if (g.isVivante)
        for (int i = 96; i <= 101; ++i)
            m_Formats[i].useImmutableStorage = false;

    const VertexFormatTypeGLES vertexFormats[13] = {
        {GL_FLOAT, 0},
        {GLenum(level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT), 0},
        {GL_UNSIGNED_BYTE, kVertexFormatFlagNormalized},
        {GL_UNSIGNED_BYTE, kVertexFormatFlagNormalized},
        {GL_BYTE, kVertexFormatFlagNormalized},
        {GL_UNSIGNED_SHORT, kVertexFormatFlagNormalized},
        {GL_SHORT, kVertexFormatFlagNormalized},
        {GL_UNSIGNED_BYTE, kVertexFormatFlagInteger},
        {GL_BYTE, kVertexFormatFlagInteger},
        {GL_UNSIGNED_SHORT, kVertexFormatFlagInteger},
        {GL_SHORT, kVertexFormatFlagInteger},
        {GL_UNSIGNED_INT, kVertexFormatFlagInteger},
        {GL_INT, kVertexFormatFlagInteger},
    };
    std::memcpy(m_VertexFormats, vertexFormats, sizeof(m_VertexFormats));
}

const FormatDescGLES& GLESTables::GetFormatDesc(GraphicsFormat format) const
{
    return m_Formats[format < kGraphicsFormatCount ? uint32_t(format) : 0u];
}

int GLESTables::GetTextureDimension(GLenum target) const
{
    if (target == GL_TEXTURE_2D_MULTISAMPLE)
        return 2;
    if (target == GL_TEXTURE_2D_MULTISAMPLE_ARRAY)
        return 5;
    for (int dimension = 2; dimension <= 7; ++dimension)
        if (gles::kTextureTarget[dimension] == target)
            return dimension;
    return -1;
}

int GLESTables::GetSamplerDimension(GLenum samplerType) const
{
    for (const SamplerDimension& entry : kSamplerDimensions)
        if (entry.type == samplerType)
            return entry.dimension;
    return -1;
}

VertexFormatTypeGLES GLESTables::GetVertexFormatType(int vertexFormat) const
{
    if (vertexFormat < 0 || vertexFormat >= 13)
        return {GL_FLOAT, 0};
    return m_VertexFormats[vertexFormat];
}

GLenum GLESTables::GetLabelType(int objectKind) const
{
    return objectKind >= 0 && objectKind < 10 ? kLabelTypes[objectKind] : 0;
}

GLenum GLESTables::GetTextureTarget(int dimension, GLuint) const
{
    return dimension >= 2 && dimension <= 7 ? gles::kTextureTarget[dimension] : 0;
}

GraphicsFormat GetGraphicsFormatFromGL(GLenum internalFormat)
{
    for (const GLToGraphicsFormat& entry : kFromGL)
        if (entry.internalFormat == internalFormat)
            return GraphicsFormat(entry.format);
    return GraphicsFormat(8);
}
