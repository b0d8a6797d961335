#pragma once
#include <cstdint>

// Names one 2D physics scene of the manager; 0 is the default scene, -1 none.
struct PhysicsSceneHandle2D
{
    int32_t m_Handle;
};

constexpr int32_t kInvalidPhysicsSceneHandle2D = -1;
