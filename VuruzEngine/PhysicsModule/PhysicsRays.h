#pragma once
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The ray of a query from an origin and a direction of any length: false, with no ray, when the
// direction is too short to normalise (such a query hits nothing).
bool MakeQueryRay(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_Ray& ray);
