/*
 * Supplies the event system tests with a scripted world: a raycaster that answers from a list of
 * rectangles, components that record the events they get, and inputs that report a mouse or
 * prepared touches. SetUp builds an event system with its input module and one raycaster, and runs
 * a frame so that the module is current before a test begins. A test then adds targets, queues
 * touches and steps; the step commits the touches, the module raycasts, and the recorders append
 * "name:event" strings that the test takes. The hits, touches and events live in static lists, so
 * SetUp empties them for each test.
 */
#include "Tests/UI/EventSystems/EventSystemsFixture.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "UI/EventSystems/RaycasterManager.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// One answer of a raycaster. The raycaster and target are plain pointers, so an entry must not be
// used after its objects are destroyed.
struct ListedHit
{
    ScriptingObject* raycaster;
    GameObject* target;
    // In screen coordinates; a negative width makes the entry hit everywhere.
    VuruzEngine_Rect rect;
};
// Shared by all raycasters; each picks out its own entries.
std::vector<ListedHit> s_Hits;

// The name of the object the component sits on, which is how recorded events tell targets apart.
std::string NameOf(void* component)
{
    return scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(UIGameObjectOf(component))));
}

// Adds a result for each listed entry of this raycaster that holds the pointer, in the order the
// entries were added.
void RectRaycaster_Raycast(UITests_RectRaycaster* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                           UIRaycastResults* results)
{
    for (ListedHit& hit : s_Hits)
    {
        // The width is tested first, so a rectangle that stands for everywhere is never asked
        // whether it contains the point.
        const bool inside = hit.rect.width < 0.0f || Rect_Contains(&hit.rect, eventData->position);
        if (hit.raycaster != reinterpret_cast<ScriptingObject*>(self) || !inside)
            continue;
        VuruzEngine_EventSystems_RaycastResult result{};
        result.m_GameObject = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(hit.target));
        result.module = &self->base;
        result.screenPosition = eventData->position;
        // The number of results already in the list, so the indices follow list order: with two
        // results present, the next one gets 2.
        result.index = static_cast<float>(List_get_Count(results));
        List_Add(results, result);
    }
}

VuruzEngine_Camera* RectRaycaster_get_eventCamera(UITests_RectRaycaster* self)
{
    return self->camera;
}

// Each use defines one handler. The adjacent literals join, so "click" on an object named Target
// records "Target:click".
#define UI_TEST_RECORD(Method, text)                                                      \
    void Recorder_##Method(UITests_Recorder* self, ScriptingObject*)                      \
    {                                                                                    \
        UITestEvents().push_back(NameOf(self) + ":" text);                                \
    }
UI_TEST_RECORD(OnPointerEnter, "enter")
UI_TEST_RECORD(OnPointerExit, "exit")
UI_TEST_RECORD(OnPointerDown, "down")
UI_TEST_RECORD(OnPointerUp, "up")
UI_TEST_RECORD(OnPointerClick, "click")
UI_TEST_RECORD(OnBeginDrag, "begin-drag")
UI_TEST_RECORD(OnDrag, "drag")
UI_TEST_RECORD(OnEndDrag, "end-drag")
#undef UI_TEST_RECORD

void ThrowingClick_OnPointerClick(UITests_ThrowingClick* self, ScriptingObject*)
{
    // Recorded before the raise, which does not return; otherwise the tests could not see that the
    // handler had run.
    UITestEvents().push_back(NameOf(self) + ":throwing-click");
    RaiseCorlibException("System", "InvalidOperationException", "click handler failed");
}

// Reports a mouse whatever the machine running the tests has.
bool MouseInput_get_mousePresent(UITests_MouseInput*)
{
    return true;
}
// The count and GetTouch read the same list, so the valid indices are 0 to one less than this.
int32_t ScriptedTouchInput_get_touchCount(UITests_ScriptedTouchInput*)
{
    return static_cast<int32_t>(UITestScriptedTouches().size());
}

