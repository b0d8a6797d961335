#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

// The device's record of one engine texture, kept in the texture-id map under the texture's id.
struct GLESTexture
{
    GLuint name = 0; // 0 until the GL texture is generated
    uint64_t lastShaderWrite = 0;
    GLenum target = GL_TEXTURE_2D;
    uint32_t format = 8;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipCount = 1;
    GLenum internalFormat = 0;
    GLuint viewName = 0;
};
static_assert(sizeof(GLESTexture) == 48, "the texture record is 48 bytes");
