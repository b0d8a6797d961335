#pragma once
#include "Runtime/GfxDevice/opengles/TFMethod.h"

// Bones in a uniform block at binding point 0; every update writes fresh storage.
class UniformBufferTFMethod : public TFMethod
{
public:
    explicit UniformBufferTFMethod(ApiGLES& api) : TFMethod(api, kUniformBuffer) {}
    ~UniformBufferTFMethod() override;

    float* GetWriteBuffer(size_t floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void EndDraw() override {}
    bool CanHandle(uint32_t boneCount) const override;
    static bool Fits(uint32_t boneCount);

private:
    GLuint m_Buffer = 0;
    bool m_Mapped = false;
};
