/*
 * Checks how objects and whole game object trees are cloned: what is copied, which references move
 * to the copy, where the copy is placed and in what order its parts wake. The fixture builds a
 * small awake tree beside an outside object and installs hooks that record wakes, messages, scene
 * moves and log entries in shared vectors. A test clones part of the tree and compares the copy
 * with its source and with those records. SetUp empties the records, and BuildSample empties the
 * events and moves once more after waking the sample, so what a test finds there comes from its
 * own calls.
 */
#include <gtest/gtest.h>
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// Wakes and messages share one list, so a test can also check their order relative to each other.
std::vector<std::string> s_Events;

// A component with plain data and two references, recording its awake.
Vuruz::Type s_ProbeType;
class Probe : public Vuruz::Component
{
public:
    Probe(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_ProbeType; }
    static const Vuruz::Type* GetStaticType() { return &s_ProbeType; }
    // A wake in any mode but the run-time one adds a suffix to the label, so it fails the same
    // comparisons that check the order.
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Vuruz::Component::AwakeFromLoad(mode);
        s_Events.push_back(std::string(m_Label.c_str()) + (mode == kAwakeFromLoadCreatedAtRunTime ? "" : " (mode?)"));
        // This comes last, because the probe goes away with its game object and must not be used
        // afterwards. A probe without a game object has nothing to destroy.
        if (m_DestroyOwnGameObject && GetGameObjectPtr() != nullptr)
            DestroyObjectInternal(GetGameObjectPtr());
    }
    DECLARE_OBJECT_TRANSFER()

    float m_Value = 0.0f;
    core::string m_Label;
    // In the sample this points into the cloned tree and m_Outside points beside it. The fields
    // are of the same type, so the cloner can tell them apart only by their targets.
    PPtr<Object> m_Target;
    PPtr<Object> m_Outside;
    bool m_DestroyOwnGameObject = false;
    int32_t m_ExecutionOrder = 0;
};

// Cloning goes through this function, so a field that is not transferred here keeps its default in
// the copy. The order of the calls is the layout of the stream, with the base class first.
template <class TransferFunction> void Probe::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Label, "m_Label");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Outside, "m_Outside");
    transfer.Transfer(m_DestroyOwnGameObject, "m_DestroyOwnGameObject");
    // The flag takes a single byte, so the stream is aligned again before the four-byte integer.
    transfer.Align();
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
}
IMPLEMENT_OBJECT_TRANSFER(Probe)

// The same, woken in the script queue by its execution order.
Vuruz::Type s_ScriptProbeType;
// Adds a type and nothing else. The type is what QueueOfType goes by, so this probe wakes with the
// scripts while a plain one does not.
class ScriptProbe : public Probe
{
public:
    ScriptProbe(MemLabelId label, ObjectCreationMode mode) : Probe(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_ScriptProbeType; }
    static const Vuruz::Type* GetStaticType() { return &s_ScriptProbeType; }
};

// Only script probes are sent to the script queue. For other types the answer is kQueueCount,
// which names no queue.
int QueueOfType(const Vuruz::Type* type)
{
    return type == &s_ScriptProbeType ? AwakeQueue::kScriptQueue : AwakeQueue::kQueueCount;
}

int ExecutionOrderOf(Object& object)
{
    // The cast holds because ScriptProbe is the one type that QueueOfType puts in the script
    // queue.
    return static_cast<Probe&>(object).m_ExecutionOrder;
}

// Takes the place of a scene with nothing but a list of roots. Its address is passed around as a
// RuntimeScene pointer, which works as long as only the hooks below look inside.
struct FakeScene
{
    // The head must be linked up before the first root is inserted next to it.
    FakeScene() { roots.InitializeAsHead(); }
    RuntimeScene* Get() { return reinterpret_cast<RuntimeScene*>(this); }
    ListNode<Transform> roots;
};

FakeScene* s_Scene = nullptr;

RuntimeScene* CurrentScene()
{
    return s_Scene != nullptr ? s_Scene->Get() : nullptr;
}

