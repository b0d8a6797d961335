#pragma once
#include <vector>
#include "Runtime/GfxDevice/opengles/TFMethod.h"

// Bones as rows of a 3-texel-wide float texture; three textures in turn so the one the GPU may still
// read is not overwritten.
class TextureTFMethod : public TFMethod
{
public:
    explicit TextureTFMethod(ApiGLES& api);
    ~TextureTFMethod() override;

    float* GetWriteBuffer(size_t floatCount) override;
    void Commit() override;
    void Bind(GLint location) override;
    void EndDraw() override;
    bool CanHandle(uint32_t boneCount) const override;

private:
    std::vector<float> m_Floats;
    GLuint m_Textures[3] = {0, 0, 0};
    uint32_t m_Rows[3] = {0, 0, 0};
    int m_Current = 0;
    uint32_t m_Bones = 0;
    // The current texture was drawn with since its last write; the next write moves to the next one.
    bool m_Drawn = false;
};
