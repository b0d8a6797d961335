#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/InputFields/InputField.h"

// An input field with a 200 x 30 DejaVu Sans label on an overlay canvas, under an event system with a
// plain input and a standalone module. The platform code is the test's (8, the player's, unless set);
// the keyboard stand-in, the pasteboard and the GUI event queue start empty.
class InputFieldTest : public UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A field of the content type whose label is width x height; the value-changed and end-edit
    // events of the last field made are recorded.
    InputField* NewField(int32_t contentType, float width = 200.0f, float height = 30.0f);
    static void SetPlatform(int32_t platform);
    // A key-down event in the engine's queue.
    static void QueueKey(int32_t keyCode, uint16_t character, int32_t modifiers = 0);
    // The field's keys and commands as the selected object's update delivers them.
    void DeliverKeys(InputField* field);
    static void LateUpdate(InputField* field) { InputField_LateUpdate(field); }
    // A tap: the pointer enters, presses and clicks.
    void Click(InputField* field);
    static std::string TextOf(InputField* field);
    static void Pass();

    PlayModeManagers m_PlayMode;
    std::unique_ptr<TestInputManagerScope> m_Input;
    UI::Canvas* m_Canvas = nullptr;
    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    std::vector<int32_t> m_Objects;
    std::vector<std::string> m_ValueChanges;
    std::vector<std::string> m_EndEdits;
};