void AddRoot(RuntimeScene& scene, Transform& root)
{
    // A root that is already in a list stays where it is. Inserting its node a second time would
    // break the links of the list it is in.
    if (root.GetSceneRootNode().IsInList())
        return;
    // Inserting before the head of the ring puts the root at the end, so roots keep the order in
    // which they were added.
    ListNode<Transform>::InsertBefore(reinterpret_cast<FakeScene&>(scene).roots, root.GetSceneRootNode());
    root.SetSceneInternal(&scene);
}

std::vector<GameObject*> s_Moved;

// Notes which root was to be moved and leaves the lists alone.
void MoveRoot(GameObject& gameObject, RuntimeScene*, RuntimeScene*)
{
    s_Moved.push_back(&gameObject);
}

// Stores the receiver and the message as one string, such as "Parent:OnTransformChildrenChanged".
void RecordMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    s_Events.push_back(std::string(receiver->GetName()) + ":" + GetEngineMessageByID(messageID)->GetName());
}

struct LoggedError
{
    std::string message;
    int32_t instanceID;
};
std::vector<LoggedError> s_Errors;

// Keeps the instance ID beside the text, because some errors must name the object they are about
// and others must not.
void RecordLog(const LogRecord& record, LogType, bool)
{
    s_Errors.push_back(LoggedError{record.message, record.instanceID});
}

// Compared in full with the logged text, so a change of wording in the cloner has to be repeated
// here.
const char* const kPersistentParentError =
    "Cannot instantiate objects with a parent which is persistent. New object will be created without a parent.";
const char* const kDestroyedParentError =
    "Cannot instantiate objects with a parent which is being destroyed. New object will be created without a "
    "parent.";
} // namespace

