/*
 * Reads and writes a mesh's vertex channels and submesh indices as plain arrays. The setters for
 * normals, tangents, colors and UVs go through SetChannelData, which checks the count against the
 * current vertex count, so vertices have to be set first; on success the change is flagged for the
 * mesh. The getters convert whatever format is stored into floats or byte colors. GetIndices feeds
 * GetTriangles, which feeds GetAllTriangles, and RecalculateNormals builds on that list.
 */
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/StridedCopy.h"
#include "Runtime/Graphics/Mesh/TriangleStripConversion.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Indexed directly by channel number, so the order must follow the channel constants.
const char* const kChannelNames[kShaderChannelCount] = {"vertices", "normals", "tangents", "colors", "uv",
                                                         "uv2",      "uv3",     "uv4",      "uv5",    "uv6",
                                                         "uv7",      "uv8",     "blend weights", "blend indices"};
} // namespace

// One pattern for the per-channel setters: a matching count replaces the channel in the forced format,
// no data removes it.
namespace
{
// Returns true for a removal as well as for a write, since both change the mesh and the caller
// must then mark it dirty. False means the count was wrong and the channel is as it was.
bool SetChannelData(Mesh& mesh, int channel, VertexFormatAndDimension format, const void* data, uint32_t count,
                    uint32_t elementSize, const char* name)
{
    // Queued draws may hold references to the current geometry, so the mesh needs its own copy
    // before a channel is changed.
    mesh.UnshareMeshData();
    if (data != nullptr && count != 0)
    {
        if (count != mesh.GetVertexCount())
        {
            ErrorStringObject(Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                     "Mesh.vertices array.",
                                     name)
                                  .c_str(),
                              mesh.GetInstanceID());
            return false;
        }
        mesh.AddChannel(channel, format);
        mesh.WriteChannel(channel, data, elementSize);
    }
    else
        mesh.RemoveChannels(1u << channel);
    return true;
}
} // namespace

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    // The 12 is the byte size of one source element, three floats. Flagging and notifying happen
    // only on success, so a rejected array causes no upload or user update.
    if (SetChannelData(*this, kShaderChannelNormal, {kVertexFormatFloat, 3}, normals, count, 12, "normals"))
    {
        m_DirtyFlags |= kVertexDataDirty;
        SendToUsers(EngineMessages::OnDidModifyMesh);
    }
}

void Mesh::SetTangents(const void* tangents, uint32_t count)
{
    if (SetChannelData(*this, kShaderChannelTangent, {kVertexFormatFloat, 4}, tangents, count, 16, "tangents"))
    {
        m_DirtyFlags |= kVertexDataDirty;
        SendToUsers(EngineMessages::OnDidModifyMesh);
    }
}

void Mesh::SetColors32(const void* colors, uint32_t count)
{
    // Byte and float colors share one channel, so the last setter called decides the stored
    // format: 4 bytes per vertex here, 16 in SetColorsFloat.
    if (SetChannelData(*this, kShaderChannelColor, {kVertexFormatColor, 4}, colors, count, 4, "colors"))
    {
        m_DirtyFlags |= kVertexDataDirty;
        SendToUsers(EngineMessages::OnDidModifyMesh);
    }
}

void Mesh::SetColorsFloat(const void* colors, uint32_t count)
{
    if (SetChannelData(*this, kShaderChannelColor, {kVertexFormatFloat, 4}, colors, count, 16, "colors"))
    {
        m_DirtyFlags |= kVertexDataDirty;
        SendToUsers(EngineMessages::OnDidModifyMesh);
    }
}

void Mesh::SetUVs(uint32_t uvIndex, const void* data, uint32_t dimension, uint32_t count)
{
    // Checked before the casts below: the index selects a channel and a name, and the dimension
    // becomes the element size, for example 2 floats give 8 bytes.
    if (uvIndex > 7 || dimension < 1 || dimension > 4)
        return;
    const int channel = kShaderChannelTexCoord0 + int(uvIndex);
    if (SetChannelData(*this, channel, {kVertexFormatFloat, uint8_t(dimension)}, data, count, dimension * 4,
                       kChannelNames[channel]))
        SetChannelsDirty(1u << channel, false);
}

