/*
 * Checks which native objects a collection of unused assets deletes, which it keeps, and how a
 * background thread frees them in batches. Tests build objects through the fixture, which
 * remembers their instance IDs, then run the collection or the batch functions and look up what is
 * still registered. Destructor runs go into an atomic counter and batch sizes arrive through a
 * callback under a mutex, since both can come from the deletion thread. Tests that start that
 * thread stop it before they read the results, because stopping joins it.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// Reset in SetUp, because the TearDown of an earlier test also runs destructors and would leave
// its count behind.
std::atomic<int> s_AssetsDestroyed{0};

// An asset with one reference, standing in for a material that names a texture.
class TestAsset : public Object
{
public:
    TestAsset() : Object(kMemBaseObject) {}
    ~TestAsset() override { s_AssetsDestroyed.fetch_add(1); }
    // Answers from a field, so one test can pass an asset off as another native type.
    const Vuruz::Type* GetType() const override { return type; }
    using Object::Transfer;
    // This is how the collection learns of the reference: it gets the instance ID from here and
    // can go on to the object behind it.
    void Transfer(PPtrRemapTransfer& transfer) override { transfer.TransferPPtr(reference, "m_Reference"); }

    // Instance ID of the asset in use; it stays 0 when a test sets no reference.
    int32_t reference = 0;
    const Vuruz::Type* type = &TypeRecords::Material;
};

// A component with one asset reference, standing in for a renderer and its material.
class TestComponent : public Vuruz::Component
{
public:
    TestComponent() : Vuruz::Component(kMemBaseObject, kCreateObjectDefault) {}
    const Vuruz::Type* GetType() const override { return &TypeRecords::MeshFilter; }
    using Vuruz::Component::Transfer;
    void Transfer(PPtrRemapTransfer& transfer) override
    {
        // The base goes first so that references held by Component itself are reported too, not
        // just the one added here.
        Vuruz::Component::Transfer(transfer);
        transfer.TransferPPtr(reference, "m_Reference");
    }

    int32_t reference = 0;
};

// One callback from the deletion thread. The two numbers differ when a batch holds IDs with no
// object behind them: four IDs of which two can be freed give {4, 2}.
struct BatchRecord
{
    uint32_t count;
    uint32_t freed;
};

class UnloadUnusedAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareBehaviourTestScripting();
        // A fatal assertion in a helper only returns from that helper, so the failure has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        // No scripting manager: the collection sees only the objects a test makes.
        DestroyTestMonoManager();
        s_AssetsDestroyed.store(0);
    }

    void TearDown() override
    {
        // Comes first so that no batch is being freed while the loop below looks up and deletes
        // objects, and so that the callback cannot reach a fixture that is gone. It also runs for
        // tests that never started the thread or have stopped it already.
        StopBatchDeleteThread();
        // Works from IDs, not pointers, because the collection may have deleted the object; such
        // an ID finds nothing and is skipped.
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
            {
                object->SetCachedScriptingObject(nullptr);
                object->SetIsPersistent(false);
                // A game object is destroyed together with its components, so components are never
                // deleted on their own here.
                if (object->IsDerivedFrom(&TypeRecords::GameObject))
                    DestroyObjectChecked(object, false);
                else if (!object->IsDerivedFrom(&TypeRecords::Component))
                    DeleteObject(object);
            }
        for (uint32_t handle : m_Handles)
            scripting_gchandle_free(handle);
    }

    // Makes a registered asset that TearDown will find. The ID and the type index are set before
    // RegisterObject. Persistent assets count up in steps of two, and the step is taken before
    // use, so the first gets 1000002 and the next 1000004.
    TestAsset& NewAsset(bool persistent = true)
    {
        TestAsset* asset =
            new (MallocWithLabel(sizeof(TestAsset), kMemBaseObject, alignof(TestAsset), __FILE__, __LINE__))
                TestAsset();
        // Objects read from a file carry positive IDs.
        asset->SetInstanceID(persistent ? m_NextFileID += 2 : AllocateRuntimeID());
        asset->SetIsPersistent(persistent);
        asset->SetRuntimeTypeIndexFromType();
        RegisterObject(asset);
        m_Made.push_back(asset->GetInstanceID());
        return *asset;
    }

    GameObject& NewGameObject(const char* name, bool persistent)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        gameObject.SetIsPersistent(persistent);
        // The Transform is an object of its own with its own flag, so it has to be marked along
        // with its game object.
        gameObject.QueryComponentByType(&TypeRecords::Transform)->SetIsPersistent(persistent);
        return gameObject;
    }

    // Attaches a component to the game object. Its ID is not added to m_Made, because TearDown
    // removes it through the game object.
    TestComponent& NewComponent(GameObject& gameObject, bool persistent)
    {
        TestComponent* component =
            new (MallocWithLabel(sizeof(TestComponent), kMemBaseObject, alignof(TestComponent), __FILE__, __LINE__))
                TestComponent();
        Object::AssignNewInstanceID(component);
        gameObject.AddComponentAtEnd(*component);
        gameObject.FinishAddingComponent(*component);
        component->SetIsPersistent(persistent);
        return *component;
    }

    static Transform& TransformOf(GameObject& gameObject)
    {
        // No null check: NewGameObject creates each game object with a Transform.
        return *static_cast<Transform*>(gameObject.QueryComponentByType(&TypeRecords::Transform));
    }

    // Wraps the object and stores the wrapper in a managed array that a strong handle keeps alive.
    void HoldFromManagedObject(Object& object)
    {
        ScriptingObjectPtr wrapper = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Object));
        ASSERT_NE(nullptr, wrapper);
        // Binding must hand back the same wrapper; a different one would mean that the array below
        // holds something other than the object's wrapper.
        ASSERT_EQ(wrapper, BindScriptingWrapper(wrapper, &object));
        ScriptingArrayPtr holder = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Object), sizeof(void*), 1);
        ASSERT_NE(nullptr, holder);
        *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(holder, sizeof(void*), 0)) = wrapper;
        // The handle is on the array, not on the wrapper, so the asset survives only if the
        // collection follows managed references from the array to the wrapper.
        m_Handles.push_back(scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(holder), false));
    }

    static bool IsLoaded(int32_t instanceID) { return InstanceIDToObjectMap::find(instanceID) != nullptr; }

    // Runs on the deletion thread with the fixture as userData, hence the lock around the list
    // that the test thread reads.
    static void RecordBatch(uint32_t count, uint32_t freed, void* userData)
    {
        UnloadUnusedAssetsTest& test = *static_cast<UnloadUnusedAssetsTest*>(userData);
        std::lock_guard<std::mutex> lock(test.m_BatchMutex);
        test.m_Batches.push_back(BatchRecord{count, freed});
    }

    // The callback is set on every start, before the test hands over any batch, so no batch goes
    // unrecorded.
    void StartRecordingThread()
    {
        StartBatchDeleteThread();
        SetBatchDeleteFreedCallback(&RecordBatch, this);
    }

    // Copies the records into pairs, which can be compared with an expected list; BatchRecord has
    // no equality operator.
    std::vector<std::pair<uint32_t, uint32_t>> FreedBatches()
    {
        std::lock_guard<std::mutex> lock(m_BatchMutex);
        std::vector<std::pair<uint32_t, uint32_t>> batches;
        for (const BatchRecord& batch : m_Batches)
            batches.emplace_back(batch.count, batch.freed);
        return batches;
    }

    std::vector<int32_t> m_Made;
    std::vector<uint32_t> m_Handles;
    int32_t m_NextFileID = 1000000;
    std::mutex m_BatchMutex;
    std::vector<BatchRecord> m_Batches;
};

typedef std::vector<std::pair<uint32_t, uint32_t>> BatchList;
} // namespace

TEST_F(UnloadUnusedAssetsTest, FreesSixHundredUnusedAssetsInThreeBatchesAndKeepsFlaggedAndManagedHeldOnes)
{
    std::vector<int32_t> unused;
    for (int i = 0; i < 600; ++i)
        unused.push_back(NewAsset().GetInstanceID());
    TestAsset& flagged = NewAsset();
    flagged.SetHideFlags(kHideFlagsDontUnloadUnusedAsset);
    TestAsset& held = NewAsset();
    HoldFromManagedObject(held);
    // The assertions in HoldFromManagedObject end only that helper, so a failure there must be
    // caught before the collection runs.
    ASSERT_FALSE(HasFatalFailure());
    StartRecordingThread();

    UnloadUnusedAssetsImmediate(true, true);
    StopBatchDeleteThread(); // joins: every batch has been freed

    // 600 assets split into 256 + 256 + 88. The extra parentheses keep the macro from splitting
    // the list at its commas.
    EXPECT_EQ((BatchList{{256, 256}, {256, 256}, {88, 88}}), FreedBatches());
    EXPECT_EQ(600, s_AssetsDestroyed.load());
    for (int32_t id : unused)
        ASSERT_FALSE(IsLoaded(id)) << id;
    EXPECT_TRUE(IsLoaded(flagged.GetInstanceID()));
    EXPECT_TRUE(IsLoaded(held.GetInstanceID()));
}

TEST_F(UnloadUnusedAssetsTest, PrintsTheCountAndTheStageTimes)
{
    for (int i = 0; i < 3; ++i)
        NewAsset();
    TestAsset& kept = NewAsset();
    kept.SetHideFlags(kHideFlagsDontUnloadUnusedAsset);
    // Starts after the assets are made, so the recorded text must begin with the collection's own
    // output.
    TestLogRecorder output;
    UnloadUnusedAssetsImmediate(false, true);

    // The object count is read after the collection, as the message reports what is loaded once
    // the three assets are gone.
    const std::string expectedCount = "\nUnloading 3 unused Assets to reduce memory usage. Loaded Objects now: " +
                                      std::to_string(InstanceIDToObjectMap::size()) + ".\n";
    const std::string text = output.Text();
    ASSERT_EQ(0u, text.find(expectedCount)) << text;
    const std::regex total("Total: [0-9]+\\.[0-9]{6} ms \\(FindLiveObjects: [0-9]+\\.[0-9]{6} ms CreateObjectMapping: "
                           "[0-9]+\\.[0-9]{6} ms MarkObjects: [0-9]+\\.[0-9]{6} ms  DeleteObjects: [0-9]+\\.[0-9]{6} "
                           "ms\\)\n\n");
    // The match has to cover all the remaining text, so any further output fails the test. The
    // assertion above guarantees that the prefix being cut off is there.
    EXPECT_TRUE(std::regex_match(text.substr(expectedCount.size()), total)) << text;
}

TEST_F(UnloadUnusedAssetsTest, FollowsReferencesThroughAChainDeeperThanTheCallStack)
{
    // Followed recursively, this chain would overflow the stack.
    const int kLength = 200000;
    TestAsset& head = NewAsset();
    head.SetHideFlags(kHideFlagsDontUnloadUnusedAsset);
    TestAsset* previous = &head;
    std::vector<int32_t> chain;
    for (int i = 0; i < kLength; ++i)
    {
        TestAsset& link = NewAsset();
        // Each asset names the next, and only the head is flagged, so the last link survives only
        // if all 200000 steps are followed.
        previous->reference = link.GetInstanceID();
        chain.push_back(link.GetInstanceID());
        previous = &link;
    }
    TestAsset& orphan = NewAsset();
    // Taken now because the reference dangles once the collection has deleted the orphan.
    const int32_t orphanID = orphan.GetInstanceID();

    UnloadUnusedAssetsImmediate(false, true);

    EXPECT_FALSE(IsLoaded(orphanID));
    EXPECT_EQ(1, s_AssetsDestroyed.load());
    for (int32_t id : chain)
        ASSERT_TRUE(IsLoaded(id)) << id;
}

// A flagged asset normally keeps what it references, as the chain test shows. With the
// ResourceManager type the asset itself stays, but its reference does not count as a use.
TEST_F(UnloadUnusedAssetsTest, WhatTheResourceManagerListsIsNotKeptByTheList)
{
    TestAsset& list = NewAsset();
    list.type = &TypeRecords::ResourceManager;
    list.SetHideFlags(kHideFlagsDontUnloadUnusedAsset);
    TestAsset& listed = NewAsset();
    list.reference = listed.GetInstanceID();
    const int32_t listedID = listed.GetInstanceID();

    UnloadUnusedAssetsImmediate(false, true);

    EXPECT_TRUE(IsLoaded(list.GetInstanceID()));
    EXPECT_FALSE(IsLoaded(listedID));
}

TEST_F(UnloadUnusedAssetsTest, AHierarchyIsReachedThroughParentsChildrenAndGameObjects)
{
    GameObject& root = NewGameObject("Root", true);
    GameObject& first = NewGameObject("First", true);
    GameObject& second = NewGameObject("Second", true);
    ASSERT_TRUE(TransformOf(first).SetParent(&TransformOf(root), false));
    ASSERT_TRUE(TransformOf(second).SetParent(&TransformOf(root), false));
    TestComponent& component = NewComponent(second, true);
    TestAsset& used = NewAsset();
    component.reference = used.GetInstanceID();
    const int32_t unusedID = NewAsset().GetInstanceID();
    // The first child alone is the root, not its components.
    first.Object::SetHideFlags(kHideFlagsDontUnloadUnusedAsset);
    // The path runs from the first child to its Transform, up to the root's Transform, and from
    // there to the root object and the second child's Transform, then to the second object, its
    // component and the asset.
    const int32_t expectedAlive[] = {
        root.GetInstanceID(),   TransformOf(root).GetInstanceID(),   TransformOf(first).GetInstanceID(),
        second.GetInstanceID(), TransformOf(second).GetInstanceID(), component.GetInstanceID(),
        used.GetInstanceID()};

    UnloadUnusedAssetsImmediate(false, true);

    for (int32_t id : expectedAlive)
        EXPECT_TRUE(IsLoaded(id)) << id;
    EXPECT_FALSE(IsLoaded(unusedID));
}

TEST_F(UnloadUnusedAssetsTest, SceneObjectsAndWhatTheyUseStayWhenObjectsNotFromAFileAreNoRoots)
{
    GameObject& sceneObject = NewGameObject("Scene", false);
    TestComponent& component = NewComponent(sceneObject, false);
    TestAsset& used = NewAsset(false);
    component.reference = used.GetInstanceID();
    const int32_t runtimeAssetID = NewAsset(false).GetInstanceID();
    const int32_t fileAssetID = NewAsset(true).GetInstanceID();

    // With false as the second argument, being made at runtime no longer keeps an asset: the
    // unreferenced one goes, while the one used by the scene component stays.
    UnloadUnusedAssetsImmediate(true, false);

    for (int32_t id : {sceneObject.GetInstanceID(), TransformOf(sceneObject).GetInstanceID(), component.GetInstanceID(),
                       used.GetInstanceID()})
        EXPECT_TRUE(IsLoaded(id)) << id;
    EXPECT_FALSE(IsLoaded(runtimeAssetID));
    EXPECT_FALSE(IsLoaded(fileAssetID));
}

// An extra-root callback that loads an asset while the collection marks.
class UnloadUnusedAssetsLoadingTest : public UnloadUnusedAssetsTest
{
protected:
    static void LoadDuringMarking(void* self, UnusedAssetsMarkingContext* context)
    {
        MarkObjectAsUsed(context, static_cast<UnloadUnusedAssetsLoadingTest*>(self)->NewAsset().GetInstanceID());
    }
};

TEST_F(UnloadUnusedAssetsLoadingTest, LoadingDuringTheScanIsAnError)
{
    GetGlobalCallbacks().unloadUnusedAssets.Register(&LoadDuringMarking, this);
    TestLogRecorder log;
    UnloadUnusedAssetsImmediate(false, true);
    // The registration is global and holds this fixture's pointer, so it must be removed before
    // the fixture is destroyed.
    GetGlobalCallbacks().unloadUnusedAssets.Unregister(&LoadDuringMarking, this);

    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.",
              log.Entries()[0].message);
    // Tests the error bit alone, since the mode may carry other flags.
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode & kLogModeError);
}

TEST_F(UnloadUnusedAssetsTest, BatchesSkipUnknownAndRepeatedIDsAndRollOverAt256)
{
    StartRecordingThread();
    const int32_t first = NewAsset().GetInstanceID();
    const int32_t second = NewAsset().GetInstanceID();
    const int32_t ids[] = {first, first, 7, second};
    // The first entry frees its object, the repeat finds nothing, 7 belongs to no object made
    // here, and the last entry frees the second: four IDs, two freed.
    DeleteObjectsInBatches(ids, 4);

    BatchDelete batch;
    for (int i = 0; i < 300; ++i)
        AddToBatchDelete(&NewAsset(), batch);
    // Hands over the partly filled batch, the 44 left of 300 after a full 256.
    CommitBatchDelete(batch);
    StopBatchDeleteThread();

    EXPECT_EQ((BatchList{{4, 2}, {256, 256}, {44, 44}}), FreedBatches());
    EXPECT_EQ(302, s_AssetsDestroyed.load());
    EXPECT_FALSE(IsLoaded(first));
    EXPECT_FALSE(IsLoaded(second));
}

TEST_F(UnloadUnusedAssetsTest, StoppingJoinsAfterEveryBatchAndTheThreadStartsAgain)
{
    for (int round = 0; round < 2; ++round)
    {
        StartRecordingThread();
        std::vector<int32_t> ids;
        for (int i = 0; i < 1000; ++i)
            ids.push_back(NewAsset().GetInstanceID());
        // 1000 IDs make four batches, 3 × 256 + 232. The stop follows at once, so the count is
        // right only if waiting batches are finished before the join.
        DeleteObjectsInBatches(ids.data(), ids.size());
        StopBatchDeleteThread();
        EXPECT_EQ(1000 * (round + 1), s_AssetsDestroyed.load());
    }
    // The list is not cleared between rounds: two rounds of four batches.
    EXPECT_EQ(8u, FreedBatches().size());
}
