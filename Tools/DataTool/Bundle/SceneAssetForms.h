#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Tools/DataTool/Audio/AudioMixerWriter.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

// The assets a scene's shared-assets file holds that other assets and components name: written from
// these descriptions through each class's own transfer, after the scene's shaders.

// {"name": "Glow", "shader": "Vuruz/Particles Unlit", "keywords": ["SOFT"], "renderQueue": 3000,
//  "floats": {"_Cutoff": 0.5}, "colors": {"_TintColor": [1, 0.5, 0, 1]}, "vectors": {"_Wind": [1, 0, 0, 0]},
//  "textures": {"_MainTex": {"texture": "Spark", "scale": [1, 1], "offset": [0, 0]}}}
// The shader is one of the scene's by name or the bundle's particle shader, "Vuruz/Particles Unlit";
// a texture is one of the scene's by name, or "" for an empty slot. Vectors are stored beside the
// colours, as the material keeps them.
struct BundleMaterial
{
    struct Texture
    {
        std::string property;
        std::string texture;
        float scale[2] = {1.0f, 1.0f};
        float offset[2] = {0.0f, 0.0f};
    };
    std::string name;
    std::string shader;
    std::vector<std::string> keywords;
    int32_t renderQueue = -1;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::array<float, 4>>> colors;
    std::vector<Texture> textures;
    std::string path;
};

// {"name": "Quad", "vertices": {"position": [[0, 0, 0], ...], "normal": [[0, 0, -1], ...],
//  "tangent": [[1, 0, 0, 1], ...], "color": [[255, 255, 255, 255], ...], "uv0": [[0, 0], ...] (to "uv7",
//  two to four numbers each), "boneWeights": [[1, 0, 0, 0], ...], "boneIndices": [[0, 0, 0, 0], ...]},
//  "indices": [0, 1, 2], "subMeshes": [{"firstIndex": 0, "indexCount": 3, "topology": 0}],
//  "indexFormat": 0, "bounds": {"center": [0, 0, 0], "extent": [1, 1, 0]}}
// Index format 0 is 16-bit, 1 32-bit; topology 0 triangles, 2 lines, 3 line strip, 5 points. Without
// bounds they are those of the vertices.
struct BundleMesh
{
    MeshDescription description;
    std::string path;
};

// {"name": "Fill", "variants": [{"renderer": 11, "level": 0, "kernels": [{"name": "CSMain",
//  "code": "Shaders/fill.comp", "threadGroupSize": [8, 8, 1], "textures": [{"name": "Result", "bindPoint": 0}],
//  "inBuffers": [], "outBuffers": [], "constantBuffers": [{"name": "Params", "bindPoint": 0}]}],
//  "constantBuffers": [{"name": "Params", "byteSize": 16, "params": [{"name": "Size", "type": 0,
//  "offset": 0, "rows": 1, "columns": 4, "arraySize": 0}]}]}]}
// A kernel's program blob is the code file, named relative to the description's folder, as it is.
struct BundleComputeShader
{
    struct Binding
    {
        std::string name;
        int32_t bindPoint = -1;
        int32_t samplerBindPoint = -1;
        int32_t dimension = -1;
    };
    struct Kernel
    {
        std::string name;
        std::string code;
        uint32_t threadGroupSize[3] = {1, 1, 1};
        std::vector<Binding> textures, inBuffers, outBuffers, constantBuffers;
    };
    struct Param
    {
        std::string name;
        int32_t type = 0, offset = 0, arraySize = 0, rows = 1, columns = 1;
    };
    struct ConstantBuffer
    {
        std::string name;
        int32_t byteSize = 0;
        std::vector<Param> params;
    };
    struct Variant
    {
        int32_t renderer = 11;
        int32_t level = 0;
        std::vector<Kernel> kernels;
        std::vector<ConstantBuffer> constantBuffers;
    };
    std::string name;
    std::vector<Variant> variants;
    std::string path;
};

// {"name": "Pieces", "tag": "Pieces", "sprites": ["Box", "Ball"], "variant": false}: the scene's sprites
// packed by name; each keeps its texture and rectangle, and carries the atlas's tag.
struct BundleSpriteAtlas
{
    std::string name;
    std::string tag;
    bool variant = false;
    std::vector<std::string> sprites;
    std::string path;
};

// {"name": "Music", "groups": [...], "snapshots": [...], ...}: the mixer reader's JSON with a name; the
// mixer and one object per group.
struct BundleAudioMixer
{
    std::string name;
    MixerDescription description;
    std::string path;
};
