#pragma once
#include <string>

// The realtime GI shaders the data tool stores, as descriptions and GLSL ES programs of our own.

// A lit surface's Meta pass: each triangle drawn at its lightmap UVs (the second texture
// coordinates) placed by "vuruz_LightmapST", writing the albedo "_Color" or the emission
// "_EmissionColor" as "vuruz_MetaFragmentControl" asks. The description's one pass reads the program
// file "meta.glsl".
extern const char kGIMetaShaderJson[];
extern const char kGIMetaGLSL[];

// The description with its shader name replaced, for shaders that share the program.
std::string GIMetaShaderJson(const std::string& name);

// The debug views' three shaders, each one pass reading the program file its entry names:
// "Hidden/GIDebug/TextureUV" shows a GI texture ("_MainTex", decoded by "_Decode_HDR", made linear
// by "_ConvertToLinearSpace", scaled by 2^"_Exposure"; "_StaticUV1" picks the lightmap UVs),
// "Hidden/GIDebug/UV1sAsPositions" draws a mesh at its lightmap UVs in "_Color", and "Unlit/Color"
// draws "_Color".
struct GIDebugShaderSource
{
    const char* name;
    const char* json;
    const char* file;
    const char* glsl;
};
extern const GIDebugShaderSource kGIDebugShaderSources[3];
