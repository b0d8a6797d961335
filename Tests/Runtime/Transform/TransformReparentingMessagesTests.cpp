#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// A turn about a slanted axis, of unit length: the squares are about 0.033, 0.133, 0 and 0.833,
// which add up to 1.
const Quaternionf kTilt(0.18257419f, 0.36514837f, 0.0f, 0.91287093f);

std::vector<std::string> s_Events;

// Writes entries such as "a:OnTransformParentChanged". The component's game object may be null, in
// which case "?" takes the place of the name.
void RecordMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    const GameObject* gameObject = receiver->GetGameObjectPtr();
    s_Events.push_back(std::string(gameObject != nullptr ? gameObject->GetName() : "?") + ":" +
                       GetEngineMessageByID(messageID)->GetName());
}

// A component whose deactivation runs test code while its game object's pass is in progress.
Vuruz::Type s_ProbeType;
// Set by a test just before it deactivates an object and empty otherwise. The lambdas capture
// locals of the test by reference, so it must be emptied once they are done.
std::function<void()> s_OnDeactivate;

class ActivationProbe : public Vuruz::Component
{
public:
    ActivationProbe(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_ProbeType; }
    void Deactivate(DeactivateOperation) override
    {
        if (s_OnDeactivate)
            s_OnDeactivate();
    }
};

// Passes for a RuntimeScene by address alone. The pointer may be compared, stored and cast back,
// but nothing may read a RuntimeScene through it.
struct FakeScene
{
    // The head links to itself when the list is empty, so it must be set up before a root can be
    // inserted.
    FakeScene() { roots.InitializeAsHead(); }
    RuntimeScene* Get() { return reinterpret_cast<RuntimeScene*>(this); }
    ListNode<Transform> roots;
};

struct SceneMove
{
    GameObject* gameObject;
    RuntimeScene* to;
    RuntimeScene* from;
    // Lets whole vectors of moves be compared, and all three pointers have to match.
    bool operator==(const SceneMove& o) const
    {
        return gameObject == o.gameObject && to == o.to && from == o.from;
    }
};

FakeScene* s_Newest = nullptr;
std::vector<SceneMove> s_Moves;

// Null means that there is no scene to join, which is the state each test starts in.
RuntimeScene* NewestScene()
{
    return s_Newest != nullptr ? s_Newest->Get() : nullptr;
}

// A root that is already in a list is left where it is. Inserting before the head of the circular
// list puts the new root at its end, and the root then remembers its scene.
void AddRoot(RuntimeScene& scene, Transform& root)
{
    if (root.GetSceneRootNode().IsInList())
        return;
    ListNode<Transform>::InsertBefore(reinterpret_cast<FakeScene&>(scene).roots, root.GetSceneRootNode());
    root.SetSceneInternal(&scene);
}

// Notes the move and changes nothing, so the scene a test sees is the transform's own doing.
void MoveRoot(GameObject& gameObject, RuntimeScene* to, RuntimeScene* from)
{
    s_Moves.push_back(SceneMove{&gameObject, to, from});
}

std::vector<std::pair<Transform*, uint32_t>> s_Reported;
// A callback is not told which kind of change it is called for, so each kind gets its own instance
// that adds it to the record. Nodes are stored as transforms, because their indices can be used
// again after a detach.
template <uint32_t kKind> void RecordKind(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        s_Reported.emplace_back(accesses[i].hierarchy->transforms[accesses[i].index], kKind);
}
} // namespace

