/*
 * Turns a MeshDescription into the stored body of a mesh. MakeMeshBody fills a temporary Mesh, may
 * move its vertex bytes to a separate resource file, turns raw bytes for a big-endian file and
 * then serializes. That order matters, since each step works on the state the previous one left. A
 * failure in filling or moving skips the later steps, sets the error text and still deletes the
 * temporary mesh.
 */
#include "Tools/DataTool/Meshes/MeshWriter.h"
#include <fstream>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
constexpr int32_t kMeshClassID = 43;

// Checks the channel sizes before touching the mesh, then sets up vertices, submeshes and bounds
// in that order. A false return can leave the mesh partly filled, and the caller then discards it.
bool Fill(Mesh& mesh, const MeshDescription& d, std::string& error)
{
    const uint32_t count = static_cast<uint32_t>(d.positions.size());
    // An empty channel is accepted as absent; any other must have one entry per vertex.
    const auto sized = [&](size_t n, const char* what) {
        if (n == 0 || n == count)
            return true;
        error = std::string("the ") + what + " do not match the vertex count";
        return false;
    };
    // Colours and tangents are flat arrays with four numbers per vertex, so 12 colour bytes count
    // as 3 vertices.
    if (!sized(d.normals.size(), "normals") || !sized(d.uv0.size(), "texture coordinates") ||
        !sized(d.colors.size() / 4, "colours") || !sized(d.skin.size(), "bone weights") ||
        !sized(d.tangents.size() / 4, "tangents"))
        return false;
    // The dimension is checked first, so the division never sees zero.
    for (const MeshDescription::TexCoords& uv : d.uvs)
        if (!uv.values.empty() && (uv.dimension < 2 || uv.dimension > 4 || !sized(uv.values.size() / uv.dimension, "texture coordinates")))
            return false;
    mesh.SetName(d.name.c_str());
    mesh.SetIndexFormat(d.indexFormat);
    // One bit per channel, with bit 0 for positions. Tangents, the further coordinate sets and
    // bone weights are left out here and go in through their own setters after the resize.
    uint32_t mask = count != 0 ? 1u : 0u;
    if (!d.normals.empty())
        mask |= 1u << kShaderChannelNormal;
    if (!d.uv0.empty())
        mask |= 1u << kShaderChannelTexCoord0;
    if (!d.colors.empty())
        mask |= 1u << kShaderChannelColor;
    // The layout must exist before WriteChannel can copy into it, and the mask must name every
    // channel written below.
    mesh.ResizeVertices(count, mask);
    mesh.WriteChannel(kShaderChannelVertex, d.positions.data(), sizeof(Vector3f));
    if (!d.normals.empty())
        mesh.WriteChannel(kShaderChannelNormal, d.normals.data(), sizeof(Vector3f));
    if (!d.uv0.empty())
        mesh.WriteChannel(kShaderChannelTexCoord0, d.uv0.data(), sizeof(Vector2f));
    if (!d.colors.empty())
        mesh.WriteChannel(kShaderChannelColor, d.colors.data(), 4);
    if (!d.tangents.empty())
        mesh.SetTangents(d.tangents.data(), count);
    // uvs[0] holds uv1, hence set + 1.
    for (uint32_t set = 0; set < 7; ++set)
        if (!d.uvs[set].values.empty())
            mesh.SetUVs(set + 1, d.uvs[set].values.data(), d.uvs[set].dimension, count);
    if (!d.skin.empty())
    {
        std::vector<BoneWeights4> skin(d.skin.size());
        for (size_t i = 0; i < skin.size(); ++i)
            for (int k = 0; k < 4; ++k)
            {
                skin[i].weight[k] = d.skin[i].weight[k];
                skin[i].boneIndex[k] = d.skin[i].bone[k];
            }
        mesh.SetBoneWeights(skin.data(), count);
    }
    // Works on a copy so that the default range can be added without changing the caller's
    // description.
    std::vector<MeshDescription::SubMeshRange> ranges = d.subMeshes;
    if (ranges.empty())
        ranges.push_back(MeshDescription::SubMeshRange{0, static_cast<uint32_t>(d.indices.size()), 0});
    mesh.ResizeSubMeshes(static_cast<uint32_t>(ranges.size()), false);
    for (size_t s = 0; s < ranges.size(); ++s)
    {
        const MeshDescription::SubMeshRange& r = ranges[s];
        // Adding in size_t keeps a large range from slipping through where that type has 64 bits:
        // in 32 bits, 4294967295 + 2 would wrap to 1 and pass.
        if (size_t(r.firstIndex) + r.indexCount > d.indices.size())
        {
            error = "a submesh reaches past the indices";
            return false;
        }
        if (!mesh.SetTriangles(static_cast<uint32_t>(s), r.topology, d.indices.data() + r.firstIndex, r.indexCount,
                               true, 0))
        {
            error = "the indices are refused";
            return false;
        }
    }
    // Given bounds are set after the computed ones so that they win.
    mesh.RecalculateBounds();
    if (d.hasBounds)
        mesh.SetBounds(AABB(d.boundsCenter, d.boundsExtent));
    mesh.SetIsReadable(d.readable);
    mesh.SetMeshCompression(d.compression);
    return true;
}