// The dimension matters only for UV channels and elementType only for colors. For the other
// channels the data must already have the setter's fixed element size, such as 16 bytes for a
// tangent.
void Mesh::SetArrayForChannel(int channel, int elementType, uint32_t dimension, const void* data, uint32_t count)
{
    switch (channel)
    {
    case kShaderChannelVertex: SetVertices(static_cast<const Vector3f*>(data), count); break;
    case kShaderChannelNormal: SetNormals(static_cast<const Vector3f*>(data), count); break;
    case kShaderChannelTangent: SetTangents(data, count); break;
    case kShaderChannelColor:
        if (elementType == kScriptElementTypeColor32)
            SetColors32(data, count);
        else
            SetColorsFloat(data, count);
        break;
    default:
        if (channel >= kShaderChannelTexCoord0 && channel <= kShaderChannelTexCoord7)
        {
            // A one-component array is ignored here without a message, although SetUVs itself
            // takes dimension 1.
            if (dimension >= 2 && dimension <= 4)
                SetUVs(uint32_t(channel - kShaderChannelTexCoord0), data, dimension, count);
        }
        else
            ErrorString("Mesh component setting not implemented");
        break;
    }
}

bool Mesh::GetChannelAsFloats(int channel, uint32_t dimension, dynamic_array<float>& out) const
{
    out.clear();
    if (channel < 0 || channel >= kShaderChannelCount || dimension < 1 || dimension > 4)
        return false;
    // The zero fill matters because ConvertChannelToFloats writes nothing for an absent channel
    // and still returns true. 100 vertices at dimension 3 give 300 floats.
    out.resize_with_value(size_t(GetVertexData().GetVertexCount()) * dimension, 0.0f);
    return ConvertChannelToFloats(channel, dimension, out.data());
}

// The caller provides room for vertex count times dimension floats and fills it with defaults
// beforehand. False is returned only for a bad channel or dimension, not for missing data.
bool Mesh::ConvertChannelToFloats(int channel, uint32_t dimension, float* out) const
{
    if (channel < 0 || channel >= kShaderChannelCount || dimension < 1 || dimension > 4)
        return false;
    const VertexData& vd = GetVertexData();
    const uint32_t count = vd.GetVertexCount();
    if (vd.GetData() == nullptr || !vd.HasChannel(channel) || count == 0)
        return true;
    const ChannelInfo& src = vd.GetChannel(channel);
    // Only the low four bits of the stored dimension hold the component count here, so they are
    // masked before comparing. Matching floats need no conversion, just a copy that drops the
    // vertex stride.
    if (src.format == kVertexFormatFloat && (src.dimension & 15) == dimension)
    {
        const StrideIterator it = vd.MakeStrideIterator(channel);
        CopyStrided(reinterpret_cast<uint8_t*>(out), dimension * 4, it.pointer, it.stride, dimension * 4, count);
        return true;
    }
    if (src.format == kVertexFormatColor && (src.dimension & 15) == 4 && channel == kShaderChannelColor &&
        dimension == 4)
    {
        const StrideIterator it = vd.MakeStrideIterator(channel);
        // Bytes map to the range 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
        for (uint32_t v = 0; v < count; ++v)
            for (uint32_t k = 0; k < 4; ++k)
                out[v * 4 + k] = it.pointer[size_t(v) * it.stride + k] / 255.0f;
        return true;
    }
    ConvertVertexChannelToFloats(vd, channel, dimension, out);
    return true;
}