class TransformMessagesTest : public TransformTest
{
protected:
    void RegisterTestTypes() override
    {
        // Produce needs the type registered before it can make a probe. Component as the base is
        // what lets it be added to a game object.
        RegisterTestClass(s_ProbeType, "ActivationProbe", 910101, &TypeRecords::Component,
                          &NativeObjectFactory<ActivationProbe>);
    }
    void RegisterMessageHandlers(MessageHandler& handler) override
    {
        for (const EngineMessage* message :
             {&EngineMessages::OnBeforeTransformParentChanged, &EngineMessages::OnTransformParentChanged,
              &EngineMessages::OnTransformChildrenChanged})
            handler.RegisterMessageCallback(&TypeRecords::Transform, *message, &RecordMessage, nullptr);
    }
    void SetUp() override
    {
        TransformTest::SetUp();
        s_Events.clear();
        s_Moves.clear();
        s_Reported.clear();
        s_Newest = nullptr;
        // Installed after the base set-up and after the lists are cleared, so the hooks start with
        // empty records. The fourth hook is left null.
        SetTransformSceneHooks(TransformSceneHooks{&NewestScene, &AddRoot, &MoveRoot, nullptr});
    }
    void TearDown() override
    {
        // The hooks come off first, so the clean-up below no longer reaches the fakes, which were
        // locals of the finished test.
        SetTransformSceneHooks(TransformSceneHooks{});
        s_OnDeactivate = nullptr;
        s_Newest = nullptr;
        // Deleting objects does not run their clean-up, so their hierarchies leave the list here.
        while (!Dispatch().GetChangedHierarchies().empty())
            Dispatch().RemoveHierarchy(*Dispatch().GetChangedHierarchies()[0]);
        TransformTest::TearDown();
    }

    Transform& Named(const char* name, Transform* parent = nullptr)
    {
        Transform& t = parent != nullptr ? NewChild(*parent) : NewTransform();
        Attach(t, name);
        return t;
    }
    static GameObject& Go(Transform& t) { return *t.GetGameObjectPtr(); }

    // root { a { a1, a2 }, b } with turned, moved and scaled nodes.
    void BuildTree()
    {
        root = &Named("root");
        a = &Named("a", root);
        a1 = &Named("a1", a);
        a2 = &Named("a2", a);
        b = &Named("b", root);
        Awake(*root);
        root->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        root->SetLocalRotation(kTilt);
        a->SetLocalPosition(Vector3f(4.0f, -1.0f, 0.5f));
        a->SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        a1->SetLocalPosition(Vector3f(0.0f, 0.0f, 2.0f));
        a1->SetLocalRotation(kTilt);
        b->SetLocalScale(Vector3f(2.0f, 0.5f, 1.5f));
        b->SetLocalPosition(Vector3f(0.0f, -5.0f, 0.0f));
        // Making and waking the tree may send messages of its own; dropping them here lets a test
        // compare the whole list.
        s_Events.clear();
    }

    Transform* root = nullptr;
    Transform* a = nullptr;
    Transform* a1 = nullptr;
    Transform* a2 = nullptr;
    Transform* b = nullptr;
};

TEST_F(TransformMessagesTest, ReparentingSendsSubtreeMessagesThenOldParentThenNewParent)
{
    BuildTree();
    // The subtree a, a1, a2 hears in chain order, first all of the "before" messages and then all
    // of the "changed" ones. Only then do the old parent root and the new parent b hear about
    // their children.
    EXPECT_TRUE(a->SetParent(b, true));
    const std::vector<std::string> expected = {
        "a:OnBeforeTransformParentChanged", "a1:OnBeforeTransformParentChanged", "a2:OnBeforeTransformParentChanged",
        "a:OnTransformParentChanged",       "a1:OnTransformParentChanged",       "a2:OnTransformParentChanged",
        "root:OnTransformChildrenChanged",  "b:OnTransformChildrenChanged",
    };
    EXPECT_EQ(s_Events, expected);

    // The current parent again: nothing at all.
    s_Events.clear();
    // Setting the parent it already has succeeds, even with the other value for keeping the world
    // pose, and sends nothing.
    EXPECT_TRUE(a->SetParent(b, false));
    EXPECT_TRUE(s_Events.empty());

    // Out to a root and back: only the side that exists is told about its children.
    EXPECT_TRUE(a2->SetParent(nullptr, true));
    EXPECT_EQ(s_Events.back(), "a:OnTransformChildrenChanged");
    s_Events.clear();
    EXPECT_TRUE(a2->SetParent(b, true));
    EXPECT_EQ(s_Events.back(), "b:OnTransformChildrenChanged");
    // With no old parent to tell, the entry just before b's message is a2's own.
    EXPECT_EQ(s_Events[s_Events.size() - 2], "a2:OnTransformParentChanged");

    // Sibling moves tell the parent, unless asked not to or nothing moves.
    s_Events.clear();
    // b's children are a, a2 at this point, so this puts a2 in front.
    a2->SetSiblingIndexInternal(0, true);
    EXPECT_EQ(s_Events, std::vector<std::string>{"b:OnTransformChildrenChanged"});
    s_Events.clear();
    a2->SetSiblingIndexInternal(0, true);
    // The first call finds a2 at index 0 already and is silent for that reason. The second does
    // move a to the front but was asked not to tell, so the order changes without a message.
    a->SetSiblingIndexInternal(0, false);
    EXPECT_TRUE(s_Events.empty());
    EXPECT_EQ(&b->GetChild(size_t(0)), a);
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(*root)));
}

