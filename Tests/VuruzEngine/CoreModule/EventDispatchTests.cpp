/*
 * Tests sending an event to the behaviours on a game object and up its chain of parents.
 * Behaviours that implement a test interface note themselves in s_Heard, and m_Function, an open
 * delegate over the interface method, carries the calls to them. Execute stays on the target,
 * ExecuteHierarchy climbs to the first object with handlers, and GetEventHandler finds such an
 * object without calling it. The list and the one-time hook s_FromHandler are static, so the
 * fixture resets them for each test.
 */
#include <gtest/gtest.h>
#include <gc/gc.h>
#include <functional>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/EventDispatch.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// A test event kind and its handlers. Each call records the receiving handler.
struct DispatchTests_IPointHandler
{
    ScriptingObject header;
};
struct DispatchTests_Pointer
{
    // Adds no fields of its own; what sets this class apart is the interface it is registered with
    // below.
    VuruzEngine_MonoBehaviour base;
};
struct DispatchTests_Thrower
{
    VuruzEngine_MonoBehaviour base;
};

std::vector<ScriptingObject*> s_Heard;
// Run once, by the next pointer handler after it has recorded itself.
std::function<void()> s_FromHandler;

void Pointer_OnPoint(DispatchTests_Pointer* self, ScriptingObject*)
{
    // Notes the address of the managed object header, which is the same pointer Add returns, so
    // the tests can compare the two directly.
    s_Heard.push_back(&self->base.base.base.base.header);
    std::function<void()> once;
    // Emptied before it is called: the hook may dispatch to another pointer handler, which would
    // otherwise run the same hook again without end.
    once.swap(s_FromHandler);
    if (once)
        once();
}
void Thrower_OnPoint(DispatchTests_Thrower* self, ScriptingObject*)
{
    // Noted before the raise, so a handler that fails still counts as called.
    s_Heard.push_back(&self->base.base.base.base.header);
    RaiseCorlibException("System", "InvalidOperationException", "handler failed");
}
} // namespace

VO2ROD_INTERFACE_BEGIN(DispatchTests_IPointHandler, VUZ_BEHAVIOUR_TEST_IMAGE, "DispatchTests", "IPointHandler",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("OnPoint", "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DispatchTests_Pointer, VUZ_BEHAVIOUR_TEST_IMAGE, "DispatchTests", "Pointer",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("DispatchTests.IPointHandler");
    // Virtual, and with the name and signature of the interface method, so that a call through the
    // interface ends up here.
    VO2ROD_METHOD("OnPoint", Pointer_OnPoint, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DispatchTests_Thrower, VUZ_BEHAVIOUR_TEST_IMAGE, "DispatchTests", "Thrower",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("DispatchTests.IPointHandler");
    VO2ROD_METHOD("OnPoint", Thrower_OnPoint, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_MANAGED_TYPE(DispatchTests_IPointHandler*, "DispatchTests.IPointHandler", DispatchTests_IPointHandler);
// Ties the C++ type to the name "Game.Base", which the wrong-type message is later checked for.
VO2ROD_MANAGED_TYPE(BehaviourTests_Base*, "Game.Base", BehaviourTests_Base);

namespace
{
typedef DispatchTests_IPointHandler* PointHandler;
typedef std::vector<ScriptingObject*> Heard;

class EventDispatchTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // Comes before the base setup and the delegate below, which both need the managed runtime
        // and its classes.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        s_Heard.clear();
        s_FromHandler = nullptr;
        // Open over the interface method: the handler argument is the receiver.
        m_Function = reinterpret_cast<EventDispatch_HandlerFunction<PointHandler>*>(ManagedDelegate::Create(
            EventDispatchHandlerFunctionRecords<PointHandler>::Class(), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(DispatchTests_IPointHandler), "OnPoint", 1)));
    }
    void TearDown() override
    {
        // A hook may refer to local variables of the test body, so one that never ran must not
        // survive it.
        s_FromHandler = nullptr;
        BehaviourFixture::TearDown();
    }

    ScriptingObject* Add(GameObject& gameObject, ScriptingClass* klass, bool enabled = true)
    {
        // Loads the native behaviour and returns its managed wrapper, the object a handler notes
        // when it is called.
        return GetOrCreateScriptingWrapper(Load(gameObject, klass, enabled));
    }
    static VuruzEngine_GameObject* Managed(GameObject& gameObject)
    {
        return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
    }
    static void Parent(GameObject& child, GameObject& parent)
    {
        // Goes through the managed Transform call, so both native transforms are first turned into
        // their wrappers.
        Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(child.GetTransformPtr())),
                            reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(parent.GetTransformPtr())));
    }
    // Child, parent and grandparent; only the grandparent handles the event.
    GameObject& Chain(GameObject*& parent, GameObject*& grandparent)
    {
        GameObject& child = NewGameObject("Child");
        parent = &NewGameObject("Parent");
        grandparent = &NewGameObject("Grandparent");
        Parent(child, *parent);
        Parent(*parent, *grandparent);
        // Gives the child a behaviour that doesn't handle the event, so the walk has to pass an
        // object with the wrong components and not just an empty one.
        Add(child, VO2ROD_CLASS(BehaviourTests_Base));
        return child;
    }
    // The event data is null in these dispatches, which works because the test handlers leave that
    // argument alone.
    bool Execute(GameObject& target) { return EventDispatch_Execute<PointHandler>(Managed(target), nullptr, m_Function); }
    VuruzEngine_GameObject* ExecuteHierarchy(GameObject& root)
    {
        return EventDispatch_ExecuteHierarchy<PointHandler>(Managed(root), nullptr, m_Function);
    }

    EventDispatch_HandlerFunction<PointHandler>* m_Function = nullptr;
};

