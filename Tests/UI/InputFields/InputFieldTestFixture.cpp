/*
 * Sets up the surroundings of an input field and puts the process back afterwards. SetUp saves the
 * platform binding and the shell services, replaces them with functions of its own, and builds a
 * canvas and an event system; TearDown destroys the objects and restores what was saved. Field
 * events travel through managed delegates to a listener object, whose handlers write to the
 * running fixture's vectors through static pointers. Tests queue keys first and then deliver them
 * to a field, or call the pointer handlers directly.
 */
#include "Tests/UI/InputFields/InputFieldTestFixture.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/Device/Pasteboard.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/BaseInput.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
// The listener has no state of its own: its handlers get no pointer to the fixture, so they reach
// it through the statics below.
struct InputFieldTests_Listener
{
    ScriptingObject header;
};

// Both point into the running fixture from SetUp to TearDown and are null otherwise. The handlers
// use them without a check, so a field may raise events only in between.
std::vector<std::string>* s_ValueChanges = nullptr;
std::vector<std::string>* s_EndEdits = nullptr;
// The answer that AnswerPlatform gives. SetUp sets it again, so a platform chosen by one test
// doesn't carry over to the next.
int32_t s_Platform = 8;

// The event is typed for a plain object reference, so the argument has to be cast back to a string
// before it is converted.
void Listener_ValueChanged(InputFieldTests_Listener*, ScriptingObject* text)
{
    s_ValueChanges->push_back(scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(text)));
}

void Listener_EndEdit(InputFieldTests_Listener*, ScriptingObject* text)
{
    s_EndEdits->push_back(scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(text)));
}

int32_t AnswerPlatform()
{
    return s_Platform;
}

core::string PasteboardText()
{
    core::string text;
    GeneralPasteboardGetString(text);
    return text;
}

void SetPasteboardText(const core::string& text)
{
    GeneralPasteboardSetString(text);
}

Binding::Application_get_platform::Pointer s_SavedPlatform = nullptr;
PlayerShellServices s_SavedServices;
} // namespace

VO2ROD_DECLARE_CLASS(InputFieldTests_Listener);
VO2ROD_CLASS_BEGIN(InputFieldTests_Listener, "UIInputFieldsTests.dll", "InputFieldTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("ValueChanged", Listener_ValueChanged, "System.Void", "System.Object", kMethodAttrPublic);
    // Listen finds the handlers by these names and by their single argument; a name changed here
    // must change in NewField too.
    VO2ROD_METHOD("EndEdit", Listener_EndEdit, "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// Binds a new listener object to the named handler and adds the delegate to the event. Fields
// share the two vectors, so the events of several fields in one test end up mixed in the same
// lists.
void Listen(VuruzEngine_Events_VuruzEvent_1<ScriptingObject*>* event, const char* method)
{
    auto* listener = vo2rod_collections::NewObject<InputFieldTests_Listener>(VO2ROD_CLASS(InputFieldTests_Listener));
    VuruzEvent1_AddListener(event, reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(
                                       ManagedDelegate::Create(EventCallbackRecords<ScriptingObject*>::Class(),
                                                               &listener->header,
                                                               scripting_class_get_method_from_name(
                                                                   VO2ROD_CLASS(InputFieldTests_Listener), method, 1))));
}
} // namespace

void InputFieldTest::SetUp()
{
    UITest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // for here.
    if (HasFatalFailure())
        return;
    // The second list holds one number for each assembly, in the same order; the two must keep the
    // same length.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.IMGUIModule.dll", "VuruzEngine.UI.dll",
                                              "UIInputFieldsTests.dll"},
                                             {0, 2, 2, 2, 2, 0, 0}));
    m_PlayMode.Start();
    m_Input.reset(new TestInputManagerScope());
    // The exchange installs the test's answer and hands back the previous function in one step,
    // for TearDown to restore.
    s_SavedPlatform = Binding::Application_get_platform::slot.exchange(&AnswerPlatform);
    s_Platform = 8;
    PlayerShellServices& services = GetPlayerShellServices();
    // The whole struct is copied before two of its members are replaced, so restoring it also
    // undoes changes that a test makes to the others.
    s_SavedServices = services;
    services.getClipboardText = &PasteboardText;
    services.setClipboardText = &SetPasteboardText;
    GeneralPasteboardClear();
    ResetOnScreenKeyboard();
    GetCurrentEventState().Clear();
    s_ValueChanges = &m_ValueChanges;
    s_EndEdits = &m_EndEdits;
    m_Canvas = &NewCanvas("Canvas", 0);

    GameObject& systemObject = NewUIObject("EventSystem");
    m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(
        AddScriptComponent(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem)));
    AddScriptComponent(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseInput));
    auto* module = reinterpret_cast<VuruzEngine_EventSystems_StandaloneInputModule*>(
        AddScriptComponent(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_StandaloneInputModule)));
    ASSERT_NE(nullptr, module);
    module->m_ForceModuleActive = true;
    // The module becomes the current one during an update, so one is run here, after the module
    // has been added and forced active.
    EventSystem_Update(m_System);
    ASSERT_NE(nullptr, EventSystem_get_currentInputModule(m_System));
}

