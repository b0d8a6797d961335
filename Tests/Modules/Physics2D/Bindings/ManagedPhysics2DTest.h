#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"

// The test runtime with the managed 2D physics module loaded over the engine's 2D physics (no gravity);
// the game objects made through NewGameObject go with the test.
class ManagedPhysics2DTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    GameObject& NewGameObject(const char* name, const Vector3f& position);

    Physics2DSettings* m_Settings = nullptr;
    std::vector<int32_t> m_GameObjects;
};
