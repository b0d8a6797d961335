/*
 * Builds a small object model with two component classes, one that has a message callback and one
 * that has none, and times messages sent to a game object holding eight of them. The model starts
 * once, on the first call to MakeGameObject, and its steps depend on order: types are registered
 * before they are initialized, and the callback is registered before the message handler is
 * initialized. Each benchmark makes its object before the timed loop and destroys it afterwards,
 * so only dispatch is measured. The type records are static and last as long as the program.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// GameObject::SendMessageAny over eight components: the cost of the per-component bit test and
// of the handler calls, with every component handling the message or only one of them.
namespace
{
// GetType and GetStaticType return the same record, the one RegisterBenchClass fills in. That
// record must be registered before Make can produce an object of this class.
class HandlingComponent : public Vuruz::Component
{
public:
    HandlingComponent(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType() { return &s_Type; }
    static Vuruz::Type s_Type;
    int64_t received = 0;
};
Vuruz::Type HandlingComponent::s_Type;

// Has the same shape as HandlingComponent, but no callback is registered for its type, so dispatch
// passes it by.
class QuietComponent : public Vuruz::Component
{
public:
    QuietComponent(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType() { return &s_Type; }
    static Vuruz::Type s_Type;
};
Vuruz::Type QuietComponent::s_Type;

// The cast is valid because this callback is registered for HandlingComponent's type alone.
// Registered for another type, it would increment memory that is not a HandlingComponent's
// counter.
void CountMessage(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    ++static_cast<HandlingComponent*>(receiver)->received;
}

// Clears the description first, so fields not set here are zero. `record` must outlive the type
// manager's use of it, which the static records do. The runtime index starts undefined, as
// registration comes before InitializeAllTypes.
void RegisterBenchClass(Vuruz::Type& record, const char* name, PersistentTypeID id, ObjectFactoryFunction factory)
{
    TypeRegistrationDesc desc = {};
    desc.init.base = &TypeRecords::Component;
    desc.init.factory = factory;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Benchmarks";
    desc.init.persistentTypeID = id;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &record;
    TypeManager::Get().RegisterType(desc);
}

void StartObjectModel()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    TakeBenchmarkObjectModel(__FILE__);
    RunStaticInitializers();
    RegisterNativeClassesByModule();
    // Both types go in before InitializeAllTypes, so it covers them together with the engine's own
    // classes.
    RegisterBenchClass(HandlingComponent::s_Type, "HandlingComponent", 920001, &NativeObjectFactory<HandlingComponent>);
    RegisterBenchClass(QuietComponent::s_Type, "QuietComponent", 920002, &NativeObjectFactory<QuietComponent>);
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    // Registered before Initialize, so that the handler already knows the callback when it is set
    // up.
    handler.RegisterMessageCallback(&HandlingComponent::s_Type, EngineMessages::OnLayersChanged, &CountMessage,
                                    nullptr);
    handler.Initialize();
    GameObject::InitializeClass();
}

// Creates the object through its type record and factory, not with a plain new, so the cast holds
// only if T's record was registered with T's factory.
template <typename T> T* Make()
{
    return static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Eight components, of which the first `handling` handle the message.
GameObject* MakeGameObject(int handling)
{
    // Started here, so either benchmark can run first or on its own.
    StartObjectModel();
    GameObject* gameObject = Make<GameObject>();
    for (int i = 0; i < 8; ++i)
    {
        if (i < handling)
            gameObject->AddComponentAtEnd(*Make<HandlingComponent>());
        else
            gameObject->AddComponentAtEnd(*Make<QuietComponent>());
    }
    gameObject->SetActive(true);
    return gameObject;
}

// Takes the pointer, detaches the component and only then deletes it, so the game object never
// lists a deleted component. Removing index 0 until the count reaches zero needs no index
// bookkeeping. The game object goes last.
void DestroyGameObject(GameObject* gameObject)
{
    while (gameObject->GetComponentCount() > 0)
    {
        Vuruz::Component* component = &gameObject->GetComponentAtIndex(0);
        gameObject->RemoveComponentAtIndex(0);
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}

// One item is one message sent, not one component visited: with 8 handlers an item covers eight
// callback calls, with 0 it covers none.
void BM_SendMessageAny(benchmark::State& state)
{
    GameObject* gameObject = MakeGameObject(static_cast<int>(state.range(0)));
    const MessageData data;
    for (auto _ : state)
        gameObject->SendMessageAny(EngineMessages::OnLayersChanged, data);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(state.range(0)) + " of 8 handle it");
    DestroyGameObject(gameObject);
}
BENCHMARK(BM_SendMessageAny)->Arg(8)->Arg(1)->Arg(0);

// A message that no class handles: eight bit tests and nothing else.
void BM_SendMessageAnyUnhandled(benchmark::State& state)
{
    // Uses the same eight handling components as the first case above, so the only difference is
    // the message.
    GameObject* gameObject = MakeGameObject(8);
    const MessageData data;
    for (auto _ : state)
        gameObject->SendMessageAny(EngineMessages::OnApplicationQuit, data);
    state.SetItemsProcessed(state.iterations());
    DestroyGameObject(gameObject);
}
BENCHMARK(BM_SendMessageAnyUnhandled);
} // namespace
