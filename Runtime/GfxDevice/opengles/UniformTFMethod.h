/*
 * Keeps bone data in a plain float vector owned by the object, so Commit and EndDraw have nothing
 * to do and only Bind touches GL.
 */
#pragma once
#include <vector>
#include "Runtime/GfxDevice/opengles/TFMethod.h"

// Bones as an array of vec4 uniforms.
class UniformTFMethod : public TFMethod
{
public:
    explicit UniformTFMethod(ApiGLES& api) : TFMethod(api, kUniforms) {}

    float* GetWriteBuffer(size_t floatCount) override;
    void Commit() override {}
    void Bind(GLint location) override;
    void EndDraw() override {}
    bool CanHandle(uint32_t boneCount) const override;
    static bool Fits(uint32_t boneCount);

private:
    std::vector<float> m_Floats;
};
