/*
 * Creates a scene's lighting objects through the class registry, lets callers edit them and adds
 * them to a serialized file. The writer owns its three objects from construction to destruction,
 * and Fill links the lightmap settings to the probes just before adding them. The five-probe set
 * is built by a free function that works on any LightProbes, with the member function forwarding
 * its own object.
 */
#include "Tools/DataTool/Lighting/SceneLightingWriter.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
template <class T> T* MakeObject()
{
    // The cast is unchecked and relies on the registry producing the type asked for. The result
    // can be null, which Fill and the destructor test for.
    return static_cast<T*>(ProduceResetObject(T::GetStaticType(), kMemManager));
}

// The cell's matrix maps P - q3 to the weights of its first three probes.
Tetrahedron MakeCell(const LightProbeData& data, const int32_t indices[4], const int32_t neighbors[4])
{
    Tetrahedron cell = {};
    // The fourth probe is the origin and the edges to the other three are the matrix columns.
    // Inverting turns an offset into three weights, and the fourth is 1 minus their sum. In the
    // lower cell the edges are the unit axes, so (0.2, 0.3, 0.1) gives those weights and 0.4 for
    // the last.
    const Vector3f q3 = data.positions[indices[3]];
    Matrix3x3f edges;
    for (int c = 0; c < 3; ++c)
    {
        const Vector3f e = data.positions[indices[c]] - q3;
        edges.Get(0, c) = e.x;
        edges.Get(1, c) = e.y;
        edges.Get(2, c) = e.z;
    }
    // The four probes must not lie in one plane, or the edges have no inverse.
    edges.Invert();
    for (int i = 0; i < 4; ++i)
    {
        cell.indices[i] = indices[i];
        cell.neighbors[i] = neighbors[i];
    }
    // Stored column by column: row 1 of column 2 goes to element 7.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cell.matrix[3 * column + row] = edges.Get(row, column);
    return cell;
}
} // namespace

SceneLightingWriter::SceneLightingWriter()
    : m_RenderSettings(MakeObject<RenderSettings>()), m_LightmapSettings(MakeObject<LightmapSettings>()),
      m_LightProbes(MakeObject<LightProbes>())
{
}

SceneLightingWriter::~SceneLightingWriter()
{
    Object* objects[] = {m_RenderSettings, m_LightmapSettings, m_LightProbes};
    for (Object* object : objects)
        if (object != nullptr)
            DeleteObject(object);
}

void SceneLightingWriter::MakeFiveProbeSet()
{
    ::MakeFiveProbeSet(*m_LightProbes);
}

void MakeFiveProbeSet(LightProbes& probes)
{
    LightProbeData& data = probes.m_Data;
    // Starting from empty data lets the function be called again without piling up probes.
    data = LightProbeData();
    const Vector3f positions[5] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0),
                                   Vector3f(1, 1, 1)};
    for (const Vector3f& p : positions)
    {
        data.positions.push_back(p);
        data.hullRays.push_back(Vector3f(0, 0, 0));
    }
    // Faces of the hull lead back into the same cell, so a walk from outside stops at the nearest.
    const int32_t lower[4] = {0, 1, 2, 3};
    // Neighbor i lies across the face opposite probe i. Only the last entry leads to the other
    // cell, because probes 0, 1 and 2 form the shared face.
    const int32_t lowerNeighbors[4] = {0, 0, 0, 1};
    const int32_t upper[4] = {0, 1, 2, 4};
    const int32_t upperNeighbors[4] = {1, 1, 1, 0};
    data.tetrahedra.push_back(MakeCell(data, lower, lowerNeighbors));
    data.tetrahedra.push_back(MakeCell(data, upper, upperNeighbors));
    data.probeSets.push_back(ProbeSetIndex{{{1, 5}}, 0, 5});
    // The coefficients and the occlusion below run parallel to the positions, so their length must
    // stay 5 with them.
    probes.m_BakedCoefficients.assign(5, SphericalHarmonicsL2());
    for (SphericalHarmonicsL2& sh : probes.m_BakedCoefficients)
    {
        for (int i = 0; i < 27; ++i)
            sh.GetPtr()[i] = 0.0f;
        // With only the constant term set, the light is the same from every direction, and equal
        // channels make it grey.
        for (int channel = 0; channel < 3; ++channel)
            sh.GetCoefficient(channel, 0) = 0.5f;
    }
    probes.m_BakedLightOcclusion.assign(5, LightProbeOcclusion());
}

bool SceneLightingWriter::Fill(SerializedFileWriter& writer, int64_t renderSettingsID, int64_t lightmapSettingsID,
                               int64_t lightProbesID, std::string* error)
{
    if (m_RenderSettings == nullptr || m_LightmapSettings == nullptr || m_LightProbes == nullptr)
    {
        if (error != nullptr)
            *error = "the lighting classes are not registered";
        return false;
    }
    // Has to precede the adding of the lightmap settings, whose reference to the probes is written
    // from this ID.
    m_LightmapSettings->SetLightProbesID(m_LightProbes->GetInstanceID());
    // Stops at the first failure without removing objects already added.
    return writer.AddLiveObject(renderSettingsID, *m_RenderSettings, error) &&
           writer.AddLiveObject(lightmapSettingsID, *m_LightmapSettings, error) &&
           writer.AddLiveObject(lightProbesID, *m_LightProbes, error);
}

GraphicsSettings* MakeGraphicsSettings()
{
    return MakeObject<GraphicsSettings>();
}
