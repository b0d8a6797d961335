/*
 * Declares the extension list, its lookups and the level and framebuffer queries. One shared list
 * file is expanded into two enums, each taking only its own kind of entry.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ApiGLES;

// Values run from 0 without gaps and serve as bit positions, so the count must stay last.
enum GLExtension : int32_t
{
#define GLES_EXTENSION(name) k##name,
#define GLES_WEB_EXTENSION(name)
#include "Runtime/GfxDevice/opengles/GLESExtensionList.inc"
#undef GLES_EXTENSION
#undef GLES_WEB_EXTENSION
    kGLExtensionCount
};

enum WebGLExtension : int32_t
{
// The macro of the other kind expands to nothing here, which keeps these values numbered from 0 on
// their own.
#define GLES_EXTENSION(name)
#define GLES_WEB_EXTENSION(name) k##name,
#include "Runtime/GfxDevice/opengles/GLESExtensionList.inc"
#undef GLES_EXTENSION
#undef GLES_WEB_EXTENSION
    kWebGLExtensionCount
};

// A name as the driver reported it; points into the driver's strings, which outlive the list.
struct GLExtensionName
{
    const char* text;
    // Always use this length: a name split from a longer string ends at a blank, not at a
    // terminator.
    size_t length;
};
typedef std::vector<GLExtensionName> GLExtensionNameList;

void CollectGLExtensions(ApiGLES& api, GLExtensionNameList& names);
void ParseGLExtensions(const GLExtensionNameList& names);
bool HasGLExtension(GLExtension extension);
bool HasWebGLExtension(WebGLExtension extension);
std::string JoinGLExtensions(const GLExtensionNameList& names);
bool HasGLExtensionByName(ApiGLES& api, const char* name);

struct GLLevelInfo
{
    int major;
    int minor;
    uint32_t baseFeatureFlags;
};
GLLevelInfo GetGLLevelInfo(int level);

struct GLFramebufferBits
{
    int32_t red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
    // Zero also means that the value was not queried.
    int32_t samples = 0, sampleBuffers = 0, coverageSamples = 0, coverageBuffers = 0;
};
GLFramebufferBits QueryFramebufferBits(ApiGLES& api);
int QueryGLInteger(ApiGLES& api, uint32_t parameter);
