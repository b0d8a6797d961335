#pragma once
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// The text widgets under an 800 x 600 canvas with an event system, over the UI and text images, with the
// field transfer that clones use. Frames are 1/32 s of real time apart and game time stands still, so
// only real-time waits and fades move. Roots the factories make are destroyed with the test's objects.
class TextWidgetTest : public ClockedBehaviourFixture
{
protected:
    TextWidgetTest() : ClockedBehaviourFixture(1.0 / 32.0, 0.0f) {}
    void SetUp() override;
    void TearDown() override;

    // The factory's root, kept for the tear-down and placed under the canvas.
    VuruzEngine_GameObject* Place(VuruzEngine_GameObject* root);
    GameObject& NewRect(const char* name, GameObject* parent);
    static VuruzEngine_GameObject* Managed(GameObject& gameObject);
    static VuruzEngine_RectTransform* RectOf(const void* componentOrObject);
    // The child reached by the names, one level each; null when one is missing.
    static VuruzEngine_GameObject* Path(VuruzEngine_GameObject* root, std::initializer_list<const char*> names);
    static std::string NameOf(const void* engineObject);
    static std::string Str(ScriptingString* text);

    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    GameObject* m_Canvas = nullptr;
};
