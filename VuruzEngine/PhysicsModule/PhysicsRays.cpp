#include "VuruzEngine/PhysicsModule/PhysicsRays.h"
#include <limits>

bool MakeQueryRay(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_Ray& ray)
{
    const float length = Vector3_Magnitude(direction);
    // The smallest positive float: anything longer divides without overflow to infinity.
    if (!(length > std::numeric_limits<float>::denorm_min()))
        return false;
    // The constructor normalises once more, as a ray built by a script would be.
    Ray_ctor(&ray, origin, Vector3_op_Division(direction, length));
    return true;
}
