#pragma once
// One input read as the stored body of a mesh, shared by the fuzzer and the regular tests that keep
// inputs it found. The first byte picks the bytes: the rest of the input as it is, or a data-tool
// mesh (plain or packed by the low bit of the second byte) with the (offset, value) byte pairs after
// it written over it.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

// The bodies the pairs are written over; made once the type system is up.
inline const std::vector<uint8_t>& MeshStreamFuzzBase(bool packed)
{
    struct Bases
    {
        std::vector<uint8_t> plain, packed;
    };
    static const Bases bases = []
    {
        const auto body = [](uint8_t compression)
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
            ObjectBody made;
            std::string error;
            MakeMeshBody(d, made, error);
            return made.bytes;
        };
        return Bases{body(0), body(2)};
    }();
    return packed ? bases.packed : bases.plain;
}

// The stored body an input stands for; empty for an input too short to pick one.
inline std::vector<uint8_t> MeshStreamFuzzBody(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (size < 2)
        return bytes;
    if (data[0] % 2 == 0)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = MeshStreamFuzzBase((data[1] & 1) != 0);
        PatchBytes(bytes, data, size, 2);
    }
    return bytes;
}

// Reads the body into the mesh and wakes it as loading does. A stored resource path would start a
// file read; the stream alone is what is tested here.
inline void LoadMeshStreamFuzzBody(Mesh& mesh, StoredBytes& body)
{
    body.ReadBinary(mesh);
    mesh.SetStreamData(StreamingInfo());
    mesh.AwakeFromLoad(kAwakeFromLoadDidLoad);
}
