#include "Runtime/Input/InputManager.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        m_Input = static_cast<InputManager*>(Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0,
                                                     kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Input);
        SetManagerPtrInContext(ManagerContext::kInputManager, m_Input);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DeleteObject(m_Input);
        CleanupObjectUnit();
    }
    InputManager* m_Input = nullptr;
};

TEST_F(InputManagerTest, IsCreatedThroughItsTypeAndFoundInSlotOne)
{
    EXPECT_EQ(m_Input->GetType(), &TypeRecords::InputManager);
    EXPECT_EQ(GetInputManagerPtr(), m_Input);
    EXPECT_EQ(GetManagerFromContext(1), m_Input);
}

TEST_F(InputManagerTest, JoystickAxisValueOutsideTheRowsIsZero)
{
    m_Input->SetJoystickAxisValue(1, 3, 0.75f);
    const struct
    {
        int32_t joystick;
        int32_t axis;
        float value;
    } cases[] = {{1, 3, 0.75f}, {1, 2, 0.0f}, {1, 4, 0.0f}, {0, 0, 0.0f}, {2, 0, 0.0f}, {-1, 0, 0.0f}, {1, -1, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Input->GetJoystickAxisValue(c.joystick, c.axis), c.value) << c.joystick << "," << c.axis;
}

TEST_F(InputManagerTest, AxisReadsEitherKeySet)
{
    InputAxis a("Fire");
    a.positiveButton = 32;
    a.sensitivity = 1000.0f;
    for (int32_t set = 0; set < 2; ++set)
    {
        a.SetValue(0.0f);
        m_Input->SetKey(set, 32, true);
        a.Update(GetInputManager(), 0.1f);
        EXPECT_EQ(a.GetValue(), 1.0f) << set;
        m_Input->SetKey(set, 32, false);
        a.Update(GetInputManager(), 0.1f);
        EXPECT_EQ(a.GetRawValue(), 0.0f) << set;
    }
}
TEST_F(InputManagerTest, ContextUpdateUsesTheActiveClock)
{
    InputAxis a("Horizontal");
    a.positiveButton = 275;
    a.sensitivity = 1.0f;
    m_Input->SetKey(0, 275, true);
    a.Update(); // no time manager yet
    EXPECT_EQ(a.GetValue(), 0.0f);
    EXPECT_EQ(a.GetRawValue(), 0.0f);

    TimeManager* time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(nullptr, time);
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    InputAxis expected = a;
    expected.Update(*m_Input, time->GetDeltaTime());
    a.Update();
    EXPECT_EQ(a.GetValue(), expected.GetValue());
    EXPECT_EQ(a.GetRawValue(), 1.0f);
    SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
    DeleteObject(time);
}
} // namespace
