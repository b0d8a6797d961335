/*
 * Gives each test a restarted engine with type data, a manager context and a newly produced input
 * manager, and takes them down again afterwards.
 */
#pragma once
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

// A fresh object unit with a new input manager in its context slot.
class InputManagerTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        // The context has to exist before the manager can be put into its slot.
        InitializeManagerContext();
        m_Input = static_cast<InputManager*>(Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0,
                                                     kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Input);
        SetManagerPtrInContext(ManagerContext::kInputManager, m_Input);
    }
    void TearDown() override
    {
        // Emptied first, so that the context never points to a deleted manager.
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DeleteObject(m_Input);
        CleanupObjectUnit();
    }
    InputManager* m_Input = nullptr;
};
