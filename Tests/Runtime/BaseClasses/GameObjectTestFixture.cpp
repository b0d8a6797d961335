/*
 * Builds the small engine environment in which game object and component tests run, and takes it
 * down again. SetUp swaps the native hooks of the transform and camera classes for test classes,
 * registers the recording and silent components, and connects the message handler and the
 * transform hierarchy to the functions here. Those functions keep the hierarchy in plain parent
 * and child pointers. Lifecycle calls and messages append text to the one list behind EventLog(),
 * while log output goes to the current ContextLogRecorder. TearDown deletes leftover objects
 * before it removes the services they use.
 */
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include <algorithm>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// These records live for the whole process and are registered again by each SetUp, after the
// object unit has been reset.
Vuruz::Type s_RecordingType;
Vuruz::Type s_DerivedRecordingType;
Vuruz::Type s_SilentType;
// The classes' own hooks while the stand-ins are in.
NativeClassHooks s_OwnTransformHooks;
NativeClassHooks s_OwnRectTransformHooks;
NativeClassHooks s_OwnCameraHooks;

// The cast holds because SetUp registers this callback only for the recording type. The event is
// logged before the test's own hook runs, so events caused by that hook come after it.
void RecordMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    RecordingComponent& self = *static_cast<RecordingComponent*>(receiver);
    EventLog().push_back(self.label + ":" + GetEngineMessageByID(messageID)->GetName());
    if (self.onMessage != nullptr)
        self.onMessage(self);
}

// Unchecked downcast that relies on SetUp having put the test factories in place of the transform
// classes' own. A null pointer stays null.
TestTransform* AsTest(Vuruz::Component* transform)
{
    return static_cast<TestTransform*>(transform);
}

Vuruz::Component* HookGetParent(Vuruz::Component* transform)
{
    return AsTest(transform)->parent;
}

size_t HookGetChildCount(Vuruz::Component* transform)
{
    return AsTest(transform)->children.size();
}

// The index is not checked and must be below the count from HookGetChildCount.
Vuruz::Component* HookGetChild(Vuruz::Component* transform, size_t index)
{
    return AsTest(transform)->children[index];
}

// Appends the source's children behind those of the target and turns their parent pointers round.
// With source [a, b] and target [c] the target ends as [c, a, b] and the source is empty.
void MoveChildren(TestTransform& source, TestTransform& target)
{
    std::vector<TestTransform*> moved;
    // Taking the list out first empties the source and leaves a local copy to walk, so appending
    // cannot disturb the loop.
    moved.swap(source.children);
    for (TestTransform* child : moved)
    {
        child->parent = &target;
        target.children.push_back(child);
    }
}

// Moves the children, and the local value only on request. The parent links of both transforms
// stay as they are.
void HookMerge(Vuruz::Component* source, Vuruz::Component* target, bool copyValues)
{
    MoveChildren(*AsTest(source), *AsTest(target));
    if (copyValues)
        AsTest(target)->localX = AsTest(source)->localX;
}

void HookReplace(Vuruz::Component* oldTransform, Vuruz::Component* newTransform)
{
    TestTransform& from = *AsTest(oldTransform);
    TestTransform& to = *AsTest(newTransform);
    if (from.parent != nullptr)
    {
        // Replaces the pointer in place, so the new transform keeps the sibling position: [a,
        // from, b] becomes [a, to, b].
        std::replace(from.parent->children.begin(), from.parent->children.end(), &from, &to);
        to.parent = from.parent;
        // The parent no longer lists the old transform, so its link back has to go too.
        from.parent = nullptr;
    }
    MoveChildren(from, to);
    to.localX = from.localX;
}

void HookDidReplace(Vuruz::Component*)
{
    EventLog().push_back("replaced");
}
} // namespace

namespace
{
// The log callback is a plain function without context, so it finds its recorder here. Recorders
// must not overlap, because there is one pointer and the destructor sets it to null.
ContextLogRecorder* s_CurrentRecorder = nullptr;

void RecordLog(const LogRecord& record, LogType, bool)
{
    if (s_CurrentRecorder != nullptr)
        s_CurrentRecorder->entries.push_back(ContextLogRecorder::Entry{record.message, record.mode, record.instanceID});
}
} // namespace

