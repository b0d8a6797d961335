/*
 * Sets up the scripting images, an event system and an 800 by 600 canvas for the dropdown tests,
 * and supplies helpers that cross between native objects and their managed wrappers. Objects
 * recorded by instance ID in m_GameObjects are left to the base fixture. The lookup helpers build
 * on one another: ChildNamed compares through NameOf, which converts through Text.
 */
#include "Tests/UI/Dropdowns/DropdownTestFixture.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

void DropdownTest::SetUp()
{
    ClockedBehaviourFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.AnimationModule.dll", VUZ_UI_LIBRARY_IMAGE},
                                             {0, 2, 0, 2, 2, 2, 0}));
    // The list is a clone of the template, whose script fields the clone must keep.
    InstallManagedFieldTransfer();
    // Both transfer steps come before the first script is added below.
    InitializeManagedTransferers();
    GameObject& systemObject = NewGameObject("EventSystem");
    m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(
        AddScript(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem)));
    m_Canvas = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
    // CreateGameObject is called directly here, so the canvas has to be recorded by hand.
    m_GameObjects.push_back(m_Canvas->GetInstanceID());
    m_Canvas->QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(800.0f, 600.0f));
}

void DropdownTest::TearDown()
{
    // The base teardown runs first, so field transfer stays installed until it has finished.
    ClockedBehaviourFixture::TearDown();
    RemoveManagedFieldTransfer();
}

// Returns the managed wrapper of the loaded script, which callers cast to the managed type
// matching klass.
ScriptingObject* DropdownTest::AddScript(GameObject& gameObject, ScriptingClass* klass)
{
    return GetOrCreateScriptingWrapper(Load(gameObject, klass));
}

void DropdownTest::Keep(VuruzEngine_GameObject* root)
{
    m_GameObjects.push_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(root)));
}

// The parent is required, as it is dereferenced unchecked. The new object is not recorded for
// cleanup, since it belongs to its parent.
GameObject& DropdownTest::NewRect(const char* name, GameObject* parent)
{
    GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
    gameObject.QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), false);
    return gameObject;
}

VuruzEngine_GameObject* DropdownTest::Managed(GameObject& gameObject)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
}

// The cast is unchecked, so the object must really have a RectTransform.
VuruzEngine_RectTransform* DropdownTest::RectOf(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<VuruzEngine_RectTransform*>(GameObject_get_transform(gameObject));
}

// Any pointer other than a managed game object lands in this overload. It must point to a
// component, which the compiler cannot check.
VuruzEngine_RectTransform* DropdownTest::RectOf(const void* component)
{
    return reinterpret_cast<VuruzEngine_RectTransform*>(
        Component_get_transform(static_cast<VuruzEngine_Component*>(const_cast<void*>(component))));
}

// Searches direct children only. The first match wins when names repeat, and null means none
// matched.
VuruzEngine_GameObject* DropdownTest::ChildNamed(VuruzEngine_GameObject* parent, const char* name)
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(parent));
    for (int32_t i = 0; i < Transform_get_childCount(transform); ++i)
    {
        VuruzEngine_Transform* child = Transform_GetChild(transform, i);
        if (NameOf(child) == name)
            return reinterpret_cast<VuruzEngine_GameObject*>(
                Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(child)));
    }
    return nullptr;
}

std::string DropdownTest::NameOf(const void* engineObject)
{
    return Text(EngineObject_get_name(static_cast<VuruzEngine_Object*>(const_cast<void*>(engineObject))));
}

// A null string becomes "<null>", so a failed comparison can tell it from an empty one.
std::string DropdownTest::Text(ScriptingString* text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : std::string("<null>");
}
