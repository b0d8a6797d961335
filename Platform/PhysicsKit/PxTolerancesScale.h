#pragma once

namespace physx
{
// The scale the kit's tolerances derive from.
struct PxTolerancesScale
{
    float length = 1;
    float mass = 1000;
    float speed = 10;
};
}
