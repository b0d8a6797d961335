#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/InputField.h"
#include "Typeset/TypesetUI.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

// A live field on an overlay canvas beside an event system: its label is a canvas text over the
// synthetic font, the platform and both clocks (unscaled and real time) are the test's, the engine's
// key queue and the keyboard stand-in start empty.
class InputFieldComponentTest : public WorldTextTest
{
public:
    // What the engine's platform, unscaled time and real time answer.
    static int32_t s_Platform;
    static float s_Now;
    static float s_RealNow;

protected:
    void SetUp() override;
    void TearDown() override;

    static void QueueKey(int32_t keyCode, uint16_t character);
    std::u16string Label() const;
    std::u16string Text() const;
    // Playing, with the caret object built as enabling makes it.
    void EnableWithCaret();
    // Editing the text with the caret at its start, laid out.
    void Edit(const char* text);
    std::vector<VuruzEngine_Vector3> CaretVertices() const;
    const Typeset_TYP_CharacterInfo& Character(int32_t index) const;
    // A pointer event at a screen point (the overlay canvas has no camera).
    VuruzEngine_EventSystems_PointerEventData* PointerAt(float x, float y) const;
    // A press over the middle of the label's character.
    VuruzEngine_EventSystems_PointerEventData* PressOn(int32_t character) const;
    // The field's own rectangle, sized, as the viewport of its label.
    VuruzEngine_RectTransform* UseOwnRectAsViewport(float width, float height);
    // A pointer event at a point of the viewport's rectangle given in its own space.
    VuruzEngine_EventSystems_PointerEventData* PointerInViewport(float x, float y) const;

    std::unique_ptr<TestInputManagerScope> m_Input;
    Binding::Application_get_platform::Pointer m_SavedPlatform = nullptr;
    Binding::Time_get_unscaledTime::Pointer m_SavedTime = nullptr;
    Binding::Time_get_realtimeSinceStartup::Pointer m_SavedRealTime = nullptr;
    Binding::Application_get_isPlaying::Pointer m_SavedPlaying = nullptr;
    UI::Canvas* m_Canvas = nullptr;
    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    Typeset_TypesetUI* m_Label = nullptr;
    Typeset_TYP_InputField* m_Field = nullptr;
};
