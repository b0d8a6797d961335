#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

class GfxDeviceGLES;

// "Test/UnlitColorTransparent": the fixture program's "_Color" blended over what is there, depth-tested
// without writes, in the transparent queue.
extern const char kTransparentColorShaderJson[];
// A program text of Tests/Fixtures/Shaders/GLSL; false when it cannot be read.
bool LoadGLSLFixture(const std::string& file, std::vector<uint8_t>& bytes);

// The OpenGL ES 3 device of the scene tests on a surfaceless context: an offscreen back buffer of the
// size is the screen, and the camera and player rendering and pass application are installed around
// it. Stop undoes Start in reverse.
class GLESSceneDevice
{
public:
    // make (null for the plain device) runs once the OpenGL ES back end is registered.
    void Start(int32_t width, int32_t height, const std::function<GfxDeviceGLES*()>& make = nullptr);
    void Stop();

    GfxDeviceGLES* Get() const { return m_Device; }
    // The back buffer as RGBA bytes, rows bottom first.
    std::vector<uint8_t> ReadBack() const;

private:
    GfxDeviceGLES* m_Device = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    GfxDeviceStartupHooks m_SavedStartup;
    CameraServices m_SavedServices;
};
