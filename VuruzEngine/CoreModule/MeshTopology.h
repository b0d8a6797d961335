/*
 * Declares the enum's boxed value, its static literals and the matching native constants.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.MeshTopology: how a sub-mesh's indices make primitives.
struct VuruzEngine_MeshTopology
{
    int32_t value__;
};
struct VuruzEngine_MeshTopology_StaticFields
{
    int32_t Triangles;
    int32_t Quads;
    int32_t Lines;
    int32_t LineStrip;
    int32_t Points;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MeshTopology);

// Nothing has the value 1, so a value is no index into the names: Lines is third but equals 3.
enum ManagedMeshTopology : int32_t
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};
