#pragma once
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"

// A fresh input manager in its context slot and an empty touch table, as at the start of a frame;
// the previous manager is put back at the end.
class TestInputManagerScope
{
public:
    TestInputManagerScope()
        : m_Previous(GetManagerFromContext(ManagerContext::kInputManager)),
          m_Input(static_cast<InputManager*>(
              Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager, kCreateObjectDefault)))
    {
        EXPECT_NE(nullptr, m_Input);
        SetManagerPtrInContext(ManagerContext::kInputManager, m_Input);
        GetTouchTable().ResetTouchTable();
    }
    ~TestInputManagerScope()
    {
        GetTouchTable().ResetTouchTable();
        SetManagerPtrInContext(ManagerContext::kInputManager, m_Previous);
        DeleteObject(m_Input);
    }
    TestInputManagerScope(const TestInputManagerScope&) = delete;
    TestInputManagerScope& operator=(const TestInputManagerScope&) = delete;

    InputManager* Get() const { return m_Input; }

private:
    Object* m_Previous;
    InputManager* m_Input;
};
