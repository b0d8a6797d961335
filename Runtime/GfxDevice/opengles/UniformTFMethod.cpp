/*
 * Holds the bone floats on the CPU between filling and drawing: GetWriteBuffer sizes the array,
 * and Bind uploads it to the current program.
 */
#include "Runtime/GfxDevice/opengles/UniformTFMethod.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

float* UniformTFMethod::GetWriteBuffer(size_t floatCount)
{
    m_Floats.resize(floatCount);
    return m_Floats.data();
}

void UniformTFMethod::Bind(GLint location)
{
    if (location >= 0 && !m_Floats.empty())
        m_Api.gl.glUniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data());
}

bool UniformTFMethod::Fits(uint32_t boneCount)
{
    // With 1024 components: 1024 / 4 = 256, less 10 is 246, over 3 is 82, so 81 bones fit and 82
    // don't.
    const int32_t limit = (GetGraphicsCaps().gles.maxVertexUniformComponents / 4 - 10) / 3;
    return int64_t(boneCount) < int64_t(limit);
}

bool UniformTFMethod::CanHandle(uint32_t boneCount) const
{
    return Fits(boneCount);
}
