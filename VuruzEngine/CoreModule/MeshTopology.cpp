/*
 * Describes the MeshTopology enum to the runtime: an Int32 value field, five named literals, and a
 * class constructor that fills their static storage from the constants in the header.
 */
#include "VuruzEngine/CoreModule/MeshTopology.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Copies named constants rather than counting up, because the values have a gap: Quads is the
// second name but holds 2.
void MeshTopology_cctor()
{
    VuruzEngine_MeshTopology_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_MeshTopology);
    statics->Triangles = kMeshTopologyTriangles;
    statics->Quads = kMeshTopologyQuads;
    statics->Lines = kMeshTopologyLines;
    statics->LineStrip = kMeshTopologyLineStrip;
    statics->Points = kMeshTopologyPoints;
}
} // namespace

// Each literal has the enum itself as its type, whereas value__ is declared as the underlying
// System.Int32.
#define MESH_TOPOLOGY_LITERAL(member)                                                                           \
    VO2ROD_STATIC_FIELD(VuruzEngine_MeshTopology_StaticFields, member, "VuruzEngine.MeshTopology",              \
                        kFieldAttrPublic | kFieldAttrLiteral)

VO2ROD_ENUM_BEGIN(VuruzEngine_MeshTopology, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "MeshTopology", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    MESH_TOPOLOGY_LITERAL(Triangles);
    MESH_TOPOLOGY_LITERAL(Quads);
    MESH_TOPOLOGY_LITERAL(Lines);
    MESH_TOPOLOGY_LITERAL(LineStrip);
    MESH_TOPOLOGY_LITERAL(Points);
    builder.ClassConstructor(&MeshTopology_cctor);
VO2ROD_CLASS_END()