void Mesh::GetColors32(dynamic_array<uint8_t>& out) const
{
    out.clear();
    out.resize_with_value(size_t(GetVertexData().GetVertexCount()) * 4, 0);
    ConvertColors32(out.data());
}

// Expects 4 bytes per vertex in out. Without a color channel nothing is written, which is why
// GetColors32 zero-fills first.
void Mesh::ConvertColors32(uint8_t* out) const
{
    const VertexData& vd = GetVertexData();
    if (vd.GetData() == nullptr || !vd.HasChannel(kShaderChannelColor))
        return;
    const ChannelInfo& src = vd.GetChannel(kShaderChannelColor);
    if (src.format == kVertexFormatColor && (src.dimension & 15) == 4)
    {
        const StrideIterator it = vd.MakeStrideIterator(kShaderChannelColor);
        CopyStrided(out, 4, it.pointer, it.stride, 4, vd.GetVertexCount());
        return;
    }
    // Describes the output as a vertex layout with a single tightly packed color channel, 4 bytes
    // per vertex in stream 0, so the general converter can write straight into out.
    ChannelInfo dst[kShaderChannelCount] = {};
    dst[kShaderChannelColor] = ChannelInfo{0, 0, kVertexFormatColor, 4};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0] = StreamInfo{1u << kShaderChannelColor, 0, 4};
    ConvertVertexData(vd.GetVertexCount(), 1u << kShaderChannelColor, vd.GetLayout().streams, vd.GetLayout().channels,
                      vd.GetData(), streams, dst, out);
}

