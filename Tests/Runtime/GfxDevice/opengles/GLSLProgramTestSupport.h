#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"

// A device for the program tests: it keeps the constant buffers and records the textures it is handed.
class TestProgramDevice : public GpuProgramDeviceGLES
{
public:
    explicit TestProgramDevice(ApiGLES& api) : GpuProgramDeviceGLES(api) {}

    UniformBufferCacheGLES* GetUniformBuffers() override { return &uniformBuffers; }
    void SetTextures(int32_t count, const GfxTextureBinding* bindings) override
    {
        textures.assign(bindings, bindings + count);
    }

    UniformBufferCacheGLES uniformBuffers;
    std::vector<GfxTextureBinding> textures;
};

// A combined GLSL text from the fixtures folder.
inline std::string LoadShaderFixture(const char* name)
{
    std::ifstream file(std::string(VURUZ_FIXTURES_DIR) + "/Shaders/GLSL/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
