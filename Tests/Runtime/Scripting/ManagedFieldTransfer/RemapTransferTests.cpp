/*
 * Runs the managed-field remap pass over hand-built script instances and checks which instance ids
 * it shows, which references it rewrites and which serialization callbacks it fires. Native
 * structs mirror the script classes, so a test can fill an instance through plain pointers and
 * inspect the same memory afterwards. Remap drives a PPtrRemapTransfer with a functor that logs
 * each id and answers from a table, while the callbacks append to a shared static log that has to
 * be cleared before a measured pass. The last test reaches the same machinery through CloneObject.
 * The fixture installs the field transfer before a test and removes it after destroying the
 * objects the test recorded.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedFieldTransfer/RemapManagedTransferer.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// Script classes of the remap tests:
//   [Serializable] class Holder { public GameObject target; }
//   class Refs : MonoBehaviour, ISerializationCallbackReceiver { public GameObject single;
//       public GameObject[] many; public List<GameObject> listed; public Holder held; public Holder[] holders;
//       public int plain; callbacks append to RefsLog() }
struct RemapTests_Holder
{
    // The header comes first because NewInstance casts the raw managed object straight to this
    // struct, so the members must lie where the script class has its fields.
    ScriptingObject header;
    ScriptingObject* target;
};

// Covers each shape in which a script field can hold a reference here: a direct one, an array, a
// list, a nested class instance and an array of such instances. The integer is there to show that
// a remap leaves plain values alone.
struct RemapTests_Refs
{
    VuruzEngine_MonoBehaviour base;
    ScriptingObject* single;
    ScriptingArray* many;
    ManagedList<VuruzEngine_GameObject*>* listed;
    RemapTests_Holder* held;
    ScriptingArray* holders;
    int32_t plain;
};

VO2ROD_MANAGED_TYPE(VuruzEngine_GameObject*, "VuruzEngine.GameObject", VuruzEngine_GameObject);
VO2ROD_DECLARE_CLASS(RemapTests_Holder);
VO2ROD_DECLARE_CLASS(RemapTests_Refs);

namespace
{
// The function-local static outlives a single test, so entries pile up until someone clears them.
// SetUp does that, and the tests clear it again right before the pass whose callbacks they
// compare.
std::vector<std::string>& RefsLog()
{
    static std::vector<std::string> log;
    return log;
}
// Both callbacks ignore the instance and log only their own name, so the log proves which of them
// ran and in what order, but not on which object.
void Refs_OnBeforeSerialize(RemapTests_Refs*)
{
    RefsLog().push_back("before");
}
void Refs_OnAfterDeserialize(RemapTests_Refs*)
{
    RefsLog().push_back("after");
}
} // namespace

VO2ROD_CLASS_BEGIN(RemapTests_Holder, VUZ_FIELD_TRANSFER_TEST_IMAGE, "RemapTests", "Holder", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(RemapTests_Refs, VUZ_FIELD_TRANSFER_TEST_IMAGE, "RemapTests", "Refs",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
// The fields are registered in the order of the struct's members. The id sequence expected by the
// first test follows this order, so moving a line here means revisiting that sequence.
VO2ROD_FIELD(single, "VuruzEngine.GameObject", kFieldAttrPublic);
VO2ROD_FIELD(many, "VuruzEngine.GameObject[]", kFieldAttrPublic);
VO2ROD_FIELD(listed, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", kFieldAttrPublic);
VO2ROD_FIELD(held, "RemapTests.Holder", kFieldAttrPublic);
VO2ROD_FIELD(holders, "RemapTests.Holder[]", kFieldAttrPublic);
VO2ROD_FIELD(plain, "System.Int32", kFieldAttrPublic);
VO2ROD_METHOD("OnBeforeSerialize", Refs_OnBeforeSerialize, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_METHOD("OnAfterDeserialize", Refs_OnAfterDeserialize, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
// Records every id it is shown and answers from a table (the id itself when not listed).
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // An empty table makes the functor an identity mapping: ids are still recorded, but each is
    // answered with itself.
    explicit RecordingFunctor(std::map<int32_t, int32_t> answers) : m_Answers(std::move(answers)) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        // Recorded before the lookup, so the log holds the incoming id and not the answer. Repeats
        // and zeros are kept, which lets a test compare the exact sequence of visits.
        seen.push_back(instanceID);
        auto found = m_Answers.find(instanceID);
        return found != m_Answers.end() ? found->second : instanceID;
    }
    std::vector<int32_t> seen;

private:
    std::map<int32_t, int32_t> m_Answers;
};

// The cast is unchecked: S has to be the struct that mirrors klass, or later member writes land in
// the wrong place.
template <class S> S* NewInstance(ScriptingClassPtr klass)
{
    return reinterpret_cast<S*>(scripting_object_new(klass));
}

// Builds a managed array by copying raw object pointers into its element storage. Null entries are
// allowed and become null elements.
ScriptingArrayPtr ObjectArray(ScriptingClassPtr elementClass, std::vector<ScriptingObjectPtr> elements)
{
    ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(void*), elements.size());
    // An empty vector may return a null data pointer, which must not be handed to memcpy even for
    // zero bytes.
    if (!elements.empty())
        std::memcpy(ScriptingArrayElements(array), elements.data(), elements.size() * sizeof(void*));
    return array;
}

// Reads one element by byte offset; with 8-byte pointers, index 2 starts 16 bytes into the element
// storage. There is no bounds check, so callers first assert the length or know it from how they
// built the array.
ScriptingObjectPtr At(ScriptingArrayPtr array, int32_t index)
{
    ScriptingObjectPtr value = nullptr;
    std::memcpy(&value, ScriptingArrayElements(array) + index * sizeof(void*), sizeof(value));
    return value;
}

// A null array gives -1, which keeps it distinct from an empty array with length 0 and turns a
// missing array into a failed comparison instead of a null access.
int32_t Length(ScriptingArrayPtr array)
{
    return array != nullptr ? scripting_array_length32(array) : -1;
}

RemapTests_Holder* NewHolder(ScriptingObjectPtr target)
{
    RemapTests_Holder* holder = NewInstance<RemapTests_Holder>(VO2ROD_CLASS(RemapTests_Holder));
    holder->target = target;
    return holder;
}

// Runs one remap pass over the instance's managed fields and returns the ids in the order they
// were shown. With writeBack set the instance itself is changed, so callers look at its fields
// after the call. Leaving out the answers keeps each id as it is.
std::vector<int32_t> Remap(ScriptingObjectPtr instance, bool writeBack, TransferInstructionFlags flags,
                           std::map<int32_t, int32_t> answers = {})
{
    // The transfer is given only the functor's address, so the functor is declared first and
    // outlives it.
    RecordingFunctor functor(std::move(answers));
    PPtrRemapTransfer transfer(flags, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    return functor.seen;
}

class RemapTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper only returns from that helper; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        // List() instantiates this class, so a missing list class should stop the test here and
        // not at the first allocation.
        ASSERT_NE(nullptr, ListRecords<VuruzEngine_GameObject*>::ListClass());
        RefsLog().clear();
    }
    void TearDown() override
    {
        // Looking objects up by id tolerates those a test has already destroyed, as the "Gone"
        // objects are. This loop runs before the hooks and the manager are taken down, so objects
        // are destroyed while scripting is still set up.
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }

    GameObject& NewGameObject(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // Sets the list's count apart from its capacity: items fill the backing array while count
    // becomes _size. With three items and a count of 2, the third slot is spare storage. The count
    // must not exceed the number of items.
    ManagedList<VuruzEngine_GameObject*>* List(std::vector<ScriptingObjectPtr> items, int32_t count)
    {
        auto* list = reinterpret_cast<ManagedList<VuruzEngine_GameObject*>*>(
            scripting_object_new(ListRecords<VuruzEngine_GameObject*>::ListClass()));
        list->_items = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), items);
        list->_size = count;
        return list;
    }

    // Ids and not pointers, because a recorded object may be gone by the time TearDown runs.
    std::vector<int32_t> m_Made;
};

// Checks one filled instance under three kinds of pass. The ids shown must be identical in all of
// them; what differs is whether the answers are stored and which callbacks run.
TEST_F(RemapTransferTest, EveryHeldReferenceIsShownInOrderAndOnlyAWritingPassStoresTheAnswers)
{
    GameObject& a = NewGameObject("A");
    GameObject& b = NewGameObject("B");
    GameObject& c = NewGameObject("C");
    ScriptingObjectPtr wa = GetOrCreateScriptingWrapper(&a);
    ScriptingObjectPtr wb = GetOrCreateScriptingWrapper(&b);
    ScriptingObjectPtr wc = GetOrCreateScriptingWrapper(&c);
    const int32_t ia = a.GetInstanceID();
    const int32_t ib = b.GetInstanceID();
    // Without the cloning flag the before callback runs, and writing adds the after callback. The
    // cloning flag drops the before callback and leaves just the after one.
    const struct
    {
        const char* what;
        bool writeBack;
        TransferInstructionFlags flags;
        std::vector<std::string> callbacks;
    } cases[] = {
        {"a collecting pass", false, kNoTransferInstructionFlags, {"before"}},
        {"a writing pass", true, kNoTransferInstructionFlags, {"before", "after"}},
        {"a cloning pass", true, kManagedTransferCloningFlag, {"after"}},
    };
    for (const auto& t : cases)
    {
        // A fresh instance for each case, since a writing pass changes the references in place.
        RemapTests_Refs* refs = NewInstance<RemapTests_Refs>(VO2ROD_CLASS(RemapTests_Refs));
        ScriptingClassPtr gameObjectClass = VO2ROD_CLASS(VuruzEngine_GameObject);
        refs->single = wa;
        refs->many = ObjectArray(gameObjectClass, {wa, nullptr, wb});
        // The spare slot after the list's count is not an element.
        refs->listed = List({wb, wa, wa}, 2);
        refs->held = NewHolder(wb);
        refs->holders =
            ObjectArray(VO2ROD_CLASS(RemapTests_Holder), {reinterpret_cast<ScriptingObjectPtr>(NewHolder(wa))});
        refs->plain = 5;
        // Kept so that the checks below can tell an array or nested instance updated in place from
        // one replaced by a new object.
        ScriptingArrayPtr many = refs->many;
        RemapTests_Holder* held = refs->held;
        RefsLog().clear();

        // Only A's id has an answer, C's id. B's id and 0 come back unchanged, so those references
        // must survive a writing pass.
        const std::vector<int32_t> seen =
            Remap(reinterpret_cast<ScriptingObjectPtr>(refs), t.writeBack, t.flags, {{ia, c.GetInstanceID()}});
        // Field by field: single gives ia; many gives ia, 0, ib, with the null element shown as 0;
        // listed gives ib, ia; held gives ib; holders gives ia.
        EXPECT_EQ((std::vector<int32_t>{ia, ia, 0, ib, ib, ia, ib, ia}), seen) << t.what;
        EXPECT_EQ(t.callbacks, RefsLog()) << t.what;
        const ScriptingObjectPtr expectedA = t.writeBack ? wc : wa;
        EXPECT_EQ(expectedA, refs->single) << t.what;
        ASSERT_EQ(many, refs->many) << t.what;
        EXPECT_EQ(expectedA, At(many, 0)) << t.what;
        EXPECT_EQ(nullptr, At(many, 1)) << t.what;
        EXPECT_EQ(wb, At(many, 2)) << t.what;
        EXPECT_EQ(2, refs->listed->_size) << t.what;
        EXPECT_EQ(wb, At(refs->listed->_items, 0)) << t.what;
        EXPECT_EQ(expectedA, At(refs->listed->_items, 1)) << t.what;
        // The spare slot still refers to A even after a writing pass, where a remapped element
        // would refer to C.
        EXPECT_EQ(wa, At(refs->listed->_items, 2)) << t.what;
        ASSERT_EQ(held, refs->held) << t.what;
        EXPECT_EQ(wb, held->target) << t.what;
        ASSERT_EQ(1, Length(refs->holders)) << t.what;
        EXPECT_EQ(expectedA, reinterpret_cast<RemapTests_Holder*>(At(refs->holders, 0))->target) << t.what;
        EXPECT_EQ(5, refs->plain) << t.what;
    }
}

// Uses stale wrappers and missing nested objects to separate the two modes: collecting must leave
// even a stale reference untouched, while writing normalizes what it visits.
TEST_F(RemapTransferTest, APassThatDoesNotWriteBackChangesNoFieldAndMakesNothing)
{
    const struct
    {
        const char* what;
        bool writeBack;
        // The first two zeros are the stale wrappers in single and many[0]. The writing pass adds
        // two more: the null targets of the instances it creates for held and holders[0]. The list
        // it creates is empty and adds none.
        std::vector<int32_t> seen;
    } cases[] = {
        // Missing nested instances and arrays hold no references: nothing to show.
        {"a collecting pass", false, {0, 0}},
        // A writing pass fills them in, and shows the references of what it made.
        {"a writing pass", true, {0, 0, 0, 0}},
    };
    for (const auto& t : cases)
    {
        GameObject& gone = NewGameObject("Gone");
        ScriptingObjectPtr stale = GetOrCreateScriptingWrapper(&gone);
        // Destroying the object while keeping its wrapper yields a non-null managed reference
        // whose id is 0, which the next check confirms.
        DestroyObjectChecked(&gone, false);
        ASSERT_EQ(0, GetInstanceIDFromScriptingWrapper(stale));
        RemapTests_Refs* refs = NewInstance<RemapTests_Refs>(VO2ROD_CLASS(RemapTests_Refs));
        refs->single = stale;
        refs->many = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), {stale});
        refs->holders = ObjectArray(VO2ROD_CLASS(RemapTests_Holder), {nullptr});

        // No answers are passed, so 0 stays 0 and any change to the fields comes from the pass
        // itself.
        EXPECT_EQ(t.seen, Remap(reinterpret_cast<ScriptingObjectPtr>(refs), t.writeBack, kNoTransferInstructionFlags))
            << t.what;
        if (!t.writeBack)
        {
            EXPECT_EQ(stale, refs->single) << t.what;
            EXPECT_EQ(stale, At(refs->many, 0)) << t.what;
            EXPECT_EQ(nullptr, refs->listed) << t.what;
            EXPECT_EQ(nullptr, refs->held) << t.what;
            ASSERT_EQ(1, Length(refs->holders)) << t.what;
            EXPECT_EQ(nullptr, At(refs->holders, 0)) << t.what;
            continue;
        }
        // Id 0 resolves to no object; a null list becomes an empty one, null classes new instances.
        EXPECT_EQ(nullptr, refs->single) << t.what;
        ASSERT_EQ(1, Length(refs->many)) << t.what;
        EXPECT_EQ(nullptr, At(refs->many, 0)) << t.what;
        ASSERT_NE(nullptr, refs->listed) << t.what;
        EXPECT_EQ(0, refs->listed->_size) << t.what;
        ASSERT_NE(nullptr, refs->held) << t.what;
        EXPECT_EQ(nullptr, refs->held->target) << t.what;
        ASSERT_EQ(1, Length(refs->holders)) << t.what;
        EXPECT_NE(nullptr, At(refs->holders, 0)) << t.what;
    }
}

TEST_F(RemapTransferTest, ValuesStringsAndFixedBuffersAreLeftAsTheyAre)
{
    GameObject& a = NewGameObject("A");
    GameObject& b = NewGameObject("B");
    ScriptingObjectPtr wa = GetOrCreateScriptingWrapper(&a);

    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    rows->i32 = 7;
    rows->vector3.x = 2.0f;
    rows->text = scripting_string_new("kept");
    // A snapshot of the instance's full memory, header included. For the string it captures the
    // pointer, so replacing the string with an equal copy would also be noticed.
    const std::vector<char> before(reinterpret_cast<char*>(rows), reinterpret_cast<char*>(rows + 1));
    // An empty result means that no field of this class was presented as a reference, although the
    // pass was allowed to write.
    EXPECT_TRUE(Remap(reinterpret_cast<ScriptingObjectPtr>(rows), true, kNoTransferInstructionFlags).empty());
    EXPECT_EQ(0, std::memcmp(before.data(), rows, before.size()));

    // Only the reference array is remapped; the int array stays null, the buffer and the list as they were.
    FieldTests_Collections* collections = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
    collections->objects = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), {wa});
    // The buffer's first element is a named member and the other three lie in rest, so rest[2] is
    // the fourth value, 4.
    collections->packed.data = {1, {2, 3, 4}};
    collections->packed.count = 4;
    EXPECT_EQ(std::vector<int32_t>{a.GetInstanceID()},
              Remap(reinterpret_cast<ScriptingObjectPtr>(collections), true, kNoTransferInstructionFlags,
                    {{a.GetInstanceID(), b.GetInstanceID()}}));
    EXPECT_EQ(GetOrCreateScriptingWrapper(&b), At(collections->objects, 0));
    // Null collections without references stay null in a writing pass, unlike the null reference
    // list of the previous test, which is created empty.
    EXPECT_EQ(nullptr, collections->numbers);
    EXPECT_EQ(nullptr, collections->ints);
    EXPECT_EQ(1, collections->packed.data.FixedElementField);
    EXPECT_EQ(4, collections->packed.data.rest[2]);
    EXPECT_EQ(4, collections->packed.count);
}

TEST_F(RemapTransferTest, AClonesScriptReferencesIntoItsHierarchyPointAtTheCopies)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    // Parenting puts the child inside the hierarchy that gets cloned; "Outside" is left unparented
    // so that references to it must not be redirected.
    ASSERT_TRUE(child.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), true));
    GameObject& outside = NewGameObject("Outside");
    core::string error;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    root.AppendComponentPair(*behaviour);
    // The script has to be assigned first, because this is what gives the behaviour the managed
    // instance fetched on the next line.
    ASSERT_TRUE(
        SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, VO2ROD_CLASS(RemapTests_Refs), nullptr));
    RemapTests_Refs* refs = reinterpret_cast<RemapTests_Refs*>(behaviour->GetInstance());
    ASSERT_NE(nullptr, refs);
    ScriptingObjectPtr wroot = GetOrCreateScriptingWrapper(&root);
    ScriptingObjectPtr wchild = GetOrCreateScriptingWrapper(&child);
    ScriptingObjectPtr woutside = GetOrCreateScriptingWrapper(&outside);
    refs->single = wchild;
    // One array mixes references inside and outside the hierarchy, so the mapping has to be
    // decided per element.
    refs->many = ObjectArray(VO2ROD_CLASS(VuruzEngine_GameObject), {wchild, woutside, wroot});
    refs->held = NewHolder(woutside);
    refs->holders =
        ObjectArray(VO2ROD_CLASS(RemapTests_Holder), {reinterpret_cast<ScriptingObjectPtr>(NewHolder(wroot))});
    // Discards anything logged during setup, leaving the callbacks of the clone alone to be
    // compared.
    RefsLog().clear();

    // Cloning a component copies its game object along with the children, and what comes back is
    // the copied component.
    Object* clone = CloneObject(behaviour);
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->Is<MonoBehaviour>());
    MonoBehaviour& copy = *static_cast<MonoBehaviour*>(clone);
    GameObject* rootCopy = copy.GetGameObjectPtr();
    ASSERT_NE(nullptr, rootCopy);
    // The copy was not made through NewGameObject, so it is recorded by hand for TearDown.
    m_Made.push_back(rootCopy->GetInstanceID());
    Transform* rootCopyTransform = rootCopy->QueryComponent<Transform>();
    ASSERT_EQ(1u, rootCopyTransform->GetChildrenCount());
    GameObject* childCopy = rootCopyTransform->GetChild(0).GetGameObjectPtr();
    ASSERT_NE(&child, childCopy);
    const RemapTests_Refs* copied = reinterpret_cast<const RemapTests_Refs*>(copy.GetInstance());
    ASSERT_NE(nullptr, copied);
    ASSERT_NE(refs, copied);

    // Expected values are the wrappers of the copied objects; the comparisons below are by wrapper
    // identity.
    ScriptingObjectPtr wchildCopy = GetOrCreateScriptingWrapper(childCopy);
    ScriptingObjectPtr wrootCopy = GetOrCreateScriptingWrapper(rootCopy);
    EXPECT_EQ(wchildCopy, copied->single);
    ASSERT_EQ(3, Length(copied->many));
    EXPECT_EQ(wchildCopy, At(copied->many, 0));
    EXPECT_EQ(woutside, At(copied->many, 1));
    EXPECT_EQ(wrootCopy, At(copied->many, 2));
    ASSERT_NE(nullptr, copied->held);
    EXPECT_EQ(woutside, copied->held->target);
    ASSERT_EQ(1, Length(copied->holders));
    EXPECT_EQ(wrootCopy, reinterpret_cast<RemapTests_Holder*>(At(copied->holders, 0))->target);
    // The source keeps its own references.
    EXPECT_EQ(wchild, refs->single);
    EXPECT_EQ(wroot, reinterpret_cast<RemapTests_Holder*>(At(refs->holders, 0))->target);
    // Cloning runs no before-serialize callback; the writing remap pass runs after-deserialize on the copy.
    EXPECT_EQ(std::vector<std::string>{"after"}, RefsLog());
}
} // namespace
