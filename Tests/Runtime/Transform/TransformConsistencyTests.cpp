/*
 * Checks how a transform repairs itself and enters a hierarchy or a scene after loading.
 * CheckConsistency fixes the links between parent and children and cleans the staging position,
 * rotation and scale held in the transform's own fields. Awakening in the inactive load mode
 * copies those fields into the hierarchy node and offers a root without a parent to the scene
 * hooks. The tests break links or fields directly, run one step, and compare the resulting state
 * and any logged errors. The scene tests replace the hooks with functions that work on a fake
 * scene, and remove them afterwards.
 */
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// Error records posted while it lives, with the instance id each names.
class ErrorRecorder
{
public:
    struct Entry
    {
        std::string message;
        // The object the record points at, which tells a reader of the log which transform was at
        // fault.
        int32_t instanceID;
    };
    ErrorRecorder()
    {
        // Set before registering, so that the callback finds its recorder from the first record
        // on. Only one recorder can be active at a time.
        s_Current = this;
        GetGlobalCallbacks().logCallbacks.Register(&ErrorRecorder::OnLog);
    }
    ~ErrorRecorder()
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&ErrorRecorder::OnLog);
        s_Current = nullptr;
    }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<Entry> entries;

private:
    // The callback is a plain static function, so it reaches the recorder through s_Current. Only
    // records whose mode is exactly the error mode are kept.
    static void OnLog(const LogRecord& record, LogType, bool)
    {
        if (s_Current != nullptr && record.mode == kLogModeError)
            s_Current->entries.push_back(Entry{record.message, record.instanceID});
    }
    static inline ErrorRecorder* s_Current = nullptr;
};

const char* const kLoadFailure = "CheckConsistency: Transform child can't be loaded";
const char* const kOtherParent = "CheckConsistency: Transform child has another parent";
const char* const kDuplicate =
    "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent";

// Copies the child list into a vector, so it can be compared in one expression and stays as it was
// if the list changes later.
std::vector<Transform*> Children(Transform& t)
{
    const Transform::TransformComList& children = t.GetChildrenInternal();
    return std::vector<Transform*>(children.begin(), children.end());
}

class TransformConsistencyTest : public TransformTest
{
};

TEST_F(TransformConsistencyTest, BrokenChildLinksAreRemovedAndLoggedInScanOrder)
{
    Transform& parent = NewTransform();
    Transform& a = NewTransform();
    Transform& b = NewTransform();
    Transform& otherFather = NewTransform();
    // Sets only the father pointer. The child lists are filled separately, which is how the
    // mismatches are made.
    a.SetParentInternal(&parent);
    b.SetParentInternal(&otherFather);
    otherFather.GetChildrenInternal().push_back(&b);
    Transform::TransformComList& children = parent.GetChildrenInternal();
    children.push_back(&a);
    children.push_back(nullptr);
    children.push_back(&a);
    children.push_back(&b);

    ErrorRecorder errors;
    parent.CheckConsistency();

    // From {a, null, a, b} only the first link to a survives.
    EXPECT_EQ(Children(parent), std::vector<Transform*>({&a}));
    // Duplicates are reported when the scan meets the first copy, not the later one, so the error
    // for a comes before the one for the null entry behind it.
    ASSERT_EQ(errors.entries.size(), 3u);
    // A null entry has no child to name, so its error carries the parent's id; the other two name
    // the child.
    const ErrorRecorder::Entry expected[] = {
        {kDuplicate, a.GetInstanceID()},
        {kLoadFailure, parent.GetInstanceID()},
        {kOtherParent, b.GetInstanceID()},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(errors.entries[i].message, expected[i].message) << i;
        EXPECT_EQ(errors.entries[i].instanceID, expected[i].instanceID) << i;
    }
    // An id of 0 would let the comparison above pass without naming anything.
    EXPECT_NE(a.GetInstanceID(), 0);
    // The other father's link is none of this transform's business.
    EXPECT_EQ(Children(otherFather), std::vector<Transform*>({&b}));
}