class CloneTest : public TransformTest
{
protected:
    void RegisterTestTypes() override
    {
        // The plain probe is registered first, because the script probe names it as its base type.
        RegisterTestClass(s_ProbeType, "CloneProbe", 920001, &TypeRecords::Component, &NativeObjectFactory<Probe>);
        RegisterTestClass(s_ScriptProbeType, "CloneScriptProbe", 920002, &s_ProbeType,
                          &NativeObjectFactory<ScriptProbe>);
    }
    void RegisterMessageHandlers(MessageHandler& handler) override
    {
        handler.RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnTransformChildrenChanged,
                                        &RecordMessage, nullptr);
    }
    void SetUp() override
    {
        TransformTest::SetUp();
        s_Events.clear();
        s_Errors.clear();
        s_Moved.clear();
        s_Scene = &m_Scene;
        // The hooks and queue functions have to be in place before BuildSample, whose roots join
        // m_Scene through AddRoot and whose probes wake through the queue.
        SetTransformSceneHooks(TransformSceneHooks{&CurrentScene, &AddRoot, &MoveRoot, nullptr});
        AwakeQueue::SetTypeQueueFunction(&QueueOfType);
        AwakeQueue::SetExecutionOrderFunction(&ExecutionOrderOf);
        GetGlobalCallbacks().logCallbacks.Register(&RecordLog);
        BuildSample();
    }
    void TearDown() override
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&RecordLog);
        AwakeQueue::SetTypeQueueFunction(nullptr);
        AwakeQueue::SetExecutionOrderFunction(nullptr);
        // The hooks lead to m_Scene, which belongs to the fixture, so they are emptied before it
        // goes away.
        SetTransformSceneHooks(TransformSceneHooks{});
        s_Scene = nullptr;
        // Deleting objects does not run their clean-up, so their hierarchies leave the list here.
        while (!Dispatch().GetChangedHierarchies().empty())
            Dispatch().RemoveHierarchy(*Dispatch().GetChangedHierarchies()[0]);
        TransformTest::TearDown();
    }

    // Makes a transform with a named game object but doesn't wake it. The caller wakes the root
    // once its tree is complete.
    Transform& Named(const char* name, Transform* parent = nullptr)
    {
        Transform& t = parent != nullptr ? NewChild(*parent) : NewTransform();
        Attach(t, name);
        return t;
    }
    // The probe is attached but not woken. Added to an object that is already awake it records
    // nothing, so only its copy shows up in s_Events.
    template <typename T> T& AddProbe(Transform& t, const char* label)
    {
        T& probe = *static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject,
                                            kCreateObjectDefault));
        probe.m_Label = label;
        t.GetGameObjectPtr()->AppendComponentPair(probe);
        return probe;
    }
    static GameObject& Go(Transform& t) { return *t.GetGameObjectPtr(); }
    static Transform& TransformOf(Object* object) { return *static_cast<Transform*>(GetTransformOfObject(object)); }
    // The game object must have a probe, since the result of the query is used unchecked.
    static Probe& ProbeOf(Transform& t) { return *static_cast<Probe*>(Go(t).QueryComponentByType(&s_ProbeType)); }

    // Root { A (probe), B (probe) } beside Outside, all awake in the scene, with distinct local values.
    void BuildSample()
    {
        root = &Named("Root");
        a = &Named("A", root);
        b = &Named("B", root);
        outside = &Named("Outside");
        Probe& pa = AddProbe<Probe>(*a, "a");
        pa.m_Value = 1.5f;
        // A refers to a game object and B to a transform, inside the tree and outside it. That
        // covers both kinds of target, and a link up to the root as well as one between siblings.
        pa.m_Target = PPtr<Object>(&Go(*root));
        pa.m_Outside = PPtr<Object>(&Go(*outside));
        Probe& pb = AddProbe<Probe>(*b, "b");
        pb.m_Target = PPtr<Object>(a);
        pb.m_Outside = PPtr<Object>(outside);
        Awake(*root);
        Awake(*outside);
        // Each transform differs from the others in its values, so a copy filled from the wrong
        // source can't pass.
        root->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        a->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
        a->SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        b->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        // Waking the sample has recorded the probes' own wakes, which would mix with those of the
        // clones.
        s_Events.clear();
        s_Moved.clear();
    }

    // The clone's root transform, checked to be a new, valid hierarchy of the source's shape.
    Transform& CheckCopyOfSample(Object* clone)
    {
        EXPECT_NE(clone, nullptr);
        Transform& copy = TransformOf(clone);
        // A copy without a parent needs a hierarchy of its own. If it shared the source's, it
        // would still be part of the source's tree.
        EXPECT_NE(copy.GetTransformHierarchyNoSync(), root->GetTransformHierarchyNoSync());
        EXPECT_TRUE(HierarchyIsValid(*copy.GetTransformHierarchyNoSync()));
        return copy;
    }

    FakeScene m_Scene;
    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* outside = nullptr;
};