TEST_F(EventDispatchTest, ExecuteCallsTheEnabledHandlersInComponentOrder)
{
    GameObject& target = NewGameObject("Target");
    ScriptingObject* first = Add(target, VO2ROD_CLASS(DispatchTests_Pointer));
    // A disabled handler and a behaviour of another kind sit between the two expected ones, so the
    // result shows both skipping and order.
    Add(target, VO2ROD_CLASS(DispatchTests_Pointer), false);
    Add(target, VO2ROD_CLASS(BehaviourTests_Base));
    ScriptingObject* second = Add(target, VO2ROD_CLASS(DispatchTests_Pointer));
    EXPECT_TRUE(Execute(target));
    EXPECT_EQ(Heard({first, second}), s_Heard);
}

TEST_F(EventDispatchTest, ATargetWithoutAnAcceptingHandlerCallsNothing)
{
    GameObject& disabledOnly = NewGameObject("DisabledOnly");
    Add(disabledOnly, VO2ROD_CLASS(DispatchTests_Pointer), false);
    GameObject& inactive = NewGameObject("Inactive", false);
    Add(inactive, VO2ROD_CLASS(DispatchTests_Pointer));
    EXPECT_FALSE(Execute(disabledOnly));
    EXPECT_FALSE(Execute(inactive));
    // A null target counts as not handled; it returns false and doesn't raise.
    EXPECT_FALSE(EventDispatch_Execute<PointHandler>(nullptr, nullptr, m_Function));
    EXPECT_TRUE(s_Heard.empty());
}

TEST_F(EventDispatchTest, AThrowingHandlerIsLoggedAndTheNextOneRuns)
{
    GameObject& target = NewGameObject("Target");
    // The failing handler is added first, so the second entry in the list proves that the round
    // went on after the exception.
    ScriptingObject* thrower = Add(target, VO2ROD_CLASS(DispatchTests_Thrower));
    ScriptingObject* pointer = Add(target, VO2ROD_CLASS(DispatchTests_Pointer));
    CapturedLogRecords log;
    // The result is true although one handler threw.
    EXPECT_TRUE(Execute(target));
    EXPECT_EQ(Heard({thrower, pointer}), s_Heard);
    // The first managed log of a process may also report its class look-ups: count only ours.
    int logged = 0;
    for (const CapturedLogRecords::Record& record : log.Records())
        logged += record.extraText == "InvalidOperationException" ? 1 : 0;
    EXPECT_EQ(1, logged);
}

TEST_F(EventDispatchTest, ExecuteHierarchyStopsAtTheFirstObjectWithHandlers)
{
    GameObject* parent = nullptr;
    GameObject* grandparent = nullptr;
    GameObject& child = Chain(parent, grandparent);
    // Only the grandparent can take the event now, so the walk has to climb two levels from the
    // child.
    ScriptingObject* handler = Add(*grandparent, VO2ROD_CLASS(DispatchTests_Pointer));
    EXPECT_EQ(Managed(*grandparent), ExecuteHierarchy(child));
    EXPECT_EQ(Heard({handler}), s_Heard);

    // Handlers that all fail still stop the walk.
    s_Heard.clear();
    // The parent is nearer than the grandparent, so its handler takes over. It throws, yet the
    // parent is still returned and the grandparent's handler is not called.
    ScriptingObject* thrower = Add(*parent, VO2ROD_CLASS(DispatchTests_Thrower));
    EXPECT_EQ(Managed(*parent), ExecuteHierarchy(child));
    EXPECT_EQ(Heard({thrower}), s_Heard);
    EXPECT_EQ(nullptr, EventDispatch_ExecuteHierarchy<PointHandler>(nullptr, nullptr, m_Function));
}

