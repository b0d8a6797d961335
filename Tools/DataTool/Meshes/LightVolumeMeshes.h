#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Math/Vector3.h"

class SerializedFileWriter;

// The volumes the deferred light pass draws a point or spot light as. The pass scales a sphere by the
// light's range and the pyramid by (range / spot cotangent, same, range), so each holds the unit
// volume: the spheres' faces lie on or outside radius 1 (an inscribed one would leave the rim of the
// range unlit), the pyramid runs from its apex at the origin to a base at z = 1 spanning -1..1 in x and
// y. Faces wind clockwise seen from outside, the engine's front faces: the pass culls back faces of a
// volume in front of the camera and front faces of one around it.
struct LightVolumeGeometry
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
};

// 12 corners, 20 faces.
LightVolumeGeometry MakeIcosahedronGeometry();
// The icosahedron with every face cut in four, corners on the sphere: 42 corners, 80 faces.
LightVolumeGeometry MakeIcosphereGeometry();
// 5 corners, 4 sides and a base of 2 triangles.
LightVolumeGeometry MakePyramidGeometry();

// The built-in resource table's rows for them.
constexpr int64_t kBuiltinIcosphereLocalID = 10211;
constexpr int64_t kBuiltinIcosahedronLocalID = 10212;
constexpr int64_t kBuiltinPyramidLocalID = 10213;

// Adds the three as meshes of a built-in resource file under their local IDs. Mesh's class must be
// registered.
bool AddBuiltinLightVolumeMeshes(SerializedFileWriter& writer, std::string* error = nullptr);