TEST_F(TransformConsistencyTest, ChildLinkTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> children; // indices into the pool; -1 = null entry
        // The surviving links in order; repair must not reorder them.
        std::vector<int> kept;
        std::vector<const char*> errors;
    };
    // Pool: 0 and 1 are children of the parent, 2 has another father, 3 has no father.
    const Case cases[] = {
        {"clean", {0, 1}, {0, 1}, {}},
        {"null entries only", {-1, -1}, {}, {kLoadFailure, kLoadFailure}},
        {"every later copy goes, one error", {0, 1, 0, 0}, {0, 1}, {kDuplicate}},
        {"two duplicated children", {1, 0, 1, 0}, {1, 0}, {kDuplicate, kDuplicate}},
        {"other parent twice", {2, 0, 2}, {0}, {kOtherParent, kOtherParent}},
        {"no father is not another parent", {3, 0}, {3, 0}, {}},
        {"null between duplicates", {0, -1, 0}, {0}, {kDuplicate, kLoadFailure}},
    };
    for (const Case& c : cases)
    {
        Transform& parent = NewTransform();
        Transform& otherFather = NewTransform();
        // New transforms for each row, since the check changes the lists and fathers set up here.
        Transform* pool[4] = {&NewTransform(), &NewTransform(), &NewTransform(), &NewTransform()};
        pool[0]->SetParentInternal(&parent);
        pool[1]->SetParentInternal(&parent);
        pool[2]->SetParentInternal(&otherFather);
        for (int index : c.children)
            parent.GetChildrenInternal().push_back(index < 0 ? nullptr : pool[index]);

        ErrorRecorder errors;
        parent.CheckConsistency();

        std::vector<Transform*> kept;
        for (int index : c.kept)
            kept.push_back(pool[index]);
        EXPECT_EQ(Children(parent), kept) << c.name;
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(errors.entries.size(), c.errors.size()) << c.name;
        for (size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(errors.entries[i].message, c.errors[i]) << c.name << " " << i;
    }
}

// The reverse repair, run from the child: it knows its father, but the father does not list it.
TEST_F(TransformConsistencyTest, FatherMissingTheLinkGetsItAppended)
{
    Transform& father = NewTransform();
    Transform& first = NewChild(father);
    Transform& orphan = NewTransform();
    orphan.SetParentInternal(&father);

    ErrorRecorder errors;
    orphan.CheckConsistency();
    EXPECT_EQ(Children(father), std::vector<Transform*>({&first, &orphan}));
    // Already listed: no second entry.
    orphan.CheckConsistency();
    EXPECT_EQ(Children(father), std::vector<Transform*>({&first, &orphan}));
    // Appending the missing link is done without logging an error.
    EXPECT_TRUE(errors.entries.empty());
}

