#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

// An inner tetrahedron (indices[3] >= 0) or an outer cell beyond a hull triangle (indices[3] < 0).
struct Tetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    float matrix[12]; // column by column: e00, e10, e20, e01, ... e23
    float Get(int row, int column) const { return matrix[3 * column + row]; }
};

struct ProbeSetHash
{
    uint64_t words[2];
};

struct ProbeSetIndex
{
    ProbeSetHash hash;
    int32_t offset;
    int32_t size;
};

// The positions and tetrahedralization of a baked light probe set.
struct LightProbeData
{
    LightProbeData() : tetrahedra(kMemDefault), hullRays(kMemDefault), probeSets(kMemDefault), positions(kMemDefault) {}
    dynamic_array<Tetrahedron> tetrahedra;
    dynamic_array<Vector3f> hullRays; // one per position
    dynamic_array<ProbeSetIndex> probeSets;
    dynamic_array<Vector3f> positions;
};

// The arrays a walk reads, as the light probes or a copy of them hold them.
struct LightProbeSearchView
{
    const Tetrahedron* tetrahedra;
    uint32_t tetrahedronCount;
    const Vector3f* positions;
    uint32_t positionCount;
    const Vector3f* hullRays;
    uint32_t hullRayCount;
};
LightProbeSearchView MakeLightProbeSearchView(const LightProbeData& data);

// Barycentric weights of p's projection onto the triangle, dropping the normal's largest axis.
Vector3f TriangleBarycentrics(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p);
// Weights of the hull triangle moved out along its rays to reach p, 0 for the fourth; (0, 0, 0, -1)
// when p lies on the inner side. False when an index of the cell is out of range.
bool GetOuterCellWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& p, float weights[4]);
// Walks from the hint to the cell holding p; the hint ends at the last cell visited. False, with the
// weights untouched, when there are no tetrahedra or the walk meets an index out of range.
bool FindLightProbeTetrahedron(const LightProbeData& data, const Vector3f& p, int32_t& hint, float weights[4]);
bool GetOuterCellWeights(const LightProbeSearchView& data, const Tetrahedron& cell, const Vector3f& p,
                         float weights[4]);
bool FindLightProbeTetrahedron(const LightProbeSearchView& data, const Vector3f& p, int32_t& hint, float weights[4]);

struct ProbeSetLookupEntry
{
    ProbeSetHash hash;
    ProbeSetIndex set;
};
void BuildProbeSetLookup(const LightProbeData& data, dynamic_array<ProbeSetLookupEntry>& lookup);
// The set's first probe, or -1.
int32_t FindProbeSetOffset(const dynamic_array<ProbeSetLookupEntry>& lookup, const ProbeSetHash& hash);