TEST_F(EventDispatchTest, ANestedHierarchyDispatchLeavesTheOuterTargetsAlone)
{
    GameObject* parent = nullptr;
    GameObject* grandparent = nullptr;
    GameObject& child = Chain(parent, grandparent);
    // The outer chain is child, parent, grandparent, with the handler at index 1. The inner chain
    // is two objects long and also has its handler at index 1.
    ScriptingObject* outer = Add(*parent, VO2ROD_CLASS(DispatchTests_Pointer));
    Add(*grandparent, VO2ROD_CLASS(DispatchTests_Pointer));
    // A chain of another length whose handler sits at the outer handler's place in its own chain.
    GameObject& otherChild = NewGameObject("OtherChild");
    GameObject& otherRoot = NewGameObject("OtherRoot");
    Parent(otherChild, otherRoot);
    ScriptingObject* inner = Add(otherRoot, VO2ROD_CLASS(DispatchTests_Pointer));

    VuruzEngine_GameObject* innerResult = nullptr;
    // Runs inside the outer handler's call, while the outer walk is still in progress.
    s_FromHandler = [&] { innerResult = ExecuteHierarchy(otherChild); };
    // If the nested walk overwrote the outer chain, index 1 would now be otherRoot and the wrong
    // object would be returned.
    EXPECT_EQ(Managed(*parent), ExecuteHierarchy(child));
    EXPECT_EQ(Managed(otherRoot), innerResult);
    // The grandparent's handler is missing from the list, since the outer walk ended at the
    // parent.
    EXPECT_EQ(Heard({outer, inner}), s_Heard);
}

// The handler, component and chain lists come back to their pools: once warm, a dispatch makes
// no garbage.
TEST_F(EventDispatchTest, AWarmDispatchAllocatesNoManagedMemory)
{
    GameObject* parent = nullptr;
    GameObject* grandparent = nullptr;
    GameObject& child = Chain(parent, grandparent);
    Add(*grandparent, VO2ROD_CLASS(DispatchTests_Pointer));
    // Covers both a dispatch and a plain search, so the lists of either one are part of the
    // measurement.
    auto dispatch = [&]
    {
        EXPECT_EQ(Managed(*grandparent), ExecuteHierarchy(child));
        EXPECT_EQ(Managed(*grandparent), EventDispatch_GetEventHandler<PointHandler>(Managed(child)));
    };
    // The first run may allocate, because the pools fill up here.
    dispatch();
    // Makes room for the eight further entries now, so the vector doesn't grow inside the measured
    // loop.
    s_Heard.reserve(s_Heard.size() + 8);
    // This counter adds up the bytes allocated so far and is not lowered by a collection, so a
    // difference of 0 means that nothing was allocated in between.
    const size_t before = GC_get_total_bytes();
    for (int i = 0; i < 8; ++i)
        dispatch();
    EXPECT_EQ(0u, GC_get_total_bytes() - before);
    // One warm-up run and eight measured ones; the searches add no entries.
    EXPECT_EQ(9u, s_Heard.size());
}

TEST_F(EventDispatchTest, GetEventHandlerFindsTheNearestHandlingObjectWithoutCalling)
{
    GameObject* parent = nullptr;
    GameObject* grandparent = nullptr;
    GameObject& child = Chain(parent, grandparent);
    Add(*grandparent, VO2ROD_CLASS(DispatchTests_Pointer));
    EXPECT_EQ(Managed(*grandparent), EventDispatch_GetEventHandler<PointHandler>(Managed(child)));
    // An inactive object has no handlers: the walk goes on with its parent.
    Add(child, VO2ROD_CLASS(DispatchTests_Pointer));
    // The child now has a handler of its own but is inactive, so the nearest match is still the
    // grandparent.
    child.SetActive(false);
    EXPECT_EQ(Managed(*grandparent), EventDispatch_GetEventHandler<PointHandler>(Managed(child)));
    EXPECT_EQ(nullptr, EventDispatch_GetEventHandler<PointHandler>(nullptr));
    EXPECT_TRUE(s_Heard.empty());
}

TEST_F(EventDispatchTest, WrongArgumentsRaise)
{
    GameObject& target = NewGameObject("Target");
    EXPECT_EQ("System.ArgumentNullException",
              RaisedBy([&] { EventDispatch_CollectHandlers<PointHandler>(Managed(target), nullptr); }).klass);
    // A script of the requested type comes back as the same object, only typed.
    ScriptingObject* script = Add(target, VO2ROD_CLASS(BehaviourTests_Base));
    EXPECT_EQ(reinterpret_cast<BehaviourTests_Base*>(script),
              EventDispatch_ValidateEventData<BehaviourTests_Base*>(script));
    // A string is not a Game.Base. The message has to name both the type that was passed and the
    // one that was wanted.
    const RaisedException wrongType =
        RaisedBy([&] { EventDispatch_ValidateEventData<BehaviourTests_Base*>(&scripting_string_new("x")->object); });
    EXPECT_EQ("System.ArgumentException", wrongType.klass);
    EXPECT_NE(std::string::npos, wrongType.message.find("System.String")) << wrongType.message;
    EXPECT_NE(std::string::npos, wrongType.message.find("Game.Base")) << wrongType.message;
    // Null raises a different exception from a wrong type, so callers can tell the two apart.
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { EventDispatch_ValidateEventData<BehaviourTests_Base*>(nullptr); }).klass);
}
} // namespace