TEST_F(TransformMessagesTest, KeepingTheWorldPoseHoldsPositionAndRotationWithin1e5)
{
    BuildTree();
    Transform& other = Named("other");
    Transform& otherChild = Named("otherChild", &other);
    Awake(other);
    other.SetLocalRotation(kTilt);
    other.SetLocalPosition(Vector3f(-3.0f, 1.0f, 2.0f));
    // An uneven scale above the moved objects, so keeping the pose has to cope with more than
    // turns and offsets.
    otherChild.SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));

    // The cases build on each other. By the fourth, other carries otherChild, a and a2 along; by
    // the fifth, b carries all of them under a1, which the third case made a root.
    const struct
    {
        Transform* moving;
        Transform* parent;
    } cases[] = {
        {a1, b},                 // within one hierarchy
        {a, &otherChild},        // into another hierarchy
        {a1, nullptr},           // out to a root of its own
        {&other, b},             // a root with a subtree into another tree
        {b, a1},                 // under a former child, now a root of its own block
    };
    for (const auto& c : cases)
    {
        const Vector3f position = c.moving->GetPosition();
        const Quaternionf rotation = c.moving->GetRotation();
        // The local position is kept to show that it changes: a world pose that holds while the
        // local one stays the same would prove nothing about the conversion.
        const Vector3f local = c.moving->GetLocalPosition();
        ASSERT_TRUE(c.moving->SetParent(c.parent, true)) << Go(*c.moving).GetName();
        EXPECT_EQ(c.moving->GetParent(), c.parent);
        EXPECT_TRUE(VectorNear(c.moving->GetPosition(), position, 1e-5f)) << Go(*c.moving).GetName();
        EXPECT_TRUE(QuaternionNear(c.moving->GetRotation(), rotation, 1e-5f)) << Go(*c.moving).GetName();
        EXPECT_FALSE(VectorNear(c.moving->GetLocalPosition(), local, 1e-3f)) << Go(*c.moving).GetName();
        EXPECT_TRUE(HierarchyIsValid(Hierarchy(*c.moving)));
    }
}

TEST_F(TransformMessagesTest, ParentingUnderOwnSubtreeIsRefusedSilently)
{
    BuildTree();
    // Watches the log as well: a parent inside the object's own subtree, or the object itself, is
    // refused by the return value alone.
    LogRecorder log;
    EXPECT_FALSE(a->SetParent(a1, true));
    EXPECT_FALSE(a->SetParent(a, true));
    EXPECT_FALSE(root->SetParent(a2, false));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(s_Events.empty());
    EXPECT_EQ(a->GetParent(), root);
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(*root)));
}

