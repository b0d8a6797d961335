#pragma once
#include <gtest/gtest.h>
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Tests/Runtime/Export/InternalCallTestRuntime.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

// The test runtime with the managed physics module over a started kit.
inline void StartManagedPhysics()
{
    ASSERT_TRUE(EnsureInternalCallTestRuntime());
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_PHYSICS_MODULE_IMAGE}, {0, 2, 2}));
    InitializePhysicsKit();
}

inline void StopManagedPhysics()
{
    CleanupPhysicsKit();
    DestroyTestMonoManager();
}
