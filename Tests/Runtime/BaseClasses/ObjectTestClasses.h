#pragma once
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/TypeManager.h"

// Small classes standing in for the engine's concrete ones: TestObjectA <- TestObjectB, and
// TestOther beside them, all under Object.
class TestObjectA : public Object
{
public:
    TestObjectA(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    void ResetFields() override { ++s_ResetFieldsCalls; }
    void MainThreadCleanup() override { ++s_MainThreadCleanups; }
    static int s_ResetFieldsCalls;
    static int s_MainThreadCleanups;
};

class TestObjectB : public TestObjectA
{
public:
    TestObjectB(MemLabelId label, ObjectCreationMode mode) : TestObjectA(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
};

class TestOther : public Object
{
public:
    TestOther(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
};

// Restarts the object unit with a fresh registry holding Object and the test classes, numbered.
void RestartObjectUnitWithTestClasses();
// Leaves the unit running on an empty registry, as after start-up.
void RestartObjectUnit();

class ObjectUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartObjectUnitWithTestClasses();
        TestObjectA::s_ResetFieldsCalls = 0;
        TestObjectA::s_MainThreadCleanups = 0;
    }
    void TearDown() override { CleanupObjectUnit(); }
};
