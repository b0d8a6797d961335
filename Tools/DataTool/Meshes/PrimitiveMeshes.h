#pragma once
#include <cstdint>
#include <string>
#include "Tools/DataTool/Meshes/MeshWriter.h"

class SerializedFileWriter;

// The primitive shapes of the built-in resources, centred on the origin with unit normals and one set
// of texture coordinates, faces wound clockwise seen from outside (the engine's front faces):
// a cube of side 1; a sphere of radius 0.5; a cylinder and a capsule of radius 0.5 and height 2 along
// y; a plane of 10 x 10 units in x and z facing up; a quad of 1 x 1 in x and y facing -z.
MeshDescription MakeCubeMesh();
MeshDescription MakeSphereMesh();
MeshDescription MakeCylinderMesh();
MeshDescription MakeCapsuleMesh();
MeshDescription MakePlaneMesh();
MeshDescription MakeQuadMesh();

// The built-in resource table's mesh rows for them ("Sphere.fbx" 10200 ... "Quad.fbx" 10210; the
// "New-" rows hold the same shapes).
constexpr int64_t kBuiltinSphereLocalID = 10200;
constexpr int64_t kBuiltinCubeLocalID = 10202;
constexpr int64_t kBuiltinCylinderLocalID = 10203;
constexpr int64_t kBuiltinPlaneLocalID = 10204;
constexpr int64_t kBuiltinCapsuleLocalID = 10205;
constexpr int64_t kBuiltinNewCylinderLocalID = 10206;
constexpr int64_t kBuiltinNewSphereLocalID = 10207;
constexpr int64_t kBuiltinNewCapsuleLocalID = 10208;
constexpr int64_t kBuiltinNewPlaneLocalID = 10209;
constexpr int64_t kBuiltinQuadLocalID = 10210;

// Adds the ten rows as meshes of a built-in resource file. Mesh's class must be registered.
bool AddBuiltinPrimitiveMeshes(SerializedFileWriter& writer, std::string* error = nullptr);
