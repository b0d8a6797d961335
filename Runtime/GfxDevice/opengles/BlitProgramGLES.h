#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/Utilities/CoreString.h"

// A built-in program that copies a texture over the current viewport with one triangle, optionally
// converting linear colour to sRGB. The shell presents through one; the framebuffer code keeps another.
class BlitProgramGLES
{
public:
    enum AlphaMode
    {
        kAlphaOpaque = 0,
        kAlphaKeep = 1,
    };

    BlitProgramGLES() = default;
    BlitProgramGLES(const BlitProgramGLES&) = delete;
    BlitProgramGLES& operator=(const BlitProgramGLES&) = delete;

    // Builds the program once; false when a stage fails to compile or the program fails to link.
    bool Create(GpuProgramDeviceGLES& device, int alphaMode, bool convertToSRGB);
    void Release(ApiGLES& api);

    void Blit(GpuProgramDeviceGLES& device, TextureID texture);
    // offsetAndScale: x and y offset, then x and y scale of the texture coordinates.
    void BlitScaled(GpuProgramDeviceGLES& device, TextureID texture, const float offsetAndScale[4]);
    // Copies a rectangle of the texture (in texels) into the destination viewport rectangle.
    void BlitRect(GpuProgramDeviceGLES& device, int textureWidth, int textureHeight, TextureID texture, int x, int y,
                  int width, int height, const GfxRectInt& destination);

    GLuint GetProgram() const { return m_Program; }

    // The two sources for a GL level (1 ES 2.0, 2..4 ES 3.x, 5..12 desktop).
    static core::string MakeVertexSource(int level);
    static core::string MakeFragmentSource(int level, int alphaMode, bool convertToSRGB);

private:
    GLuint m_Program = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLint m_TextureLocation = -1;
    GLint m_OffsetScaleLocation = -1;
    BlitStatesGLES m_States;
};