bool Mesh::GetIndices(dynamic_array<uint32_t>& out, uint32_t submesh, bool applyBaseVertex) const
{
    out.clear();
    if (submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    const SharedMeshData& d = *m_SharedData;
    const SubMesh& sm = d.subMeshes[submesh];
    // A submesh starting at or past the end of the index buffer has nothing to read, which counts
    // as success with an empty list.
    if (sm.firstByte >= d.indexBuffer.size())
        return true;
    // The stored start is in bytes: 12 with 2-byte indices means index 6. The end is then cut to
    // the indices that exist.
    const size_t first = sm.firstByte / d.GetIndexSize();
    const size_t last = std::min<size_t>(first + sm.indexCount, d.GetIndexCount());
    for (size_t i = first; i < last; ++i)
        out.push_back(d.GetIndex(i) + (applyBaseVertex ? sm.baseVertex : 0));
    return true;
}

// Appends to out instead of clearing it, so GetAllTriangles can collect several submeshes in one
// list. On failure out is left unchanged.
bool Mesh::GetTriangles(dynamic_array<uint32_t>& out, uint32_t submesh, bool applyBaseVertex) const
{
    if (submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    const SubMesh& sm = m_SharedData->subMeshes[submesh];
    if (sm.topology != kPrimitiveTriangles && sm.topology != kPrimitiveQuads && sm.topology != kPrimitiveTriangleStrip)
    {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return false;
    }
    // GetIndices clears its target, so it needs a separate array. The base vertex is left out here
    // and added once after the conversion.
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    GetIndices(indices, submesh, false);
    const size_t start = out.size();
    if (sm.topology == kPrimitiveTriangles)
        for (uint32_t i : indices)
            out.push_back(i);
    else if (sm.topology == kPrimitiveQuads)
        for (size_t q = 0; q + 3 < indices.size(); q += 4)
        {
            const uint32_t t[6] = {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2], indices[q + 3]};
            for (uint32_t i : t)
                out.push_back(i);
        }
    else
        AppendStripAsTriangles32(indices.data(), static_cast<uint32_t>(indices.size()), out);
    // Starts at the old size so that triangles appended by earlier calls don't get this submesh's
    // base vertex.
    if (applyBaseVertex)
        for (size_t i = start; i < out.size(); ++i)
            out[i] += sm.baseVertex;
    return true;
}

void Mesh::GetAllTriangles(dynamic_array<uint32_t>& out) const
{
    out.clear();
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
        GetTriangles(out, s, true);
}

bool Mesh::SetIndicesFromScript(int32_t submesh, int32_t topology, const uint32_t* indices, uint32_t count,
                                bool calculateBounds, uint32_t baseVertex)
{
    // Index -1 means the whole mesh: it is resized to a single submesh, which then receives the
    // indices.
    if (submesh == -1)
    {
        ResizeSubMeshes(1, true);
        submesh = 0;
    }
    if (submesh < 0)
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    return SetTriangles(uint32_t(submesh), topology, indices, count, calculateBounds, baseVertex);
}

void Mesh::SetSubMeshCount(int32_t count)
{
    // Must come before the cast, where -1 would turn into 4294967295 submeshes.
    if (count < 0)
    {
        ErrorStringObject("subMeshCount can't be set to negative value", GetInstanceID());
        return;
    }
    ResizeSubMeshes(uint32_t(count), true);
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t count = GetVertexCount();
    if (count != 0)
    {
        // Both channels are forced to three floats, the layout the 12-byte normal write below
        // relies on.
        AddChannel(kShaderChannelVertex, {kVertexFormatFloat, 3});
        AddChannel(kShaderChannelNormal, {kVertexFormatFloat, 3});
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        // Base vertices are already added, so these values index the position array directly.
        GetAllTriangles(triangles);
        dynamic_array<float> positions(kMemTempAlloc);
        GetChannelAsFloats(kShaderChannelVertex, 3, positions);
        dynamic_array<float> normals(size_t(count) * 3, 0.0f, kMemTempAlloc);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
            // Skips triangles that point past the vertices, which would read and write outside the
            // arrays.
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            const float* p0 = &positions[i0 * 3];
            const float* p1 = &positions[i1 * 3];
            const float* p2 = &positions[i2 * 3];
            const float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const float b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            // The cross product is left unnormalized, so larger triangles weigh more: edges
            // (1,0,0) and (0,1,0) add (0,0,1), edges twice as long add (0,0,4). Sums are kept per
            // index, so vertices at the same position but with different indices keep separate
            // normals.
            const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            for (uint32_t i : {i0, i1, i2})
                for (int k = 0; k < 3; ++k)
                    normals[i * 3 + k] += n[k];
        }
        for (uint32_t v = 0; v < count; ++v)
        {
            float* n = &normals[v * 3];
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A vertex used by no triangle, or whose contributions cancel out, keeps a zero normal
            // instead of being divided by zero.
            if (length > 0)
                for (int k = 0; k < 3; ++k)
                    n[k] /= length;
        }
        WriteChannel(kShaderChannelNormal, normals.data(), 12);
    }
    m_DirtyFlags |= kVertexDataDirty;
    SendToUsers(EngineMessages::OnDidModifyMesh);
}

bool Mesh::HasChannel(int channel) const
{
    // The range test comes first so that the vertex data is never asked about an invalid channel.
    return channel >= 0 && channel < kShaderChannelCount && GetVertexData().HasChannel(channel);
}

void Mesh::PrintErrorCantAccessChannel(int channel) const
{
    const char* name = channel >= 0 && channel < kShaderChannelCount ? kChannelNames[channel] : "";
    ErrorStringObject(Format("Not allowed to access %s on mesh '%s' (isReadable is false; Read/Write must be enabled "
                             "in import settings)",
                             name, GetName())
                          .c_str(),
                      GetInstanceID());
}

float Mesh::GetMeshMetric(int uvSetIndex) const
{
    // Metrics exist for UV sets 0 and 1 only; another index logs an error and yields the neutral
    // factor 1.
    if (uvSetIndex == 0 || uvSetIndex == 1)
        return m_MeshMetrics[uvSetIndex];
    ErrorString(Format("Invalid uvSetIndex %d for GetMeshMetric on %s", uvSetIndex, GetName()).c_str());
    return 1.0f;
}
