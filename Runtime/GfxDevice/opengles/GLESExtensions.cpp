/*
 * Reads the driver's extension names, turns the known ones into bits for fast lookup, and answers
 * small queries about the GL level and framebuffer. CollectGLExtensions fills a list,
 * ParseGLExtensions sets the bits from it, and HasGLExtension and HasWebGLExtension then read only
 * those bits. Until a parse has run, both answer false. HasGLExtensionByName bypasses the bits and
 * asks the driver each time.
 */
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// Expanded from the same list as the GLExtension enum, so a name's index here equals its enum
// value. Both must keep using one list in one order.
const char* const kGLExtensionNames[] = {
#define GLES_EXTENSION(name) #name,
#define GLES_WEB_EXTENSION(name)
#include "Runtime/GfxDevice/opengles/GLESExtensionList.inc"
#undef GLES_EXTENSION
#undef GLES_WEB_EXTENSION
};
const char* const kWebGLExtensionNames[] = {
#define GLES_EXTENSION(name)
#define GLES_WEB_EXTENSION(name) #name,
#include "Runtime/GfxDevice/opengles/GLESExtensionList.inc"
#undef GLES_EXTENSION
#undef GLES_WEB_EXTENSION
};

// Five words hold 160 flags, and the single web word holds 32. A list that outgrows its storage
// needs more words here: extension 37, for example, lives in word 1, bit 5.
uint32_t s_GLExtensionBits[5];
uint32_t s_WebGLExtensionBits;

bool SameName(const GLExtensionName& name, const char* known)
{
    // The driver's name may be a slice of a longer string without its own terminator, so lengths
    // are compared before the bytes.
    return std::strlen(known) == name.length && std::memcmp(known, name.text, name.length) == 0;
}

bool StartsWith(const GLExtensionName& name, const char* prefix)
{
    size_t length = std::strlen(prefix);
    return name.length >= length && std::memcmp(name.text, prefix, length) == 0;
}

// Splits at blanks; runs of blanks give no empty names.
void SplitAtBlanks(const char* text, GLExtensionNameList& names)
{
    const char* p = text;
    while (*p != '\0')
    {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p != '\0' && *p != ' ')
            ++p;
        // Trailing blanks leave p at start, so nothing is added. The entries point into text and
        // copy nothing.
        if (p > start)
            names.push_back({start, size_t(p - start)});
    }
}

// Indexed by level minus one: level 1 is version 2.0, level 2 is 3.0, and levels 3 and 4 both
// report 3.1.
const GLLevelInfo kLevelInfo[12] = {
    {2, 0, 0xe3},     {3, 0, 0xeeb},     {3, 1, 0x10ceeb},  {3, 1, 0x10ceeb},
    {3, 2, 0x1eff},   {3, 3, 0x1eff},    {4, 0, 0x1eff},    {4, 1, 0x133eff},
    {4, 2, 0x133eff}, {4, 3, 0x13feff},  {4, 4, 0x13feff},  {4, 5, 0x13feff},
};
} // namespace

void CollectGLExtensions(ApiGLES& api, GLExtensionNameList& names)
{
    names.clear();
    // The list was cleared first, so this switch yields an empty list, and parsing that clears
    // every bit.
    if (HasCommandLineArgument("no-extensions"))
        return;
    const GLESEntryPoints& gl = api.gl;
    // Level 1 reads one blank-separated string. Higher levels ask for the names one by one, by
    // index.
    if (api.GetLevel() == 1)
    {
        const char* text = gl.glGetString != nullptr ? reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS)) : nullptr;
        if (text != nullptr)
            SplitAtBlanks(text, names);
        return;
    }
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // A negative count would turn into a huge size_t, so it reserves nothing.
    names.reserve(count > 0 ? size_t(count) : 0);
    for (GLint i = 0; i < count; ++i)
    {
        const char* text = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (text != nullptr)
            names.push_back({text, std::strlen(text)});
    }
}