ContextLogRecorder::ContextLogRecorder()
{
    s_CurrentRecorder = this;
    // The pointer is set before the callback is registered, so the first record already has a
    // place to go.
    GetGlobalCallbacks().logCallbacks.Register(&RecordLog);
}

ContextLogRecorder::~ContextLogRecorder()
{
    GetGlobalCallbacks().logCallbacks.Unregister(&RecordLog);
    s_CurrentRecorder = nullptr;
}

std::vector<std::string> ContextLogRecorder::Messages() const
{
    std::vector<std::string> messages;
    for (const Entry& entry : entries)
        messages.push_back(entry.message);
    return messages;
}

// The list is created on first use and returned by reference, so tests clear and compare the same
// list that the callbacks fill.
std::vector<std::string>& EventLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

const Vuruz::Type* TestTransform::GetType() const
{
    return &TypeRecords::Transform;
}

const Vuruz::Type* TestTransform::GetStaticType()
{
    return &TypeRecords::Transform;
}

// GetName() gives the game object's name, or the class name when detached, so an entry reads like
// "awake:transform of Hero:8".
void TestTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    EventLog().push_back(std::string("awake:transform of ") + GetName() + ":" + std::to_string(mode));
}

void TestTransform::Deactivate(DeactivateOperation operation)
{
    EventLog().push_back(std::string("deactivate:transform of ") + GetName() + ":" + std::to_string(operation));
}

// Keeps both directions in step: a transform with a parent is listed once among that parent's
// children, and the erase relies on finding it there. Null detaches, and setting the same parent
// again moves the transform to the end of the list.
void TestTransform::SetParent(TestTransform* newParent)
{
    if (parent != nullptr)
        parent->children.erase(std::find(parent->children.begin(), parent->children.end(), this));
    parent = newParent;
    if (parent != nullptr)
        parent->children.push_back(this);
}

const Vuruz::Type* TestRectTransform::GetType() const
{
    return &TypeRecords::RectTransform;
}

const Vuruz::Type* TestRectTransform::GetStaticType()
{
    return &TypeRecords::RectTransform;
}

const Vuruz::Type* RecordingComponent::GetStaticType()
{
    return &s_RecordingType;
}

// Logs first and then calls the test's hook, so what the hook causes appears behind this entry.
// Deactivate follows the same order.
void RecordingComponent::AwakeFromLoad(AwakeFromLoadMode mode)
{
    EventLog().push_back("awake:" + label + ":" + std::to_string(mode));
    if (onAwake != nullptr)
        onAwake(*this);
}

void RecordingComponent::Deactivate(DeactivateOperation operation)
{
    EventLog().push_back("deactivate:" + label + ":" + std::to_string(operation));
    if (onDeactivate != nullptr)
        onDeactivate(*this);
}

// The new mask is written as a decimal number, as in "mask:a:5".
void RecordingComponent::OnMessageMaskChanged(uint32_t newMask)
{
    EventLog().push_back("mask:" + label + ":" + std::to_string(newMask));
}

const Vuruz::Type* DerivedRecordingComponent::GetStaticType()
{
    return &s_DerivedRecordingType;
}

const Vuruz::Type* SilentComponent::GetStaticType()
{
    return &s_SilentType;
}

const Vuruz::Type* TestCamera::GetType() const
{
    return &TypeRecords::Camera;
}

const Vuruz::Type* TestCamera::GetStaticType()
{
    return &TypeRecords::Camera;
}