TEST_F(TransformMessagesTest, RefusalsLogTheirErrorAndChangeNothing)
{
    BuildTree();
    Transform& probed = Named("probed");
    Awake(probed);
    Vuruz::Component& probe =
        *static_cast<Vuruz::Component*>(Produce(&s_ProbeType, &s_ProbeType, 0, kMemBaseObject, kCreateObjectDefault));
    // The probe goes in before its object is switched on, so that SetActive(false) later calls its
    // Deactivate and runs s_OnDeactivate inside the pass.
    Go(probed).AddComponentAtEnd(probe);
    Go(probed).SetActive(true);
    Go(*a).SetActive(true);
    Go(*root).SetActive(true);

    const std::string activating = "Cannot set the parent of the GameObject '%s' while activating or deactivating "
                                   "the parent GameObject '%s'.";
    // Fills the two names into the pattern in order: the moving object first, then the parent that
    // is busy.
    auto format = [](const std::string& pattern, const char* first, const char* second) {
        char text[512];
        std::snprintf(text, sizeof(text), pattern.c_str(), first, second);
        return std::string(text);
    };
    // The cases run in this order on one tree. a2 and b stay marked as being destroyed after the
    // first two, so the later cases use other objects.
    const struct
    {
        const char* name;
        std::function<bool()> attempt;
        std::string message;
    } cases[] = {
        {"moving object destroyed",
         [&] {
             Go(*a2).SetIsDestroying();
             return a2->SetParent(b, true);
         },
         "Cannot set the parent of the GameObject 'a2' while it is being destroyed."},
        {"new parent destroyed",
         [&] {
             Go(*b).SetIsDestroying();
             return a1->SetParent(b, true);
         },
         "Cannot set the parent of the GameObject 'a1' while its new parent 'b' is being destroyed"},
        // The old parent's pass is running: a child of it moves from inside the pass.
        {"old parent activating",
         [&] {
             // Starts as true, so a callback that never ran would be reported as a failure and not
             // pass for a refusal.
             bool result = true;
             Transform& child = Named("child", &probed);
             child.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
             s_OnDeactivate = [&] { result = child.SetParent(root, true); };
             // The object was switched on during set-up, so this really deactivates it. It is off
             // afterwards, which is why the next two cases switch it on first.
             Go(probed).SetActive(false);
             return result;
         },
         format(activating, "child", "probed")},
        {"no old parent, new parent activating",
         [&] {
             bool result = true;
             Transform& loose = Named("loose");
             Awake(loose);
             s_OnDeactivate = [&] { result = loose.SetParent(&probed, true); };
             Go(probed).SetActive(true);
             Go(probed).SetActive(false);
             return result;
         },
         format(activating, "loose", "probed")},
        // Only the new parent is busy: the message names it, not the idle old parent.
        {"old parent idle, new parent activating",
         [&] {
             bool result = true;
             s_OnDeactivate = [&] { result = a1->SetParent(&probed, true); };
             Go(probed).SetActive(true);
             Go(probed).SetActive(false);
             return result;
         },
         format(activating, "a1", "probed")},
    };
    for (const auto& c : cases)
    {
        LogRecorder log;
        s_Events.clear();
        EXPECT_FALSE(c.attempt()) << c.name;
        // The stored lambda refers to locals of the attempt that has just returned, so it is
        // dropped before anything else can deactivate a probe.
        s_OnDeactivate = nullptr;
        // Exactly one entry: a refusal must log its error once, and nothing else may be logged
        // during the attempt.
        ASSERT_EQ(log.entries.size(), 1u) << c.name;
        EXPECT_EQ(log.entries[0].message, c.message) << c.name;
        EXPECT_EQ(log.entries[0].mode, kLogModeError) << c.name;
        EXPECT_TRUE(s_Events.empty()) << c.name;
    }
    EXPECT_EQ(a1->GetParent(), a);
    EXPECT_EQ(a2->GetParent(), a);
    EXPECT_TRUE(HierarchyIsValid(Hierarchy(*root)));
}

TEST_F(TransformMessagesTest, NewParentDecidesWhetherTheObjectIsActive)
{
    BuildTree();
    Transform& dormant = Named("dormant");
    Awake(dormant);
    // Switched on from the leaf upwards. a1 and a are on by their own flag but become active when
    // root does, which the assertion below confirms.
    Go(*a1).SetActive(true);
    Go(*a).SetActive(true);
    Go(*root).SetActive(true);
    ASSERT_TRUE(Go(*a1).IsActive());
    ASSERT_FALSE(Go(dormant).IsActive());

    // a1 keeps its own flag but goes inactive, because dormant was never switched on. Back under a
    // it becomes active again without another SetActive.
    EXPECT_TRUE(a1->SetParent(&dormant, true));
    EXPECT_FALSE(Go(*a1).IsActive());
    EXPECT_FALSE(Go(*a1).IsInActiveList());

    EXPECT_TRUE(a1->SetParent(a, false));
    EXPECT_TRUE(Go(*a1).IsActive());
    EXPECT_TRUE(Go(*a1).IsInActiveList());
}