// The binary stream round trip that cloning builds on, object links included.
TEST_F(CloneTest, AGameObjectAndItsTransformsReadBackFromTheBinaryStreamUnchanged)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    // Writes one object and reads the bytes into another without changing any reference on the
    // way. The links in the target therefore lead to the source's own relatives, which is what the
    // checks below expect.
    auto copyThroughStream = [&stream](Object& from, Object& to)
    {
        BinaryStreamWriteTransfer write;
        write.GetCachedWriter().InitWrite(&stream);
        from.Transfer(write);
        // The write is completed before the reader is set up, because the reader is given the
        // final length and the blocks of the stream.
        ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
        MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(stream.GetFileLength()),
                                      BlockMemoryCacheWriter::kBlockSize);
        BinaryStreamReadTransfer read;
        read.GetCachedReader().Init(&blocks, 0, stream.GetFileLength());
        to.Transfer(read);
        EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
        // The reader must stop exactly at the end. A field that is written but not read, or read
        // with another size, shows up here.
        EXPECT_EQ(read.GetCachedReader().End(), stream.GetFileLength());
    };
    for (Transform* original : {root, a, b})
    {
        SCOPED_TRACE(Go(*original).GetName());
        GameObject& gameObject = *static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        copyThroughStream(Go(*original), gameObject);
        EXPECT_STREQ(gameObject.GetName(), Go(*original).GetName());
        ASSERT_EQ(gameObject.GetComponentCount(), Go(*original).GetComponentCount());
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            // The same address is right here: a plain round trip keeps the reference, and only
            // cloning replaces it.
            EXPECT_EQ(&gameObject.GetComponentAtIndex(i), &Go(*original).GetComponentAtIndex(i));
            EXPECT_EQ(gameObject.GetComponentTypeIndexAtIndex(i), Go(*original).GetComponentTypeIndexAtIndex(i));
        }

        Transform& transform = NewTransform();
        copyThroughStream(*original, transform);
        // The tolerance is zero, since a binary copy has no rounding to excuse.
        EXPECT_TRUE(VectorNear(transform.m_LocalPosition, original->GetLocalPosition(), 0.0f));
        EXPECT_TRUE(QuaternionNear(transform.m_LocalRotation, original->GetLocalRotation(), 0.0f));
        EXPECT_TRUE(VectorNear(transform.m_LocalScale, original->GetLocalScale(), 0.0f));
        // The parent and children are read as links only. The relatives themselves still belong to
        // the original.
        EXPECT_EQ(transform.GetParent(), original->GetParent());
        ASSERT_EQ(transform.GetChildrenCount(), original->GetChildrenCount());
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            EXPECT_EQ(&transform.GetChild(i), &original->GetChild(i));
    }
}

