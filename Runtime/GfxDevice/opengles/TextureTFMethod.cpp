/*
 * Carries bone matrices in a float texture, one row per bone and three texels across. A pose goes
 * through GetWriteBuffer, Commit, Bind and EndDraw in that order, and three textures take turns so
 * that a new pose does not overwrite the one just drawn.
 */
#include "Runtime/GfxDevice/opengles/TextureTFMethod.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

namespace
{
const GraphicsFormat kBoneRowFormat = GraphicsFormat(52); // four 32-bit float components
}

TextureTFMethod::TextureTFMethod(ApiGLES& api) : TFMethod(api, kTexture)
{
    for (GLuint& texture : m_Textures)
        texture = m_Api.GenGLTexture();
}

TextureTFMethod::~TextureTFMethod()
{
    for (GLuint& texture : m_Textures)
        m_Api.DeleteGLTexture(texture);
}

float* TextureTFMethod::GetWriteBuffer(size_t floatCount)
{
    // Twelve floats make one bone: 24 floats give 2 rows.
    m_Bones = uint32_t(floatCount / 12);
    // Never shrinks; a larger request may move the buffer and invalidate earlier pointers.
    if (m_Floats.size() < floatCount)
        m_Floats.resize(floatCount);
    return m_Floats.data();
}

void TextureTFMethod::Commit()
{
    // Turning at the write rather than after each draw keeps a pose skinned twice in one flush on the
    // texture that holds it.
    if (m_Drawn)
        m_Current = (m_Current + 1) % 3;
    m_Drawn = false;
    // A reference, so the replacement name created below lands back in the array.
    GLuint& texture = m_Textures[m_Current];
    if (m_Rows[m_Current] < m_Bones)
    {
        m_Api.DeleteGLTexture(texture);
        texture = m_Api.CreateGLTexture(kBoneRowFormat, GL_TEXTURE_2D, 1, 1, 3, int(m_Bones), 1);
        m_Rows[m_Current] = m_Bones;
        // One texel per matrix row: sampled exactly, never filtered.
        const GLuint previous = m_Api.GetBoundTexture(0);
        m_Api.BindTextureToUnit(0, texture, GL_TEXTURE_2D);
        m_Api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_Api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_Api.BindTextureToUnit(0, previous, GL_TEXTURE_2D);
    }
    // Uploads only the rows in use; a taller texture keeps old data below them.
    m_Api.UploadGLTextureRegion(texture, GL_TEXTURE_2D, kBoneRowFormat, 0, 0, 0, 0, 3, int(m_Bones), 1,
                                GLsizei(m_Bones * 12 * sizeof(float)), m_Floats.data());
}

void TextureTFMethod::Bind(GLint)
{
    m_Api.BindTextureToUnit(0, m_Textures[m_Current], GL_TEXTURE_2D);
}

void TextureTFMethod::EndDraw()
{
    m_Api.BindTextureToUnit(0, 0, GL_TEXTURE_2D);
    m_Drawn = true;
}

bool TextureTFMethod::CanHandle(uint32_t boneCount) const
{
    // Height is the limit, since each bone takes a row.
    return int64_t(GetGraphicsCaps().gles.maxTextureSize) >= int64_t(boneCount);
}