VuruzEngine_Touch ScriptedTouchInput_GetTouch(UITests_ScriptedTouchInput*, int32_t index)
{
    // at() throws for an index past the end, and a negative one turns into a huge unsigned value
    // that is refused as well.
    return UITestScriptedTouches().at(static_cast<size_t>(index));
}
} // namespace

// A literal, so that it can be joined at compile time with further parameter types, as in the
// raycaster's signature.
#define UI_POINTER "VuruzEngine.EventSystems.PointerEventData"

VO2ROD_CLASS_BEGIN(UITests_RectRaycaster, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "RectRaycaster",
                   VO2ROD_DEF(VuruzEngine_EventSystems_BaseRaycaster), kTypeAttrPublic)
    VO2ROD_FIELD(camera, "VuruzEngine.Camera", kFieldAttrPublic | kFieldAttrNotSerialized);
    // Virtual, so calls made through the base raycaster type reach the scripted version.
    VO2ROD_METHOD("Raycast", RectRaycaster_Raycast, "System.Void",
                  UI_POINTER ",System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_eventCamera", RectRaycaster_get_eventCamera, "VuruzEngine.Camera", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UITests_Recorder, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "Recorder", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const uint32_t handler = kMethodAttrPublic | kMethodAttrVirtual;
    // Each interface listed here is matched by one of the methods below; a new event needs both,
    // and a use of the recording macro.
    builder.Interface("VuruzEngine.EventSystems.IPointerEnterHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerExitHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerDownHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerUpHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.IBeginDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IEndDragHandler");
    VO2ROD_METHOD("OnPointerEnter", Recorder_OnPointerEnter, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnPointerExit", Recorder_OnPointerExit, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnPointerDown", Recorder_OnPointerDown, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnPointerUp", Recorder_OnPointerUp, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnPointerClick", Recorder_OnPointerClick, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnBeginDrag", Recorder_OnBeginDrag, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnDrag", Recorder_OnDrag, "System.Void", UI_POINTER, handler);
    VO2ROD_METHOD("OnEndDrag", Recorder_OnEndDrag, "System.Void", UI_POINTER, handler);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UITests_ThrowingClick, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "ThrowingClick",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    // Takes clicks only, so on an object with a recorder it affects no other event.
    VO2ROD_METHOD("OnPointerClick", ThrowingClick_OnPointerClick, "System.Void", UI_POINTER,
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UITests_MouseInput, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "MouseInput",
                   VO2ROD_DEF(VuruzEngine_EventSystems_BaseInput), kTypeAttrPublic)
    VO2ROD_METHOD("get_mousePresent", MouseInput_get_mousePresent, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UITests_ScriptedTouchInput, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "ScriptedTouchInput",
                   VO2ROD_DEF(VuruzEngine_EventSystems_BaseInput), kTypeAttrPublic)
    VO2ROD_METHOD("get_touchCount", ScriptedTouchInput_get_touchCount, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    // Overridden together with the count, so that the two describe the same scripted touches.
    VO2ROD_METHOD("GetTouch", ScriptedTouchInput_GetTouch, "VuruzEngine.Touch", "System.Int32",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

std::vector<VuruzEngine_Touch>& UITestScriptedTouches()
{
    // Created on first use and returned by reference, so callers fill the very list the scripted
    // input reads.
    static std::vector<VuruzEngine_Touch> touches;
    return touches;
}

std::vector<std::string>& UITestEvents()
{
    // One list for all recorders, which keeps the order of events across different objects.
    static std::vector<std::string> events;
    return events;
}

// Stores the target's address, so the target has to stay alive until the hits are cleared. Entries
// are never merged: adding the same target twice gives two results.
void UITestAddHit(UITests_RectRaycaster* raycaster, GameObject& target, VuruzEngine_Rect rect)
{
    s_Hits.push_back({reinterpret_cast<ScriptingObject*>(raycaster), &target, rect});
}

void UITestClearHits()
{
    s_Hits.clear();
}

// Builds the world in dependency order: the runtime, the base fixture, the script manager, the
// input, and then the objects whose scripts need all of these.
void EventSystemsFixture::SetUp()
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    BehaviourFixture::SetUp();
    if (HasFatalFailure())
        return;
    // The script manager also knows the UI library's classes.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                              VUZ_UI_LIBRARY_IMAGE},
                                             {0, 2, 0, 0}));
    // In place before the event system and its module are created and before the first step.
    m_Input.reset(new TestInputManagerScope());
    // The static lists may still hold entries from the previous test.
    UITestEvents().clear();
    UITestScriptedTouches().clear();
    UITestClearHits();
    m_SystemObject = &NewGameObject("EventSystem");
    m_System = AddScript<VuruzEngine_EventSystems_EventSystem>(*m_SystemObject,
                                                                VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem));
    // On the same object as the input module.
    AddScript<VuruzEngine_EventSystems_BaseInput>(*m_SystemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseInput));
    m_Module = AddScript<UIStandaloneModule>(*m_SystemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_StandaloneInputModule));
    m_Raycaster = NewRaycaster("Raycaster");
    // The pointers are checked before the module's fields are written below.
    ASSERT_NE(nullptr, m_System);
    ASSERT_NE(nullptr, m_Module);
    ASSERT_NE(nullptr, m_Raycaster);
    // Running from the first frame on, and without axes to read: the tests drive pointers only.
    m_Module->m_ForceModuleActive = true;
    EventSystem_set_sendNavigationEvents(m_System, false);
    // The event system chooses its module while it runs a frame, so the check after this would
    // fail without the step.
    Step();
    ASSERT_EQ(&m_Module->base.base, EventSystem_get_currentInputModule(m_System));
}

