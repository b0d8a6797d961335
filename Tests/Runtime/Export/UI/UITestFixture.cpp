/*
 * Brings up what a UI test needs around the bindings and builds the objects it works on. The class
 * set-up runs once per process, while the screen and the Mono manager are made for each test and
 * taken down after it. Objects made without a parent are remembered by instance ID, and TearDown
 * destroys them before it takes the managers away.
 */
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

void UITest::SetUp()
{
    InstallInternalCallTable();
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // A function-local static runs its initializer once, so later tests in the same process skip
    // these steps and use the classes as they were left.
    static const bool s_ClassesInitialized = []
    {
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        return true;
    }();
    (void)s_ClassesInitialized;
    ASSERT_NE(nullptr, UI::GetCanvasManager());
    InitScreenManager(new FixedScreen(1024, 768));
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll"},
                                             {0, 2, 2, 2}));
}

void UITest::TearDown()
{
    // By id: destroying a parent has already destroyed its children.
    for (int32_t id : m_Roots)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    // Comes after the loop, so script components are destroyed while their manager is still there.
    DestroyTestMonoManager();
    ReleaseScreenManager();
}

GameObject& UITest::NewUIObject(const char* name, const char* component, GameObject* parent)
{
    // The component names are a variable argument list that ends with a null.
    GameObject& go = component != nullptr ? CreateGameObject(name, "RectTransform", component, nullptr)
                                          : CreateGameObject(name, "RectTransform", nullptr);
    // A child is not recorded, because it is destroyed together with its parent.
    if (parent != nullptr)
        RectOf(go).SetParent(&RectOf(*parent), false);
    else
        m_Roots.push_back(go.GetInstanceID());
    return go;
}

UI::Canvas& UITest::NewCanvas(const char* name, int32_t renderMode, GameObject* parent)
{
    GameObject& go = NewUIObject(name, "Canvas", parent);
    UI::Canvas& canvas = *go.QueryComponent<UI::Canvas>();
    canvas.SetRenderMode(renderMode);
    return canvas;
}

ScriptingObjectPtr UITest::Wrap(Object* object)
{
    return GetOrCreateScriptingWrapper(object);
}

// The order matters: the behaviour is attached to its object, enabled and given its managed
// instance before it is awakened, so code run by the awake step finds all three in place.
ScriptingObjectPtr UITest::AddScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    core::string error;
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
    EXPECT_NE(nullptr, component) << error.c_str();
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return behaviour.GetInstance();
}
