#include "Runtime/GfxDevice/opengles/GLSLPatchingGLES.h"
#include <cctype>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const size_t npos = core::string::npos;

bool StartsWith(core::string_ref text, size_t pos, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return pos + length <= text.size() && std::memcmp(text.data() + pos, prefix, length) == 0;
}

size_t Find(const core::string& text, const char* needle, size_t from = 0)
{
    return text.find(needle, from, std::strlen(needle));
}

// Just past the "*/" that closes a comment opened at pos, or the end of the text.
size_t SkipBlockComment(core::string_ref text, size_t pos)
{
    for (size_t i = pos + 2; i + 1 < text.size(); ++i)
        if (text[i] == '*' && text[i + 1] == '/')
            return i + 2;
    return text.size();
}

core::string InsertAfterPreamble(core::string_ref text, const char* line)
{
    core::string head(kMemTempAlloc), tail(kMemTempAlloc);
    SplitShaderPreamble(text, head, tail);
    head.append(line);
    head.append(tail);
    return head;
}

void Overwrite(core::string& text, size_t pos, const char* with)
{
    std::memcpy(text.data() + pos, with, std::strlen(with));
}
} // namespace

void SplitShaderPreamble(core::string_ref text, core::string& head, core::string& tail)
{
    const size_t size = text.size();
    size_t pos = 0;
    while (pos < size)
    {
        if (std::isspace(static_cast<unsigned char>(text[pos])))
        {
            ++pos;
            continue;
        }
        if (text[pos] == '#')
        {
            ++pos;
            while (pos < size && text[pos] != '\n' && text[pos] != '\r')
            {
                if (StartsWith(text, pos, "/*"))
                    break;
                ++pos;
            }
            if (StartsWith(text, pos, "/*"))
                pos = SkipBlockComment(text, pos);
            continue;
        }
        if (StartsWith(text, pos, "//"))
        {
            while (pos < size && text[pos] != '\n' && text[pos] != '\r')
                ++pos;
            continue;
        }
        if (StartsWith(text, pos, "/*"))
        {
            pos = SkipBlockComment(text, pos);
            continue;
        }
        break;
    }
    head.assign(text.data(), pos);
    tail.assign(text.data() + pos, size - pos);
}

core::string InsertAdrenoES3Define(core::string_ref text)
{
    return InsertAfterPreamble(text, "#define VURUZ_ADRENO_ES3 1\n");
}

core::string InsertStripTransposeDefine(core::string_ref text)
{
    return InsertAfterPreamble(text, "#define VURUZ_GLSL_STRIP_TRANSPOSE\n");
}

core::string PatchVertexText(core::string_ref text)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    core::string result = caps.adrenoES3Workaround ? InsertAdrenoES3Define(text) : core::string(text, kMemTempAlloc);
    if (caps.stripTransposeWorkaround)
        result = InsertStripTransposeDefine(result);
    if (!caps.hasVertexTextures && caps.isNVIDIA)
    {
        // The driver refuses the external-image extension in vertex stages that cannot sample anyway; the
        // line break stays so that reported line numbers still match.
        const size_t external = Find(result, "GL_OES_EGL_image_external");
        if (external != npos)
        {
            size_t extension = npos;
            for (size_t at = Find(result, "#extension"); at != npos && at <= external;
                 at = Find(result, "#extension", at + 1))
                extension = at;
            if (extension != npos)
            {
                const size_t lineEnd = result.find("\n", extension, 1);
                result.erase(extension, lineEnd == npos ? npos : lineEnd - extension);
            }
        }
    }
    return result;
}

core::string PatchFragmentText(core::string_ref text, bool cubeLodPass, bool precisionRetry)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    core::string result = caps.adrenoES3Workaround ? InsertAdrenoES3Define(text) : core::string(text, kMemTempAlloc);
    if (precisionRetry)
    {
        // Same length, so every later character keeps its position.
        const size_t at = Find(result, "#ifdef GL_FRAGMENT_PRECISION_HIGH");
        if (at != npos)
            Overwrite(result, at, "#if 1                            ");
    }
    if (cubeLodPass && caps.buggyTextureCubeLod &&
        (Find(result, "textureCubeLodEXT") != npos || Find(result, "textureCubeGradEXT") != npos))
    {
        PrintfConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        PrintfConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        PrintfConsole("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
                      "workaround.\n");
        for (size_t at = Find(result, "textureCube"); at != npos; at = Find(result, "textureCube", at + 11))
        {
            if (StartsWith(result, at + 11, "LodEXT"))
                Overwrite(result, at + 14, "   ");
            else if (StartsWith(result, at + 11, "GradEXT"))
                Overwrite(result, at + 15, "ARB");
        }
    }
    if (caps.hasDynamicIndexingES2)
    {
        const size_t at = Find(result, "#define VURUZ_DYNAMIC_INDEX_ES2 0");
        if (at != npos)
            result[at + 32] = '1';
    }
    if (caps.stripTransposeWorkaround)
        result = InsertStripTransposeDefine(result);
    return result;
}

GLuint CompileFragmentShader(ApiGLES& api, core::string_ref text, bool cubeLodPass, bool precisionRetry)
{
    const core::string patched = PatchFragmentText(text, cubeLodPass, precisionRetry);
    return CompileGLShader(api, kGLSLStageFragment, patched.c_str());
}

void DeleteStageShaders(ApiGLES& api, GLuint shaders[6])
{
    for (int i = 0; i < 6; ++i)
        DeleteGLShader(api, shaders[i]);
}