void InputFieldTest::TearDown()
{
    // Canvas work that is still queued runs now, while the objects it refers to exist.
    Pass();
    // Objects are remembered by instance ID, not by pointer: an ID whose object is already gone
    // finds nothing and is skipped. The roots go first, because the second list holds the fonts
    // that their labels use.
    for (int32_t id : m_Roots)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    m_Roots.clear();
    for (int32_t id : m_Objects)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    m_Objects.clear();
    GetCurrentEventState().Clear();
    ResetOnScreenKeyboard();
    GeneralPasteboardClear();
    GetPlayerShellServices() = s_SavedServices;
    Binding::Application_get_platform::slot.store(s_SavedPlatform);
    m_Input.reset();
    m_PlayMode.Stop();
    // Cleared only after the objects are gone, so an event raised during their destruction still
    // has a vector to go to.
    s_ValueChanges = nullptr;
    s_EndEdits = nullptr;
    UITest::TearDown();
}

InputField* InputFieldTest::NewField(int32_t contentType, float width, float height)
{
    TextRendering::Font* font = NewFontObject(16, true, m_Objects);
    // A fatal assertion can't be used in a function that returns a value, so a missing font fails
    // the test but the field is still built, without one.
    EXPECT_NE(nullptr, font) << "DejaVu Sans is missing";
    GameObject& fieldObject = NewUIObject("Field", nullptr, &m_Canvas->GetGameObject());
    RectOf(fieldObject).SetSizeDelta(Vector2f(width, height));
    GameObject& labelObject = NewUIObject("Label", "CanvasRenderer", &fieldObject);
    RectOf(labelObject).SetSizeDelta(Vector2f(width, height));
    auto* label = reinterpret_cast<VuruzEngine_UI_Text*>(AddScriptComponent(labelObject, VO2ROD_CLASS(VuruzEngine_UI_Text)));
    if (font != nullptr)
        Text_set_font(label, ManagedFontOf(*font));
    auto* field = reinterpret_cast<InputField*>(AddScriptComponent(fieldObject, VO2ROD_CLASS(VuruzEngine_UI_InputField)));
    InputField_set_textComponent(field, label);
    InputField_set_contentType(field, contentType);
    // The listeners are added last, so nothing that the setup above raises is recorded.
    Listen(&field->m_OnValueChanged->base, "ValueChanged");
    Listen(&field->m_OnEndEdit->base, "EndEdit");
    return field;
}

void InputFieldTest::SetPlatform(int32_t platform)
{
    s_Platform = platform;
}

// Only queues the event; the field sees nothing until DeliverKeys. A key without a character, such
// as End, passes 0 as the character, and a character without a key passes 0 as the key code.
void InputFieldTest::QueueKey(int32_t keyCode, uint16_t character, int32_t modifiers)
{
    GUIEvent event(0);
    event.m_Type = kGUIEventKeyDown;
    event.m_KeyCode = static_cast<uint16_t>(keyCode);
    event.m_Character = character;
    event.m_Modifiers = modifiers;
    GetCurrentEventState().Push(event);
}

// Calls the field's handler directly, without a frame of the event system. One call works through
// several queued events in order, so a test can queue a whole sequence first.
void InputFieldTest::DeliverKeys(InputField* field)
{
    InputField_OnUpdateSelected(field, BaseEventData_New(m_System));
}

// The three handlers share one event object, and no pointer-up is sent. The field is not focused
// yet on return: that takes a LateUpdate.
void InputFieldTest::Click(InputField* field)
{
    VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(m_System);
    Selectable_OnPointerEnter(&field->base, data);
    InputField_OnPointerDown(field, data);
    InputField_OnPointerClick(field, data);
}

std::string InputFieldTest::TextOf(InputField* field)
{
    return scripting_string_to_utf8(InputField_get_text(field));
}

// Runs the pending layout and graphic rebuilds that a frame would run. Tests call it before they
// use the label's geometry or the field's mesh.
void InputFieldTest::Pass()
{
    CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
}
