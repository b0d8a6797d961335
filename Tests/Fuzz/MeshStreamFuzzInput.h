#pragma once
// The base bodies of MeshStreamFuzzer, shared by the fuzzer and its seed writer: a small skinned
// data-tool mesh with two submeshes, plain (0) or packed (2). Made once the class registry is set up.
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/Meshes/MeshWriter.h"

inline std::vector<uint8_t> MeshStreamFuzzBody(uint8_t compression)
{
    MeshDescription d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    d.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    d.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d.skin = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
              {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
              {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}},
              {{1, 0, 0, 0}, {2, 0, 0, 0}}};
    d.indices = {0, 1, 2, 0, 2, 3, 0, 1, 2, 3};
    d.subMeshes = {{0, 6, 0}, {6, 4, 2}};
    d.compression = compression;
    ObjectBody body;
    std::string error;
    MakeMeshBody(d, body, error);
    return body.bytes;
}