// The hits go first because they point at objects the base tear-down destroys. The input scope
// goes last, so it is still there while the behaviours are torn down.
void EventSystemsFixture::TearDown()
{
    UITestClearHits();
    BehaviourFixture::TearDown();
    m_Input.reset();
}

// Returns the object's existing managed wrapper, or makes one if it has none yet.
VuruzEngine_GameObject* EventSystemsFixture::Managed(GameObject& gameObject)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
}

// An object that records its events and is hit by the fixture's own raycaster within the
// rectangle. Targets added earlier come earlier in the results.
GameObject& EventSystemsFixture::Target(const char* name, VuruzEngine_Rect rect)
{
    GameObject& target = NewGameObject(name);
    Load(target, VO2ROD_CLASS(UITests_Recorder));
    UITestAddHit(m_Raycaster, target, rect);
    return target;
}

// Each raycaster gets its own object. It hits nothing until entries are added for it.
UITests_RectRaycaster* EventSystemsFixture::NewRaycaster(const char* name)
{
    return AddScript<UITests_RectRaycaster>(NewGameObject(name), VO2ROD_CLASS(UITests_RectRaycaster));
}

// Only queues the event: nothing sees it until Step commits the table. The finger pointer is the
// touch's identity, so the same pointer has to be passed through all phases of one touch.
void EventSystemsFixture::Touch(const void* finger, int32_t phase, float x, float y)
{
    TouchEvent event = {};
    event.deviceTouch = finger;
    event.phase = phase;
    event.positionX = x;
    event.positionY = y;
    // Each scripted touch is a single tap.
    event.tapCount = 1;
    GetTouchTable().AddEvent(event);
}

void EventSystemsFixture::Step()
{
    // Committed before the frame, so the input module sees the queued touches in this very step.
    GetTouchTable().Commit();
    Frame();
}

// Hands over the recorded events and leaves the shared list empty, so each call covers only what
// happened since the last one.
std::vector<std::string> EventSystemsFixture::TakeEvents()
{
    std::vector<std::string> events;
    events.swap(UITestEvents());
    return events;
}
