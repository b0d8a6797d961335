#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A mesh as the data tool writes it: the current stored version through Mesh's own transfer.
struct MeshDescription
{
    struct SubMeshRange
    {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        int32_t topology = 0;
    };
    struct Skin
    {
        float weight[4];
        int32_t bone[4];
    };

    std::string name = "Mesh";
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv0;
    // Four numbers per vertex.
    std::vector<float> tangents;
    // The other texture coordinate sets, uv1 to uv7: dimension numbers (2 to 4) per vertex, or none.
    struct TexCoords
    {
        uint32_t dimension = 2;
        std::vector<float> values;
    };
    TexCoords uvs[7];
    // Four bytes per vertex.
    std::vector<uint8_t> colors;
    std::vector<Skin> skin;
    std::vector<uint32_t> indices;
    // Empty: one triangle submesh over every index.
    std::vector<SubMeshRange> subMeshes;
    int32_t indexFormat = 0;
    // 0 plain; 1 to 3 packed.
    uint8_t compression = 0;
    bool readable = true;
    // Bounds given instead of those of the vertices.
    bool hasBounds = false;
    Vector3f boundsCenter = Vector3f(0, 0, 0);
    Vector3f boundsExtent = Vector3f(0, 0, 0);
    // When set, the vertex bytes go to the end of this file and the mesh names them there.
    std::string resourcePath;
};

// The stored body of the described mesh. The class registry must be set up (the tool's start-up).
// For a big-endian file the raw index and vertex bytes are already in that order; the rest of the body
// is swapped by its tree when the writer adds it.
bool MakeMeshBody(const MeshDescription& description, ObjectBody& body, std::string& error,
                  bool bigEndian = false);
// Adds it as a class-43 object of the file.
bool AddMeshObject(SerializedFileWriter& writer, int64_t localID, const MeshDescription& description,
                   std::string* error = nullptr);
