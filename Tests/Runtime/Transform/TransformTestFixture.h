#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"

class GameObject;
class MessageHandler;

// The engine's classes numbered, the transform class initialised (which registers the hasChanged
// system first) and four change systems registered, one per kind that the setters mark: self-local,
// world-T, world-R and world-S.
class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static TransformChangeDispatch& Dispatch() { return *GetTransformChangeDispatch(); }

    // Run before the message table is built, and before the types are numbered.
    virtual void RegisterMessageHandlers(MessageHandler&) {}
    virtual void RegisterTestTypes() {}

    // A transform without a game object, its staging values at the defaults.
    Transform& NewTransform();
    // A new transform appended as the last child of parent, linked as loading does (no hierarchy).
    Transform& NewChild(Transform& parent);
    // A game object named name holding t at index 0, as loading links them (no awake, inactive).
    GameObject& Attach(Transform& t, const char* name);
    // Builds the hierarchy of the tree and makes every system but hasChanged interested in every node.
    void Awake(Transform& root);
    static void SetAllInterested(TransformHierarchy& hierarchy);
    static void ClearChanged(TransformHierarchy& hierarchy);

    static TransformHierarchy& Hierarchy(Transform& t) { return *t.GetTransformHierarchyNoSync(); }
    static uint64_t Bit(int32_t system) { return uint64_t(1) << system; }
    // The systems that the transform classes registered at their initialisation, before the fixture's.
    static uint64_t ClassSystems() { return s_ClassSystems; }

    int32_t m_SelfLocal = -1;
    int32_t m_WorldT = -1;
    int32_t m_WorldR = -1;
    int32_t m_WorldS = -1;

private:
    static uint64_t s_ClassSystems;
};

::testing::AssertionResult HierarchyIsValid(const TransformHierarchy& hierarchy);

inline bool Near(float a, float b, float epsilon = 1e-5f)
{
    return std::fabs(a - b) <= epsilon;
}
::testing::AssertionResult VectorNear(const Vector3f& actual, const Vector3f& expected, float epsilon = 1e-5f);
::testing::AssertionResult QuaternionNear(const Quaternionf& actual, const Quaternionf& expected,
                                          float epsilon = 1e-5f);