TEST_F(TransformConsistencyTest, StagingValuesAreRepaired)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Quaternionf rotation;
        Vector3f position;
        Vector3f scale;
        Quaternionf expectedRotation;
        Vector3f expectedPosition;
        Vector3f expectedScale;
    };
    // Bad components become 0 before the rotation is normalised: (NaN, 0, 0, 3) turns into (0, 0,
    // 0, 3) and then (0, 0, 0, 1). In the other order the NaN would spread to all four. Two
    // components of 5e-6 give a length of about 7e-6, which counts as zero and yields identity.
    const Case cases[] = {
        {"rotation of length 2 is normalised", Quaternionf(0, 0, 0, 2), Vector3f(1, 2, 3), Vector3f(1, 1, 1),
         Quaternionf(0, 0, 0, 1), Vector3f(1, 2, 3), Vector3f(1, 1, 1)},
        {"near-unit rotation stays as stored", Quaternionf(0, 0, 0, 1.000001f), Vector3f(0, 0, 0),
         Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1.000001f), Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
        {"zero rotation becomes identity", Quaternionf(0, 0, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 1, 1),
         Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
        {"tiny rotation becomes identity", Quaternionf(0, 5e-6f, 0, 5e-6f), Vector3f(0, 0, 0), Vector3f(1, 1, 1),
         Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
        {"infinite position component", Quaternionf(0, 0, 0, 1), Vector3f(1, inf, 3), Vector3f(1, 1, 1),
         Quaternionf(0, 0, 0, 1), Vector3f(1, 0, 3), Vector3f(1, 1, 1)},
        {"NaN and -inf scale components", Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(nan, 2, -inf),
         Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 2, 0)},
        {"NaN rotation component is zeroed, then normalised", Quaternionf(nan, 0, 0, 3), Vector3f(0, 0, 0),
         Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        Transform& t = NewTransform();
        // Writes the staging fields themselves, as a load would, without going through the
        // setters.
        t.m_LocalRotation = c.rotation;
        t.m_LocalPosition = c.position;
        t.m_LocalScale = c.scale;
        t.CheckConsistency();
        const Quaternionf& r = t.m_LocalRotation;
        const Quaternionf& e = c.expectedRotation;
        // Exact: values that need no repair must keep their bits.
        EXPECT_TRUE(r.x == e.x && r.y == e.y && r.z == e.z && r.w == e.w) << c.name;
        // A tolerance of 0 demands an exact match here too.
        EXPECT_TRUE(VectorNear(t.m_LocalPosition, c.expectedPosition, 0.0f)) << c.name;
        EXPECT_TRUE(VectorNear(t.m_LocalScale, c.expectedScale, 0.0f)) << c.name;
    }
}

TEST_F(TransformConsistencyTest, AwakeOfLoadedTreeCopiesStagingAndMarksEveryNode)
{
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    Transform& grandchild = NewChild(child);
    Awake(root);
    TransformHierarchy& hierarchy = Hierarchy(root);

    // A later load writes new staging values into a transform that already has its node.
    child.m_LocalPosition = Vector3f(4, 5, 6);
    // This mode copies the staging values into the existing node and marks the subtree as changed.
    child.AwakeFromLoad(kAwakeFromLoadInactive);

    EXPECT_TRUE(VectorNear(child.GetLocalPosition(), Vector3f(4, 5, 6), 0.0f));
    const uint64_t world = Bit(m_WorldT) | Bit(m_WorldR) | Bit(m_WorldS);
    // The root lies above the loaded node, so nothing about it changed.
    EXPECT_EQ(hierarchy.systemChanged[root.GetTransformIndex()], 0u);
    EXPECT_EQ(hierarchy.systemChanged[child.GetTransformIndex()], Bit(m_SelfLocal) | world);
    // The grandchild only moves along with its parent: world bits, but no self-local bit.
    EXPECT_EQ(hierarchy.systemChanged[grandchild.GetTransformIndex()], world);
    EXPECT_EQ(hierarchy.dispatchIndex, 0);
    EXPECT_TRUE(HierarchyIsValid(hierarchy));
    // Resets the marks, so that the zero checks below can only fail through the second awake.
    ClearChanged(hierarchy);

    // Other modes leave the node alone.
    child.m_LocalPosition = Vector3f(7, 8, 9);
    child.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_TRUE(VectorNear(child.GetLocalPosition(), Vector3f(4, 5, 6), 0.0f));
    EXPECT_EQ(hierarchy.systemChanged[child.GetTransformIndex()], 0u);
    EXPECT_EQ(hierarchy.dispatchIndex, -1);
}

TEST_F(TransformConsistencyTest, StagingCopiesBothWays)
{
    Transform& root = NewTransform();
    Awake(root);
    root.SetLocalPosition(Vector3f(1, 2, 3));
    root.SetLocalScale(Vector3f(2, 2, 2));
    // The setters write to the hierarchy node, so staging keeps its old value until it is copied
    // back.
    EXPECT_TRUE(VectorNear(root.m_LocalPosition, Vector3f(0, 0, 0), 0.0f));
    root.CopyTRSFromHierarchy();
    EXPECT_TRUE(VectorNear(root.m_LocalPosition, Vector3f(1, 2, 3), 0.0f));
    EXPECT_TRUE(VectorNear(root.m_LocalScale, Vector3f(2, 2, 2), 0.0f));

    // Cleared first to show that the plain copy into the hierarchy marks nothing, unlike the awake
    // path.
    ClearChanged(Hierarchy(root));
    root.m_LocalPosition = Vector3f(9, 9, 9);
    root.CopyTRSToHierarchy();
    EXPECT_TRUE(VectorNear(root.GetLocalPosition(), Vector3f(9, 9, 9), 0.0f));
    EXPECT_EQ(Hierarchy(root).systemChanged[0], 0u);
}

// Passed around as a RuntimeScene pointer by cast. This works only because the hooks below cast it
// back before touching it; nothing may use it as a real scene.
struct FakeScene
{
    ListNode<Transform> roots;
    int added = 0;
};
// The hooks are plain functions without a context argument, so they find the scene here. Null
// means that there is no scene to join.
FakeScene* s_SceneForNewRoots = nullptr;

RuntimeScene* SceneForNewRoot()
{
    return reinterpret_cast<RuntimeScene*>(s_SceneForNewRoots);
}

// Inserting before the list head puts the root at the end of the list. The scene pointer must be
// set as well, since GetRootScene is checked against it.
void AddRootToScene(RuntimeScene& scene, Transform& root)
{
    FakeScene& fake = reinterpret_cast<FakeScene&>(scene);
    ListNode<Transform>::InsertBefore(fake.roots, root.GetSceneRootNode());
    root.SetSceneInternal(&scene);
    ++fake.added;
}

class TransformSceneJoinTest : public TransformTest
{
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        // The list head must be initialised before a hook inserts into it.
        m_Scene.roots.InitializeAsHead();
        s_SceneForNewRoots = &m_Scene;
        SetTransformSceneHooks(TransformSceneHooks{&SceneForNewRoot, &AddRootToScene, nullptr, nullptr});
    }
    void TearDown() override
    {
        // The hooks go first, so that the base class's cleanup cannot reach the fake scene through
        // them.
        SetTransformSceneHooks(TransformSceneHooks{});
        s_SceneForNewRoots = nullptr;
        TransformTest::TearDown();
    }
    FakeScene m_Scene;
};

