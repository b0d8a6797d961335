#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;

// How a skinning pose reaches the transform-feedback shader: plain uniforms, a uniform buffer or a float
// texture. Every method takes 12 floats per bone: the first three rows of the bone's matrix.
class TFMethod
{
public:
    enum Kind
    {
        kUniforms = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };

    TFMethod(ApiGLES& api, Kind kind) : m_Api(api), m_Kind(kind) {}
    virtual ~TFMethod() {}
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    virtual float* GetWriteBuffer(size_t floatCount) = 0;
    virtual void Commit() = 0;
    // Location of the bones uniform, or the index of the bone block.
    virtual void Bind(GLint location) = 0;
    virtual void EndDraw() = 0;
    virtual bool CanHandle(uint32_t boneCount) const = 0;

    Kind GetKind() const { return m_Kind; }

protected:
    ApiGLES& m_Api;

private:
    Kind m_Kind;
};

// The method for a rounded bone count: uniforms while they fit, else a uniform buffer, else a texture.
TFMethod* CreateTFMethod(ApiGLES& api, uint32_t boneCount);