TEST_F(TransformMessagesTest, SceneRootsFollowTheParent)
{
    FakeScene sceneA;
    FakeScene sceneB;
    BuildTree();
    Transform& otherRoot = Named("otherRoot");
    Awake(otherRoot);
    AddRoot(*sceneA.Get(), *root);
    AddRoot(*sceneB.Get(), otherRoot);
    a2->SetIsPersistent(true);
    otherRoot.SetIsPersistent(true);

    // Each case starts from where the one before left off. a1 goes from a to no parent, then to b,
    // then to otherRoot, while a2 becomes a root without a scene and then joins otherRoot. The
    // moves name the moved object alone: when otherRoot goes under b it takes a1 and a2 along, yet
    // there is a single entry. A change of parent within one scene gives no entry.
    const struct
    {
        const char* name;
        Transform* moving;
        Transform* parent;
        RuntimeScene* rootScene;
        bool listed;
        std::vector<SceneMove> moves;
    } cases[] = {
        {"child made a root stays in its scene", a1, nullptr, sceneA.Get(), true, {}},
        {"persistent child made a root has no scene", a2, nullptr, nullptr, false, {{&Go(*a2), nullptr, sceneA.Get()}}},
        {"root moved within its scene", a1, b, sceneA.Get(), false, {}},
        {"root moved into another scene", a2, &otherRoot, sceneB.Get(), false, {{&Go(*a2), sceneB.Get(), nullptr}}},
        {"child moved into another scene", a1, &otherRoot, sceneB.Get(), false,
         {{&Go(*a1), sceneB.Get(), sceneA.Get()}}},
        {"root moved under another scene's object", &otherRoot, b, sceneA.Get(), false,
         {{&Go(otherRoot), sceneA.Get(), sceneB.Get()}}},
        // Leaving its scene's roots made it forget that scene.
        {"persistent former root made a root again", &otherRoot, nullptr, nullptr, false,
         {{&Go(otherRoot), nullptr, sceneA.Get()}}},
    };
    for (const auto& c : cases)
    {
        s_Moves.clear();
        ASSERT_TRUE(c.moving->SetParent(c.parent, false)) << c.name;
        EXPECT_EQ(c.moving->GetRootScene(), c.rootScene) << c.name;
        EXPECT_EQ(c.moving->GetSceneRootNode().IsInList(), c.listed) << c.name;
        EXPECT_EQ(s_Moves, c.moves) << c.name;
    }
    // After all the cases root is the only entry left: the node after it is the list's head again.
    EXPECT_EQ(sceneA.roots.GetNext()->GetData(), root);
    EXPECT_EQ(sceneA.roots.GetNext()->GetNext(), &sceneA.roots);
}

TEST_F(TransformMessagesTest, ChildWokenAsARootStaysInItsOwnScene)
{
    FakeScene own;
    FakeScene newest;
    Transform& parent = Named("parent");
    Transform& child = Named("child", &parent);
    Awake(parent);
    AddRoot(*own.Get(), parent);
    Go(child).SetActive(true); // stays inactive: the parent is not active
    ASSERT_FALSE(Go(child).IsActive());
    // Set only now, so waking the parent could not use this scene and whatever turns up in it must
    // come from the SetParent below.
    s_Newest = &newest;

    // The activation re-check wakes the new root; it must not join the newest scene.
    EXPECT_TRUE(child.SetParent(nullptr, true));
    // The object's own flag was on all along; without the inactive parent it counts.
    EXPECT_TRUE(Go(child).IsActive());
    EXPECT_EQ(child.GetRootScene(), own.Get());
    EXPECT_TRUE(newest.roots.IsEmptyList());
    EXPECT_TRUE(s_Moves.empty());
}