// A root joins when it has no parent, is not persistent and is not linked yet; the three
// transforms cover the accepted case and two refusals.
TEST_F(TransformSceneJoinTest, OnlyNonPersistentRootsJoinTheScene)
{
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    Transform& persistent = NewTransform();
    persistent.SetIsPersistent(true);

    Awake(root);
    child.AwakeFromLoad(kAwakeFromLoadInactive);
    persistent.AwakeFromLoad(kAwakeFromLoadInactive);

    EXPECT_EQ(m_Scene.added, 1);
    EXPECT_TRUE(root.GetSceneRootNode().IsInList());
    EXPECT_EQ(root.GetRootScene(), reinterpret_cast<RuntimeScene*>(&m_Scene));
    EXPECT_FALSE(child.GetSceneRootNode().IsInList());
    EXPECT_FALSE(persistent.GetSceneRootNode().IsInList());

    // Already linked: a second awake does not add it again.
    root.AwakeFromLoad(kAwakeFromLoadInactive);
    EXPECT_EQ(m_Scene.added, 1);
    ClearChanged(Hierarchy(root));

    // Cleaning up the root takes it out of the scene list and removes the hierarchy for its child
    // as well.
    root.MainThreadCleanup();
    EXPECT_FALSE(root.GetSceneRootNode().IsInList());
    EXPECT_TRUE(m_Scene.roots.IsEmptyList());
    EXPECT_EQ(root.GetTransformHierarchyNoSync(), nullptr);
    EXPECT_EQ(child.GetTransformHierarchyNoSync(), nullptr);
    ClearChanged(Hierarchy(persistent));
}

// With no scene available the awake still completes and simply leaves the root unlinked.
TEST_F(TransformSceneJoinTest, NoSceneToTakeIt)
{
    s_SceneForNewRoots = nullptr;
    Transform& root = NewTransform();
    Awake(root);
    EXPECT_FALSE(root.GetSceneRootNode().IsInList());
    EXPECT_EQ(m_Scene.added, 0);
}
} // namespace