void ParseGLExtensions(const GLExtensionNameList& names)
{
    // Old bits are wiped first, so a new parse replaces the earlier result instead of adding to
    // it.
    std::memset(s_GLExtensionBits, 0, sizeof(s_GLExtensionBits));
    s_WebGLExtensionBits = 0;
    for (const GLExtensionName& name : names)
    {
        // The prefix picks the table, since web names come without it. Names found in neither
        // table are ignored, and a repeated name just sets its bit again.
        if (StartsWith(name, "GL_") || StartsWith(name, "GLX_"))
        {
            for (int i = 0; i < kGLExtensionCount; ++i)
            {
                if (SameName(name, kGLExtensionNames[i]))
                {
                    s_GLExtensionBits[i / 32] |= 1u << (i % 32);
                    break;
                }
            }
        }
        else
        {
            for (int i = 0; i < kWebGLExtensionCount; ++i)
            {
                if (SameName(name, kWebGLExtensionNames[i]))
                {
                    s_WebGLExtensionBits |= 1u << i;
                    break;
                }
            }
        }
    }
}

bool HasGLExtension(GLExtension extension)
{
    // The range test comes first because it guards both the array index and the shift.
    return extension >= 0 && extension < kGLExtensionCount &&
           (s_GLExtensionBits[extension / 32] & (1u << (extension % 32))) != 0;
}

bool HasWebGLExtension(WebGLExtension extension)
{
    return extension >= 0 && extension < kWebGLExtensionCount && (s_WebGLExtensionBits & (1u << extension)) != 0;
}

std::string JoinGLExtensions(const GLExtensionNameList& names)
{
    std::string joined;
    if (names.empty())
        return joined;
    joined.reserve(names.size() * 32);
    for (const GLExtensionName& name : names)
    {
        // Each name gets a blank in front, so two names give a string that starts with a blank. An
        // empty list gives an empty string.
        joined += ' ';
        joined.append(name.text, name.length);
    }
    return joined;
}

bool HasGLExtensionByName(ApiGLES& api, const char* name)
{
    if (HasCommandLineArgument("no-extensions"))
        return false;
    const GLESEntryPoints& gl = api.gl;
    if (api.GetLevel() == 1)
    {
        const char* text = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
        if (text == nullptr)
            return false;
        GLExtensionNameList names;
        SplitAtBlanks(text, names);
        // Whole names are compared, as a plain substring search would also match a longer name
        // that merely contains this one.
        for (const GLExtensionName& each : names)
            if (SameName(each, name))
                return true;
        return false;
    }
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* text = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (text != nullptr && std::strcmp(text, name) == 0)
            return true;
    }
    return false;
}

GLLevelInfo GetGLLevelInfo(int level)
{
    // A level outside 1 to 12 gets the entry of level 1, the lowest.
    if (level < 1 || level > 12)
        return kLevelInfo[0];
    return kLevelInfo[level - 1];
}

int QueryGLInteger(ApiGLES& api, uint32_t parameter)
{
    // Starting from 0 gives a defined result when GL rejects the parameter and writes nothing.
    GLint value = 0;
    api.gl.glGetIntegerv(parameter, &value);
    return value;
}

GLFramebufferBits QueryFramebufferBits(ApiGLES& api)
{
    GLFramebufferBits bits;
    bits.red = QueryGLInteger(api, GL_RED_BITS);
    bits.green = QueryGLInteger(api, GL_GREEN_BITS);
    bits.blue = QueryGLInteger(api, GL_BLUE_BITS);
    bits.alpha = QueryGLInteger(api, GL_ALPHA_BITS);
    bits.depth = QueryGLInteger(api, GL_DEPTH_BITS);
    bits.stencil = QueryGLInteger(api, GL_STENCIL_BITS);
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    // Multisample and coverage values are asked for only where the capability record allows it, so
    // that record must be filled beforehand. Otherwise they stay 0.
    if (caps.hasMultisample)
    {
        bits.samples = QueryGLInteger(api, GL_SAMPLES);
        bits.sampleBuffers = QueryGLInteger(api, GL_SAMPLE_BUFFERS);
    }
    if (caps.hasNVCoverageSample)
    {
        bits.coverageSamples = QueryGLInteger(api, GL_COVERAGE_SAMPLES_NV);
        bits.coverageBuffers = QueryGLInteger(api, GL_COVERAGE_BUFFERS_NV);
    }
    return bits;
}
