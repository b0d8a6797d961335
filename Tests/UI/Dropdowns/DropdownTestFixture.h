#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// An event system and an 800 x 600 canvas at the origin, with the field transfer that clones use; frames 1/32 s apart
// with game time paused. Roots the managed side makes are destroyed with the test's objects.
class DropdownTest : public ClockedBehaviourFixture
{
protected:
    DropdownTest() : ClockedBehaviourFixture(1.0 / 32.0, 0.0f) {}
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* Add(GameObject& gameObject, ScriptingClass* klass)
    {
        return reinterpret_cast<T*>(AddScript(gameObject, klass));
    }
    ScriptingObject* AddScript(GameObject& gameObject, ScriptingClass* klass);
    // A managed root kept for the tear-down.
    void Keep(VuruzEngine_GameObject* root);
    GameObject& NewRect(const char* name, GameObject* parent);
    static VuruzEngine_GameObject* Managed(GameObject& gameObject);
    static VuruzEngine_RectTransform* RectOf(VuruzEngine_GameObject* gameObject);
    static VuruzEngine_RectTransform* RectOf(const void* component);
    static VuruzEngine_GameObject* ChildNamed(VuruzEngine_GameObject* parent, const char* name);
    static std::string NameOf(const void* engineObject);
    static std::string Text(ScriptingString* text);

    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    GameObject* m_Canvas = nullptr;
};
