/*
 * Prepares a managed runtime, an event system and a canvas for the widget tests, and offers
 * helpers that build and look up objects across the native and managed sides. SetUp works in
 * order: the images, then the field transfer, then the objects whose classes come from those
 * images. The ids of the canvas and of roots given to Place are collected in m_GameObjects.
 * TearDown lets the base finish first and removes the field transfer last.
 */
#include "Tests/Typeset/Widgets/TextWidgetFixture.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Typeset/TypesetImage.h"
#include "UI/DefaultControls/DefaultControls.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

void TextWidgetTest::SetUp()
{
    ClockedBehaviourFixture::SetUp();
    if (HasFatalFailure())
        return;
    // The image names and the numbers below them both have eight entries, so a new image needs an
    // entry in both lists.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.AnimationModule.dll", VUZ_UI_LIBRARY_IMAGE,
                                              VUZ_TYPESET_IMAGE},
                                             {0, 2, 0, 2, 2, 2, 0, 0}));
    InstallManagedFieldTransfer();
    InitializeManagedTransferers();
    GameObject& systemObject = NewGameObject("EventSystem");
    m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(GetOrCreateScriptingWrapper(
        Load(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem))));
    // The null ends the variable list of component names and must stay last.
    m_Canvas = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
    // The canvas is made directly with CreateGameObject, so its id has to be noted here.
    m_GameObjects.push_back(m_Canvas->GetInstanceID());
    m_Canvas->QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(800.0f, 600.0f));
}

void TextWidgetTest::TearDown()
{
    ClockedBehaviourFixture::TearDown();
    RemoveManagedFieldTransfer();
}

VuruzEngine_GameObject* TextWidgetTest::Place(VuruzEngine_GameObject* root)
{
    // The root is noted and then returned unchanged, so a factory call can be wrapped in Place
    // directly.
    m_GameObjects.push_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(root)));
    DefaultControls_SetParentAndAlign(root, Managed(*m_Canvas));
    return root;
}

// The parent must not be null, as it is used at once. The new object's id is not noted: it is
// destroyed along with its parent, which must therefore be a noted object or lie under one.
GameObject& TextWidgetTest::NewRect(const char* name, GameObject* parent)
{
    GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
    gameObject.QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), false);
    return gameObject;
}

VuruzEngine_GameObject* TextWidgetTest::Managed(GameObject& gameObject)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
}

VuruzEngine_RectTransform* TextWidgetTest::RectOf(const void* componentOrObject)
{
    auto* object = static_cast<ScriptingObject*>(const_cast<void*>(componentOrObject));
    // Game objects and components reach their transform through different calls, so the type is
    // tested first and anything else is taken for a component. The final cast is unchecked: the
    // object must really have a RectTransform.
    if (EngineObject_AsType(object, VO2ROD_CLASS(VuruzEngine_GameObject)) != nullptr)
        return reinterpret_cast<VuruzEngine_RectTransform*>(
            GameObject_get_transform(reinterpret_cast<VuruzEngine_GameObject*>(object)));
    return reinterpret_cast<VuruzEngine_RectTransform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(object)));
}

VuruzEngine_GameObject* TextWidgetTest::Path(VuruzEngine_GameObject* root, std::initializer_list<const char*> names)
{
    VuruzEngine_GameObject* at = root;
    for (const char* name : names)
    {
        // A name that was not found ends the walk with null before the next level is read. With no
        // names at all the root itself is returned.
        if (at == nullptr)
            return nullptr;
        auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(at));
        VuruzEngine_GameObject* next = nullptr;
        // The first child with the name wins, as the loop stops once next is set. Children are
        // visited by index, so inactive ones such as a dropdown's template are found too.
        for (int32_t i = 0; i < Transform_get_childCount(transform) && next == nullptr; ++i)
        {
            VuruzEngine_Transform* child = Transform_GetChild(transform, i);
            if (NameOf(child) == name)
                next = reinterpret_cast<VuruzEngine_GameObject*>(
                    Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(child)));
        }
        at = next;
    }
    return at;
}

std::string TextWidgetTest::NameOf(const void* engineObject)
{
    return Str(EngineObject_get_name(static_cast<VuruzEngine_Object*>(const_cast<void*>(engineObject))));
}

std::string TextWidgetTest::Str(ScriptingString* text)
{
    // A null string gets a text of its own, so an expectation can tell it from an empty string and
    // print it when it fails.
    return text != nullptr ? scripting_string_to_utf8(text) : std::string("<null>");
}
