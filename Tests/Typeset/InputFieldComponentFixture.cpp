#include "Tests/Typeset/InputFieldComponentFixture.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/TextInfo.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"

int32_t InputFieldComponentTest::s_Platform = 0;
float InputFieldComponentTest::s_Now = 0.0f;
float InputFieldComponentTest::s_RealNow = 0.0f;

namespace
{
constexpr int32_t kOverlay = 0;

int32_t AnswerPlatform()
{
    return InputFieldComponentTest::s_Platform;
}

float AnswerTime()
{
    return InputFieldComponentTest::s_Now;
}

float AnswerRealTime()
{
    return InputFieldComponentTest::s_RealNow;
}

ScriptingBool AnswerPlaying()
{
    return 1;
}
} // namespace

void InputFieldComponentTest::SetUp()
{
    WorldTextTest::SetUp();
    if (HasFatalFailure())
        return;
    m_Input.reset(new TestInputManagerScope());
    s_Platform = 0;
    m_SavedPlatform = Binding::Application_get_platform::slot.exchange(&AnswerPlatform);
    s_Now = 100.0f;
    m_SavedTime = Binding::Time_get_unscaledTime::slot.exchange(&AnswerTime);
    s_RealNow = 200.0f;
    m_SavedRealTime = Binding::Time_get_realtimeSinceStartup::slot.exchange(&AnswerRealTime);
    GetCurrentEventState().Clear();
    ResetOnScreenKeyboard();
    m_Canvas = &NewCanvas("Canvas", kOverlay);
    // Keys reach a field only as the event system's selection.
    GameObject& systemObject = NewUIObject("EventSystem");
    m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(
        AddScript(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem)));
    ASSERT_TRUE(EventSystem_get_current() == m_System);
    GameObject& fieldObject = NewUIObject("Field", nullptr, &m_Canvas->GetGameObject());
    GameObject& labelObject = NewUIObject("Label", nullptr, &fieldObject);
    m_Label = reinterpret_cast<Typeset_TypesetUI*>(AddScript(labelObject, VO2ROD_CLASS(Typeset_TypesetUI)));
    m_Field = reinterpret_cast<Typeset_TYP_InputField*>(AddScript(fieldObject, VO2ROD_CLASS(Typeset_TYP_InputField)));
    ASSERT_NE(nullptr, m_Field);
    m_Field->m_TextComponent = &m_Label->base;
}

void InputFieldComponentTest::TearDown()
{
    GetCurrentEventState().Clear();
    ResetOnScreenKeyboard();
    Binding::Application_get_platform::slot.store(m_SavedPlatform);
    Binding::Time_get_unscaledTime::slot.store(m_SavedTime);
    Binding::Time_get_realtimeSinceStartup::slot.store(m_SavedRealTime);
    if (m_SavedPlaying != nullptr)
        Binding::Application_get_isPlaying::slot.store(m_SavedPlaying);
    // The field ends its edit when its object goes, and reads the input then.
    WorldTextTest::TearDown();
    m_Input.reset();
}

void InputFieldComponentTest::QueueKey(int32_t keyCode, uint16_t character)
{
    GUIEvent event(0);
    event.m_Type = kGUIEventKeyDown;
    event.m_KeyCode = static_cast<uint16_t>(keyCode);
    event.m_Character = character;
    GetCurrentEventState().Push(event);
}

std::u16string InputFieldComponentTest::Label() const
{
    return StringToUTF16(m_Label->base.m_text);
}

std::u16string InputFieldComponentTest::Text() const
{
    return StringToUTF16(TYP_InputField_get_text(m_Field));
}

void InputFieldComponentTest::EnableWithCaret()
{
    m_SavedPlaying = Binding::Application_get_isPlaying::slot.exchange(&AnswerPlaying);
    auto* behaviour = reinterpret_cast<VuruzEngine_Behaviour*>(m_Field);
    Behaviour_set_enabled(behaviour, false);
    Behaviour_set_enabled(behaviour, true);
    ASSERT_NE(nullptr, m_Field->m_CaretRenderer);
}

void InputFieldComponentTest::Edit(const char* text)
{
    // The editor holds its own copy of the setting once the field has run.
    m_Field->m_OnFocusSelectAll = false;
    TYP_InputField_Editor(m_Field).m_SelectAllOnFocus = false;
    TYP_InputField_set_text(m_Field, scripting_string_new(text));
    TYP_InputField_ActivateInputField(m_Field);
    TYP_InputField_LateUpdate(m_Field);
    ASSERT_TRUE(TYP_InputField_get_isFocused(m_Field));
    Canvas_SendWillRenderCanvases();
}

std::vector<VuruzEngine_Vector3> InputFieldComponentTest::CaretVertices() const
{
    std::vector<VuruzEngine_Vector3> vertices;
    if (m_Field->m_CaretMesh == nullptr)
        return vertices;
    ScriptingArray* array = Mesh_get_vertices(m_Field->m_CaretMesh);
    const VuruzEngine_Vector3* items = vo2rod_collections::Elements<VuruzEngine_Vector3>(array);
    vertices.assign(items, items + array->length);
    return vertices;
}

const Typeset_TYP_CharacterInfo& InputFieldComponentTest::Character(int32_t index) const
{
    return vo2rod_collections::Elements<Typeset_TYP_CharacterInfo>(m_Label->base.m_textInfo->characterInfo)[index];
}

VuruzEngine_EventSystems_PointerEventData* InputFieldComponentTest::PointerAt(float x, float y) const
{
    VuruzEngine_EventSystems_PointerEventData* pointer = PointerEventData_New(m_System);
    pointer->position = VuruzEngine_Vector2{x, y};
    return pointer;
}

VuruzEngine_EventSystems_PointerEventData* InputFieldComponentTest::PressOn(int32_t character) const
{
    const Typeset_TYP_CharacterInfo& info = Character(character);
    const VuruzEngine_Vector3 local{(info.origin + info.xAdvance) / 2.0f, (info.ascender + info.descender) / 2.0f,
                                    0.0f};
    const VuruzEngine_Vector3 world = Transform_TransformPoint(
        reinterpret_cast<VuruzEngine_Transform*>(Graphic_get_rectTransform(&m_Label->base.base.base)), local);
    return PointerAt(world.x, world.y);
}

VuruzEngine_RectTransform* InputFieldComponentTest::UseOwnRectAsViewport(float width, float height)
{
    auto* viewport = reinterpret_cast<VuruzEngine_RectTransform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(m_Field)));
    RectTransform_set_sizeDelta(viewport, VuruzEngine_Vector2{width, height});
    m_Field->m_TextViewport = viewport;
    return viewport;
}

VuruzEngine_EventSystems_PointerEventData* InputFieldComponentTest::PointerInViewport(float x, float y) const
{
    const VuruzEngine_Vector3 world = Transform_TransformPoint(
        reinterpret_cast<VuruzEngine_Transform*>(m_Field->m_TextViewport), VuruzEngine_Vector3{x, y, 0.0f});
    return PointerAt(world.x, world.y);
}