// Appends the vertex bytes to the resource file and leaves the mesh with the layout alone.
bool MoveVerticesToResource(Mesh& mesh, const std::string& path, std::string& error)
{
    // Append mode keeps what is already there, so several meshes can share one resource file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    // An append stream may report position 0 until something is written, so the end is sought
    // first. With 1000 bytes present and 256 to add, the mesh records offset 1000 and size 256.
    out.seekp(0, std::ios::end);
    StreamingInfo info;
    info.offset = static_cast<uint32_t>(out.tellp());
    info.size = static_cast<uint32_t>(mesh.GetVertexData().GetDataSize());
    info.path = path.c_str();
    out.write(reinterpret_cast<const char*>(mesh.GetVertexData().GetData()), info.size);
    if (!out)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    // The bytes are dropped only after the write has been checked, and after their size and data
    // have been read.
    mesh.SetStreamData(info);
    mesh.DropVertexBytes();
    return true;
}
} // namespace

bool MakeMeshBody(const MeshDescription& description, ObjectBody& body, std::string& error, bool bigEndian)
{
    Object* object = ProduceForWriting(&TypeRecords::Mesh, kMemGeometry, "Mesh", error);
    if (object == nullptr)
        return false;
    Mesh& mesh = *static_cast<Mesh*>(object);
    mesh.ResetFields();
    bool made = Fill(mesh, description, error);
    // Runs before the byte swap, so the resource file receives the vertex bytes unswapped.
    if (made && !description.resourcePath.empty())
        made = MoveVerticesToResource(mesh, description.resourcePath, error);
    if (made && bigEndian && description.compression == 0)
    {
        // The file's byte swap walks fields by their type; the raw index and vertex bytes are typeless
        // to it, so they are turned here. Packed meshes store neither; streamed vertices stay in the
        // device's order, as the loader uploads them unread.
        mesh.SwapIndexBytes();
        mesh.SwapVertexBytes();
    }
    // The caller's body is assigned only on success.
    if (made)
        body = MakeObjectBody(mesh);
    DeleteObject(&mesh);
    return made;
}

bool AddMeshObject(SerializedFileWriter& writer, int64_t localID, const MeshDescription& description,
                   std::string* error)
{
    const bool bigEndian = writer.bigEndian;
    // The lambda carries the writer's byte order into MakeMeshBody, whose fourth parameter the
    // callback has no place for.
    return AddMadeObject(
        writer, localID, kMeshClassID, description,
        [bigEndian](const MeshDescription& mesh, ObjectBody& body, std::string& message)
        { return MakeMeshBody(mesh, body, message, bigEndian); },
        error, description.resourcePath);
}