void GameObjectTest::SetUp()
{
    RunStaticInitializers(); // the message declarations join their registry here
    // The current hooks have to be read before they are overwritten below, because TearDown puts
    // these copies back.
    s_OwnTransformHooks = GetNativeClassHooks(TypeRecords::Transform);
    s_OwnRectTransformHooks = GetNativeClassHooks(TypeRecords::RectTransform);
    s_OwnCameraHooks = GetNativeClassHooks(TypeRecords::Camera);
    SetNativeClassHooks(TypeRecords::Transform,
                        NativeClassHooks{&NativeObjectFactory<TestTransform>,
                                         static_cast<int32_t>(sizeof(TestTransform)), nullptr, nullptr, nullptr});
    SetNativeClassHooks(TypeRecords::RectTransform,
                        NativeClassHooks{&NativeObjectFactory<TestRectTransform>,
                                         static_cast<int32_t>(sizeof(TestRectTransform)), nullptr, nullptr, nullptr});
    SetNativeClassHooks(TypeRecords::Camera,
                        NativeClassHooks{&NativeObjectFactory<TestCamera>, static_cast<int32_t>(sizeof(TestCamera)),
                                         nullptr, nullptr, nullptr});
    // Starts from an empty object unit, so types and objects of an earlier suite do not carry over
    // into the registrations that follow.
    CleanupObjectUnit();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    RegisterTestClass(s_RecordingType, "RecordingComponent", 910001, &TypeRecords::Component,
                      &NativeObjectFactory<RecordingComponent>);
    // Comes after s_RecordingType, which it names as its base.
    RegisterTestClass(s_DerivedRecordingType, "DerivedRecordingComponent", 910002, &s_RecordingType,
                      &NativeObjectFactory<DerivedRecordingComponent>);
    RegisterTestClass(s_SilentType, "SilentComponent", 910003, &TypeRecords::Component,
                      &NativeObjectFactory<SilentComponent>);
    // Runs once the native and the test classes are all registered, so the derived test types take
    // part.
    TypeManager::Get().InitializeAllTypes();

    // Assigns the message IDs before callbacks are registered; RecordMessage later turns such an
    // ID back into a name.
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    // Only the recording type gets callbacks. SilentComponent has none, which is what lets tests
    // check that a message passes a component by.
    handler.RegisterMessageCallback(&s_RecordingType, EngineMessages::OnLayersChanged, &RecordMessage, nullptr);
    handler.RegisterMessageCallback(&s_RecordingType, EngineMessages::OnDidRemoveComponent, &RecordMessage,
                                    &TypeRecords::Component);
    handler.RegisterMessageCallback(&s_RecordingType, EngineMessages::OnTransformParentChanged, &RecordMessage,
                                    nullptr);
    handler.Initialize();

    // Value initialization leaves any hook that is not set below null.
    TransformHierarchyHooks hooks = {};
    hooks.getParent = &HookGetParent;
    hooks.getChildCount = &HookGetChildCount;
    hooks.getChild = &HookGetChild;
    hooks.replaceTransform = &HookReplace;
    hooks.didReplaceTransform = &HookDidReplace;
    hooks.mergeTransform = &HookMerge;
    SetTransformHierarchyHooks(hooks);
    GameObject::InitializeClass();
    // Drops what the setup itself may have logged, so a test starts with an empty list.
    EventLog().clear();
}

void GameObjectTest::TearDown()
{
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    // Collects the remaining objects before deleting them, so the search does not run while
    // objects disappear. This covers what tests created and did not delete.
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    // Comes after the deletions, which still need the hooks and the message handler.
    GameObject::CleanupClass();
    SetTransformHierarchyHooks(TransformHierarchyHooks{});
    GetMessageHandler().Cleanup();
    // The stand-ins must not outlive the fixture: other suites expect these classes absent, or their own.
    SetNativeClassHooks(TypeRecords::Transform, s_OwnTransformHooks);
    SetNativeClassHooks(TypeRecords::RectTransform, s_OwnRectTransformHooks);
    SetNativeClassHooks(TypeRecords::Camera, s_OwnCameraHooks);
    CleanupObjectUnit();
    // Deleting the leftovers can log events of its own, so the list is emptied last.
    EventLog().clear();
}

// The transform is attached before activation, so it takes index 0 and is already there when the
// object becomes active. The caller need not delete the object, since TearDown removes whatever is
// left.
GameObject& GameObjectTest::NewGameObject(const char* name, bool withTransform, bool active)
{
    GameObject* gameObject = static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetName(name);
    if (withTransform)
        Attach<TestTransform>(*gameObject);
    if (active)
        gameObject->SetActive(true);
    return *gameObject;
}

// The game object must have a transform, because the pointer is dereferenced unchecked; one made
// with withTransform false does not qualify.
TestTransform& GameObjectTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<TestTransform*>(gameObject.GetTransformPtr());
}