TEST_F(CloneTest, CloningAGameObjectCopiesItsSubtreeAndRedirectsInnerReferences)
{
    // New roots would otherwise join this one.
    FakeScene newest;
    // Makes another scene the current one, so the copy ends up in m_Scene only if the cloner takes
    // the scene from the source.
    s_Scene = &newest;
    Object* clone = CloneObject(&Go(*root));
    ASSERT_TRUE(clone != nullptr && clone->Is<GameObject>());
    Transform& copy = CheckCopyOfSample(clone);
    ASSERT_EQ(copy.GetChildrenCount(), 2u);
    Transform& copyA = copy.GetChild(0);
    Transform& copyB = copy.GetChild(1);

    // Only the result is renamed.
    struct NameCase
    {
        Transform* original;
        Transform* copy;
        const char* name;
    };
    for (const NameCase& c : {NameCase{root, &copy, "Root(Clone)"}, NameCase{a, &copyA, "A"}, NameCase{b, &copyB, "B"}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_NE(&Go(*c.copy), &Go(*c.original));
        EXPECT_STREQ(Go(*c.copy).GetName(), c.name);
        ASSERT_EQ(Go(*c.copy).GetComponentCount(), Go(*c.original).GetComponentCount());
        for (size_t i = 0; i < Go(*c.copy).GetComponentCount(); ++i)
        {
            // The components must be new objects, yet of the same types and in the same order as
            // in the source.
            EXPECT_NE(&Go(*c.copy).GetComponentAtIndex(i), &Go(*c.original).GetComponentAtIndex(i));
            EXPECT_EQ(Go(*c.copy).GetComponentAtIndex(i).GetType(), Go(*c.original).GetComponentAtIndex(i).GetType());
            EXPECT_EQ(Go(*c.copy).GetComponentTypeIndexAtIndex(i), Go(*c.original).GetComponentTypeIndexAtIndex(i));
        }
        EXPECT_TRUE(VectorNear(c.copy->GetLocalPosition(), c.original->GetLocalPosition(), 0.0f));
        EXPECT_TRUE(QuaternionNear(c.copy->GetLocalRotation(), c.original->GetLocalRotation(), 0.0f));
        EXPECT_TRUE(VectorNear(c.copy->GetLocalScale(), c.original->GetLocalScale(), 0.0f));
    }
    EXPECT_EQ(copyA.GetParent(), &copy);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetRootScene(), m_Scene.Get()) << "the source's scene";
    // Only the root of the copy is moved. Its children belong to a scene through their root, so a
    // move of their own would be wrong.
    EXPECT_EQ(s_Moved, std::vector<GameObject*>{&Go(copy)});

    // Inside the subtree a reference follows the copy; outside it stays.
    struct ReferenceCase
    {
        const char* what;
        int32_t actual;
        int32_t expected;
    };
    Probe& probeA = ProbeOf(copyA);
    Probe& probeB = ProbeOf(copyB);
    // The links are compared by instance ID. A's link to Root must now give the ID of the copied
    // root, while the link to Outside keeps its old one.
    for (const ReferenceCase& c : {ReferenceCase{"A to the root game object", probeA.m_Target.GetInstanceID(),
                                                 Go(copy).GetInstanceID()},
                                   ReferenceCase{"A to an outside game object", probeA.m_Outside.GetInstanceID(),
                                                 Go(*outside).GetInstanceID()},
                                   ReferenceCase{"B to A's transform", probeB.m_Target.GetInstanceID(),
                                                 copyA.GetInstanceID()},
                                   ReferenceCase{"B to an outside transform", probeB.m_Outside.GetInstanceID(),
                                                 outside->GetInstanceID()}})
    {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
    EXPECT_EQ(probeA.m_Value, 1.5f);
    EXPECT_EQ(probeA.m_Label, "a");
}

TEST_F(CloneTest, CloningAComponentCopiesItsGameObjectSubtreeOnly)
{
    Probe& original = ProbeOf(*a);
    // The argument is a component, so the result is the matching component of the copy and not its
    // game object. The game object and everything below it are copied all the same.
    Object* clone = CloneObject(&original);
    ASSERT_TRUE(clone != nullptr && clone->GetType() == &s_ProbeType);
    Probe& probe = *static_cast<Probe*>(clone);
    EXPECT_NE(&probe, &original);
    Transform& copy = CheckCopyOfSample(clone);
    // A has Root as its parent, but the copy doesn't join it: without a requested parent it
    // becomes a root.
    EXPECT_EQ(copy.GetParent(), nullptr);
    // A component answers with the name of its game object, so the suffix given to the copied game
    // object is seen here.
    EXPECT_STREQ(probe.GetName(), "A(Clone)");
    // Root is outside A's subtree.
    EXPECT_EQ(probe.m_Target.GetInstanceID(), Go(*root).GetInstanceID());
}

TEST_F(CloneTest, ObjectsOutsideAGameObjectAreCopiedAlone)
{
    Probe& loose = *static_cast<Probe*>(Produce(&s_ProbeType, &s_ProbeType, 0, kMemBaseObject, kCreateObjectDefault));
    loose.m_Value = 7.0f;
    // The probe refers to itself. Even when a single object is copied the link has to move, or the
    // copy would still point at its source.
    loose.m_Target = PPtr<Object>(&loose);
    Object* clone = CloneObject(&loose);
    ASSERT_TRUE(clone != nullptr && clone != &loose);
    Probe& copy = *static_cast<Probe*>(clone);
    EXPECT_EQ(copy.GetGameObjectPtr(), nullptr);
    EXPECT_EQ(copy.m_Value, 7.0f);
    EXPECT_EQ(copy.m_Target.GetInstanceID(), copy.GetInstanceID());
}

TEST_F(CloneTest, UnderAParentTheWorldPoseStaysOnlyWhenAsked)
{
    Transform& parent = Named("Parent");
    Awake(parent);
    parent.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    struct Case
    {
        bool worldPositionStays;
        Vector3f local;
        Vector3f world;
    };
    // Root stands at (1, 2, 3) and the parent at (10, 0, 0). Keeping the world pose gives a local
    // x of 1 - 10 = -9. Keeping the local pose gives a world x of 10 + 1 = 11.
    for (const Case& c : {Case{true, Vector3f(-9.0f, 2.0f, 3.0f), Vector3f(1.0f, 2.0f, 3.0f)},
                          Case{false, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(11.0f, 2.0f, 3.0f)}})
    {
        SCOPED_TRACE(c.worldPositionStays);
        s_Events.clear();
        Transform& copy = TransformOf(CloneObjectWithParent(&Go(*root), &parent, c.worldPositionStays));
        EXPECT_EQ(copy.GetParent(), &parent);
        EXPECT_EQ(&parent.GetChild(parent.GetChildrenCount() - 1), &copy);
        // Under a parent the copy joins the parent's hierarchy, unlike a copy that is a root.
        EXPECT_EQ(copy.GetTransformHierarchyNoSync(), parent.GetTransformHierarchyNoSync());
        EXPECT_TRUE(HierarchyIsValid(*parent.GetTransformHierarchyNoSync()));
        EXPECT_TRUE(VectorNear(copy.GetLocalPosition(), c.local));
        EXPECT_TRUE(VectorNear(copy.GetPosition(), c.world));
        // A child moves with its root. A is at (1, 3, 3), so in the second case its copy must be
        // at (11, 3, 3).
        EXPECT_TRUE(VectorNear(copy.GetChild(0).GetPosition(), a->GetPosition() + c.world - root->GetPosition()));
        // The parent is told after the probes in the copy have woken, so its message is the last
        // event.
        EXPECT_EQ(s_Events.back(), "Parent:OnTransformChildrenChanged");
    }
    EXPECT_TRUE(s_Errors.empty());
}

TEST_F(CloneTest, ARefusedParentIsReportedAndTheCopyHasNone)
{
    Transform& parent = Named("Parent");
    Awake(parent);
    struct Case
    {
        const char* what;
        bool persistent;
        bool destroying;
        bool instantiate;
        const char* error;
        bool withContext;
    };
    // A persistent parent is refused by both functions, and its error names no object. The error
    // for a parent being destroyed carries the ID of that parent's game object.
    for (const Case& c : {Case{"clone, persistent", true, false, false, kPersistentParentError, false},
                          Case{"instantiate, persistent", true, false, true, kPersistentParentError, false},
                          Case{"instantiate, being destroyed", false, true, true, kDestroyedParentError, true}})
    {
        SCOPED_TRACE(c.what);
        parent.SetIsPersistent(c.persistent);
        // The mark is not taken back, so this row has to come last. The rows before it need a
        // parent that is otherwise in order.
        if (c.destroying)
            Go(parent).SetIsDestroying();
        s_Errors.clear();
        const Vector3f position(4.0f, 5.0f, 6.0f);
        Object* clone = c.instantiate ? InstantiateObjectWithParent(&Go(*root), &parent, position, Quaternionf::identity())
                                      : CloneObjectWithParent(&Go(*root), &parent, true);
        Transform& copy = CheckCopyOfSample(clone);
        // Only the parent is refused. The copy itself is complete and has no parent.
        EXPECT_EQ(copy.GetParent(), nullptr);
        ASSERT_EQ(s_Errors.size(), 1u);
        EXPECT_EQ(s_Errors[0].message, c.error);
        EXPECT_EQ(s_Errors[0].instanceID, c.withContext ? Go(parent).GetInstanceID() : 0);
        if (c.instantiate)
        {
            // The requested position still applies, and without a parent it is the world position.
            EXPECT_TRUE(VectorNear(copy.GetPosition(), position));
        }
    }
    parent.SetIsPersistent(false);
}

TEST_F(CloneTest, ANullSourceIsRefusedWithAnError)
{
    Transform& parent = *root;
    const Vector3f position(1.0f, 0.0f, 0.0f);
    // All four functions are given a null source. The parent passed along is valid, so the source
    // is the only reason to refuse.
    Object* results[] = {CloneObject(nullptr), CloneObjectWithParent(nullptr, &parent, false),
                         InstantiateObject(nullptr, position, Quaternionf::identity()),
                         InstantiateObjectWithParent(nullptr, &parent, position, Quaternionf::identity())};
    for (Object* result : results)
        EXPECT_EQ(result, nullptr);
    // One error for each call, so no function reports the same null twice on its way through
    // another.
    ASSERT_EQ(s_Errors.size(), 4u);
    for (const LoggedError& error : s_Errors)
        EXPECT_EQ(error.message, "Cannot clone a null object.");
}

TEST_F(CloneTest, ClonesWakeTogetherWithScriptsLastInExecutionOrder)
{
    // Scripts added in an order unlike their execution order.
    AddProbe<ScriptProbe>(*b, "script 10").m_ExecutionOrder = 10;
    AddProbe<ScriptProbe>(*root, "script -5").m_ExecutionOrder = -5;
    AddProbe<ScriptProbe>(*a, "script 0").m_ExecutionOrder = 0;
    // The source's new scripts were never woken, so the five events all come from the copy: two
    // plain probes and three scripts.
    Object* clone = CloneObject(&Go(*root));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(s_Events.size(), 5u);
    // The plain components wake first (their order among themselves is the queue's), then the scripts.
    EXPECT_EQ(std::vector<std::string>(s_Events.begin() + 2, s_Events.end()),
              (std::vector<std::string>{"script -5", "script 0", "script 10"}));
    // Either order is accepted for the plain probes, because nothing here fixes it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(s_Events[i] == "a" || s_Events[i] == "b") << s_Events[i];
}

TEST_F(CloneTest, AResultDestroyedDuringItsAwakeGivesNull)
{
    // The flag is copied with the other fields, so the copy destroys its own game object as it
    // wakes. The source's probe is never woken and stays.
    AddProbe<Probe>(*root, "self-destroying").m_DestroyOwnGameObject = true;
    // The object is gone by the time the function returns, so it has to notice that and give null
    // instead of a stale pointer.
    EXPECT_EQ(InstantiateObject(&Go(*root), Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity()), nullptr);
}

// Sources the hierarchy copy cannot walk are copied without dereferencing what is missing.
TEST_F(CloneTest, IncompleteSourcesAreCopiedWithWhatTheyHave)
{
    // This game object has no components, not even a transform, so there is no tree to walk.
    GameObject& lonely = *static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    lonely.SetName("Lonely");
    lonely.SetLayer(3);
    Object* copy = CloneObject(&lonely);
    ASSERT_TRUE(copy != nullptr && copy != &lonely && copy->Is<GameObject>());
    EXPECT_STREQ(copy->GetName(), "Lonely(Clone)");
    EXPECT_EQ(static_cast<GameObject*>(copy)->GetLayer(), 3u);
    EXPECT_EQ(static_cast<GameObject*>(copy)->GetComponentCount(), 0u);

    // A transform in the tree without a game object.
    Transform& bare = NewChild(*b);
    // The tree has changed, so its hierarchy is rebuilt to take in the new child before the
    // child's position is set.
    root->RebuildTransformHierarchy();
    bare.SetLocalPosition(Vector3f(0.0f, 0.0f, 9.0f));
    Transform& copyRoot = CheckCopyOfSample(CloneObject(&Go(*root)));
    // B is the second child of the root, and the bare transform is its only child.
    ASSERT_EQ(copyRoot.GetChild(1).GetChildrenCount(), 1u);
    Transform& bareCopy = copyRoot.GetChild(1).GetChild(0);
    EXPECT_NE(&bareCopy, &bare);
    EXPECT_EQ(bareCopy.GetGameObjectPtr(), nullptr);
    EXPECT_TRUE(VectorNear(bareCopy.GetLocalPosition(), Vector3f(0.0f, 0.0f, 9.0f)));

    // No parent given to the parent forms: a copy without one, and no error.
    EXPECT_EQ(TransformOf(CloneObjectWithParent(&Go(*root), nullptr, true)).GetParent(), nullptr);
    EXPECT_EQ(TransformOf(InstantiateObjectWithParent(&Go(*root), nullptr, Vector3f(), Quaternionf::identity()))
                  .GetParent(),
              nullptr);
    // This covers the whole test: incomplete sources and a null parent are both allowed, unlike a
    // null source or a refused parent.
    EXPECT_TRUE(s_Errors.empty());
}
