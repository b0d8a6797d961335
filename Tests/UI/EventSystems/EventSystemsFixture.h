#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "VuruzEngine/CoreModule/Rect.h"

// Test components of the event-system tests, in the behaviour test image.
// A raycaster that hits the rectangles listed for it, all at distance 0, with an optional camera.
struct UITests_RectRaycaster
{
    VuruzEngine_EventSystems_BaseRaycaster base;
    VuruzEngine_Camera* camera;
};
VO2ROD_DECLARE_CLASS(UITests_RectRaycaster);
// Records every pointer event it receives as "<object>:<event>".
struct UITests_Recorder
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(UITests_Recorder);
// A click handler that records, then throws.
struct UITests_ThrowingClick
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(UITests_ThrowingClick);
// Input with a mouse present; everything else from the engine.
struct UITests_MouseInput
{
    VuruzEngine_EventSystems_BaseInput base;
};
VO2ROD_DECLARE_CLASS(UITests_MouseInput);

// Input whose touches are the scripted ones below, whatever the touch table holds.
struct UITests_ScriptedTouchInput
{
    VuruzEngine_EventSystems_BaseInput base;
};
VO2ROD_DECLARE_CLASS(UITests_ScriptedTouchInput);
std::vector<VuruzEngine_Touch>& UITestScriptedTouches();

std::vector<std::string>& UITestEvents();
// The rectangles a raycaster hits, in the order it appends them; a negative width hits at any position.
void UITestAddHit(UITests_RectRaycaster* raycaster, GameObject& target, VuruzEngine_Rect rect);
void UITestClearHits();

// An event system with a plain input and a standalone module, and one rectangle raycaster, built in
// code; touches go into the engine's touch table and each Step runs one frame.
class EventSystemsFixture : public BehaviourFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* AddScript(GameObject& gameObject, ScriptingClass* klass, bool enabled = true)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass, enabled)));
    }
    static VuruzEngine_GameObject* Managed(GameObject& gameObject);
    // A recording target under the fixture's raycaster.
    GameObject& Target(const char* name, VuruzEngine_Rect rect);
    UITests_RectRaycaster* NewRaycaster(const char* name);
    static void Touch(const void* finger, int32_t phase, float x, float y);
    // Commits the touches of the frame and runs it.
    void Step();
    static std::vector<std::string> TakeEvents();

    std::unique_ptr<TestInputManagerScope> m_Input;
    GameObject* m_SystemObject = nullptr;
    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    UIStandaloneModule* m_Module = nullptr;
    UITests_RectRaycaster* m_Raycaster = nullptr;
};