TEST_F(TransformMessagesTest, DetachingASubtreeForDestroyLeavesTheParentConsistent)
{
    BuildTree();
    TransformHierarchyChangeDispatch& hierarchyDispatch = *GetTransformHierarchyChangeDispatch();
    // Not const, because UnregisterSystem resets the variable at the end of the test.
    int32_t destroyed =
        hierarchyDispatch.RegisterSystem("Destroyed", kHierarchyChangeDestroyed, &RecordKind<kHierarchyChangeDestroyed>);
    int32_t children =
        hierarchyDispatch.RegisterSystem("Children", kHierarchyChangeChildren, &RecordKind<kHierarchyChangeChildren>);
    TransformHierarchy& hierarchy = Hierarchy(*root);
    // All five nodes ask for both kinds, so the list below shows what was dispatched and not what
    // was filtered out. The nodes of a's subtree report being destroyed but no change of children,
    // and b reports nothing.
    for (Transform* t : {root, a, a1, a2, b})
    {
        hierarchyDispatch.SetSystemInterested(hierarchy, t->GetTransformIndex(), destroyed, true);
        hierarchyDispatch.SetSystemInterested(hierarchy, t->GetTransformIndex(), children, true);
    }

    a->DetachForDestroy();
    EXPECT_EQ(s_Events, std::vector<std::string>{"root:OnTransformChildrenChanged"});
    // The subtree is reported while its slots still hold the transforms, and the old parent hears
    // of its children afterwards.
    const std::vector<std::pair<Transform*, uint32_t>> reported = {
        {a, kHierarchyChangeDestroyed},  {a1, kHierarchyChangeDestroyed}, {a2, kHierarchyChangeDestroyed},
        {root, kHierarchyChangeChildren},
    };
    EXPECT_EQ(s_Reported, reported);
    EXPECT_EQ(root->GetChildrenCount(), 1u);
    EXPECT_EQ(&root->GetChild(size_t(0)), b);
    for (Transform* t : {a, a1, a2})
        EXPECT_EQ(t->GetTransformHierarchyNoSync(), nullptr);
    // Of the five nodes, root and b remain.
    EXPECT_EQ(hierarchy.deepChildCount[0], 2u);
    EXPECT_TRUE(HierarchyIsValid(hierarchy));

    // The freed slots take new nodes again.
    Transform& newcomer = Named("newcomer");
    Transform& newcomerChild = Named("newcomerChild", &newcomer);
    Awake(newcomer);
    EXPECT_TRUE(newcomer.SetParent(b, false));
    EXPECT_EQ(&Hierarchy(newcomerChild), &hierarchy);
    EXPECT_TRUE(HierarchyIsValid(hierarchy));

    // A root takes its whole hierarchy with it, and no parent is told.
    s_Events.clear();
    s_Reported.clear();
    root->DetachForDestroy();
    EXPECT_TRUE(s_Events.empty());
    // Only the nodes that asked hear of it; the newcomers never did.
    const std::vector<std::pair<Transform*, uint32_t>> whole = {{root, kHierarchyChangeDestroyed},
                                                                {b, kHierarchyChangeDestroyed}};
    EXPECT_EQ(s_Reported, whole);
    for (Transform* t : {root, b, &newcomer, &newcomerChild})
        EXPECT_EQ(t->GetTransformHierarchyNoSync(), nullptr);
    hierarchyDispatch.UnregisterSystem(children);
    hierarchyDispatch.UnregisterSystem(destroyed);
}

TEST_F(TransformMessagesTest, ChildAccessOutOfBoundsAnswersNullWithTheExceptionMessage)
{
    BuildTree();
    // a has two children, so 0 and 1 are valid and 2 is the first index past the end. The extreme
    // values show that a negative index is not taken for a large unsigned one and that no
    // arithmetic on the index goes wrong.
    const struct
    {
        int32_t index;
        Transform* child;
    } cases[] = {{0, a1}, {1, a2}, {2, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}, {INT32_MAX, nullptr}};
    for (const auto& c : cases)
    {
        // Reset for each case, because a successful call must leave the message null.
        const char* message = nullptr;
        EXPECT_EQ(a->GetChild(c.index, &message), c.child) << c.index;
        if (c.child != nullptr)
            EXPECT_EQ(message, nullptr) << c.index;
        else
            EXPECT_STREQ(message, "Transform child out of bounds") << c.index;
    }
    const char* message = nullptr;
    // With no children at all, index 0 is already out of bounds.
    EXPECT_EQ(a1->GetChild(0, &message), nullptr);
    EXPECT_STREQ(message, "Transform child out of bounds");
}

TEST_F(TransformMessagesTest, LoadedRootJoinsTheNewestSceneWithItsCallback)
{
    FakeScene newest;
    // Has to be set before the root is woken, since waking is the moment at which it asks for the
    // newest scene.
    s_Newest = &newest;
    Transform& loaded = Named("loaded");
    Transform& child = Named("child", &loaded);
    Awake(loaded);
    // Waking the child must not add it to the scene as a root. It reports the scene through its
    // parent, and the move list keeps its single entry, for loaded, coming from no scene.
    child.AwakeFromLoad(kAwakeFromLoadInactive);
    EXPECT_EQ(loaded.GetRootScene(), newest.Get());
    EXPECT_EQ(child.GetRootScene(), newest.Get());
    EXPECT_EQ(s_Moves, (std::vector<SceneMove>{{&Go(loaded), newest.Get(), nullptr}}));
}
