/*
 * Exercises adding, removing and destroying components and game objects, judging the outcome by
 * component lists, messages and an ordered event log. Stub classes are tied to existing type
 * records through native class hooks, so the code under test creates them like engine components.
 * The fixture installs these hooks, the module dependency tables and default utility hooks before
 * each test, and resets the hooks and shared settings afterwards. Tests that need a batch delete,
 * a scripting host or scene steps install further utility hooks for their own run. Callbacks are
 * plain function pointers, so their targets and switches travel in file-level variables.
 */
#include "Runtime/Misc/GameObjectUtility.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"

namespace
{
// Run from every stub's PrepareForDestroy when set.
void (*s_OnPrepareForDestroy)(Vuruz::Component& component) = nullptr;

// Stands in for an engine component class of this build: registered under its record, it logs
// "prepare:<game object>:<class>" when it is about to be destroyed.
template <Vuruz::Type* kRecord> class StubComponent : public Vuruz::Component
{
public:
    StubComponent(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    // The record is the template argument, so each record yields a C++ class of its own with its
    // own factory and size.
    const Vuruz::Type* GetType() const override { return kRecord; }
    static const Vuruz::Type* GetStaticType() { return kRecord; }
    void PrepareForDestroy() override
    {
        EventLog().push_back(std::string("prepare:") + GetName() + ":" + kRecord->GetName());
        // The event is already logged at this point, so a callback that starts another teardown
        // can't keep it out of the log.
        if (s_OnPrepareForDestroy != nullptr)
            s_OnPrepareForDestroy(*this);
    }
};

// Must list the same classes as the SetStubHooks calls in SetUp. TearDown walks this table to
// clear the hooks, and a class left out would keep its stub in later tests.
Vuruz::Type* const kStubRecords[] = {
    &TypeRecords::Rigidbody2D,  &TypeRecords::HingeJoint2D,   &TypeRecords::BoxCollider2D, &TypeRecords::MeshFilter,
    &TypeRecords::MeshRenderer, &TypeRecords::SpriteRenderer, &TypeRecords::Rigidbody,     &TypeRecords::MonoBehaviour,
};

// Gives the record a factory and an instance size and leaves its other hooks null. The record has
// to be a compile-time argument, which is why SetUp makes one call per class and doesn't loop over
// kStubRecords.
template <Vuruz::Type* kRecord> void SetStubHooks()
{
    SetNativeClassHooks(*kRecord, NativeClassHooks{&NativeObjectFactory<StubComponent<kRecord>>,
                                                   static_cast<int32_t>(sizeof(StubComponent<kRecord>)), nullptr,
                                                   nullptr, nullptr});
}

// The cast is unchecked, so this hook may only be given transforms that are TestTransform objects.
void DetachFromParent(Vuruz::Component* transform)
{
    static_cast<TestTransform*>(transform)->SetParent(nullptr);
}

std::vector<std::string> s_Deleted;
// A component reports its game object's name, as in "MeshFilter:Leaf". All names are therefore
// read before the first delete; a single loop would make the record depend on the order of the
// batch.
void RecordingBatchDelete(Object* const* objects, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        s_Deleted.push_back(std::string(objects[i]->GetType()->GetName()) + ":" + objects[i]->GetName());
    for (size_t i = 0; i < count; ++i)
        DeleteObject(objects[i]);
}

void RecordLayoutReset(Vuruz::Component* transform)
{
    EventLog().push_back(std::string("layout:") + transform->GetType()->GetName());
}

class GameObjectUtilityTest : public GameObjectTest
{
protected:
    void SetUp() override
    {
        SetStubHooks<&TypeRecords::Rigidbody2D>();
        SetStubHooks<&TypeRecords::HingeJoint2D>();
        SetStubHooks<&TypeRecords::BoxCollider2D>();
        SetStubHooks<&TypeRecords::MeshFilter>();
        SetStubHooks<&TypeRecords::MeshRenderer>();
        SetStubHooks<&TypeRecords::SpriteRenderer>();
        SetStubHooks<&TypeRecords::Rigidbody>();
        SetStubHooks<&TypeRecords::MonoBehaviour>();
        GameObjectTest::SetUp();
        // The modules' dependency tables, as the start-up registers them.
        if (GetModuleCallbackRegistry().moduleTables.empty())
            RegisterStaticModules(GetModuleCallbackRegistry());
        // Value-initialised, so a hook not set here is null. Tests that need one more hook start
        // from GetGameObjectUtilityHooks to keep these two.
        GameObjectUtilityHooks hooks = {};
        hooks.detachForDestroy = &DetachFromParent;
        hooks.resetLayoutDefaults = &RecordLayoutReset;
        SetGameObjectUtilityHooks(hooks);
        s_Deleted.clear();
    }
    void TearDown() override
    {
        SetGameObjectUtilityHooks(GameObjectUtilityHooks{});
        s_OnPrepareForDestroy = nullptr;
        // Requirements worked out with a test's own dependency table must not reach the next test.
        CleanupComponentRequirementTables();
        SetDisallowedCallbacks(0);
        // The base teardown runs while the stub hooks are still in place; they are cleared after
        // it, in the reverse order of SetUp.
        GameObjectTest::TearDown();
        for (Vuruz::Type* record : kStubRecords)
            SetNativeClassHooks(*record, NativeClassHooks{});
    }

    // Keeps the component order, so comparing the result checks the position of each component as
    // well as its presence.
    static std::vector<std::string> ClassNames(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            names.push_back(gameObject.GetComponentAtIndex(i).GetType()->GetName());
        return names;
    }
};

// --- Adding ---------------------------------------------------------------------------------------

TEST_F(GameObjectUtilityTest, JointOnEmptyObjectGetsItsTransformAndBodyFirstAndTheBodyCannotBeRemoved)
{
    // The null ends the list of component names, so Door starts with no components, not even a
    // Transform.
    GameObject& gameObject = CreateGameObject("Door", nullptr);
    core::string error;
    Vuruz::Component* joint = AddComponent(gameObject, &TypeRecords::HingeJoint2D, nullptr, &error);

    ASSERT_NE(nullptr, joint);
    EXPECT_EQ(&TypeRecords::HingeJoint2D, joint->GetType());
    EXPECT_EQ("", std::string(error.c_str()));
    // One request yields three components. The required ones stand before the joint that needs
    // them, so they already exist when it joins.
    EXPECT_EQ((std::vector<std::string>{"Transform", "Rigidbody2D", "HingeJoint2D"}), ClassNames(gameObject));

    Vuruz::Component& body = *gameObject.QueryComponentByType(&TypeRecords::Rigidbody2D);
    EXPECT_FALSE(CanRemoveComponent(body, nullptr, &error));
    EXPECT_EQ("Can't remove Rigidbody2D because HingeJoint2D depends on it", std::string(error.c_str()));

    ContextLogRecorder log;
    // With false the removal check still runs. This path has no error argument, so the refusal
    // arrives as a log message with the same text CanRemoveComponent returned.
    DestroyObjectChecked(&body, false);
    EXPECT_EQ((std::vector<std::string>{"Can't remove Rigidbody2D because HingeJoint2D depends on it"}),
              log.Messages());
    EXPECT_EQ(&body, gameObject.QueryComponentByType(&TypeRecords::Rigidbody2D));
}

TEST_F(GameObjectUtilityTest, SingleInstanceClassesAreRefusedASecondTimeOthersAreNot)
{
    struct Case
    {
        const Vuruz::Type* type;
        // Null also means that the component count must grow by one; with a text it must stay the
        // same.
        const char* error; // null: added
    };
    const Case cases[] = {
        {&TypeRecords::Rigidbody2D, "Can't add component 'Rigidbody2D' to Door because such a component is already "
                                    "added to the game object!"},
        {&TypeRecords::Transform,
         "Can't add component 'Transform' to Door because such a component is already added to the game object!"},
        {&TypeRecords::HingeJoint2D, nullptr},
        {&TypeRecords::BoxCollider2D, nullptr},
        {&TypeRecords::BoxCollider2D, nullptr},
    };
    // Asking for the joint brings in a Transform and a Rigidbody2D, so the first two cases are
    // duplicates. The cases share this object: it stays at three components through both refusals,
    // then grows to four, five and six.
    GameObject& gameObject = CreateGameObject("Door", "HingeJoint2D", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type->GetName());
        core::string error;
        const size_t countBefore = gameObject.GetComponentCount();
        Vuruz::Component* added = AddComponent(gameObject, c.type, nullptr, &error);
        if (c.error == nullptr)
        {
            ASSERT_NE(nullptr, added);
            EXPECT_EQ(countBefore + 1, gameObject.GetComponentCount());
        }
        else
        {
            EXPECT_EQ(nullptr, added);
            EXPECT_EQ(c.error, std::string(error.c_str()));
            EXPECT_EQ(countBefore, gameObject.GetComponentCount());
        }
    }
}

TEST_F(GameObjectUtilityTest, RefusedAdditionsNameTheirReason)
{
    struct Case
    {
        const char* existing;
        const Vuruz::Type* type;
        const char* error;
    };
    // Mesh and sprite classes are tried in both orders, so a conflict must be found whichever of
    // them came first. The joint case also covers a class that has requirements: the refusal names
    // HingeJoint2D itself, and no Rigidbody2D may be left behind.
    const Case cases[] = {
        {"MeshFilter", &TypeRecords::SpriteRenderer,
         "Can't add component 'SpriteRenderer' to Thing because it conflicts with the existing 'MeshFilter' derived "
         "component!"},
        {"SpriteRenderer", &TypeRecords::MeshRenderer,
         "Can't add component 'MeshRenderer' to Thing because it conflicts with the existing 'SpriteRenderer' derived "
         "component!"},
        // Conflicts hold for derived classes: the collider is a Collider2D.
        {"BoxCollider2D", &TypeRecords::Rigidbody,
         "Can't add component 'Rigidbody' to Thing because it conflicts with the existing 'BoxCollider2D' derived "
         "component!"},
        {"Rigidbody", &TypeRecords::HingeJoint2D,
         "Can't add component 'HingeJoint2D' to Thing because it conflicts with the existing 'Rigidbody' derived "
         "component!"},
        {"MeshFilter", &TypeRecords::Collider2D,
         "Cannot add component of type 'Collider2D' because it is abstract. Add component of type that is derived "
         "from 'Collider2D' instead."},
        {"MeshFilter", &TypeRecords::Texture2D,
         "Can't add component because 'Texture2D' is not derived from Component."},
        // Passes the rules, but this build has no Light implementation to create.
        {"MeshFilter", &TypeRecords::Light, "Failure to create component of type 'Light' (0x0000006C)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // A new object for each case keeps one refusal from influencing the next.
        GameObject& gameObject = CreateGameObject("Thing", "Transform", c.existing, nullptr);
        // The whole list is compared after the refusal, so a required component added on the way
        // would show up even though the requested one is missing.
        const std::vector<std::string> before = ClassNames(gameObject);
        core::string error;
        EXPECT_EQ(nullptr, AddComponent(gameObject, c.type, nullptr, &error));
        EXPECT_EQ(c.error, std::string(error.c_str()));
        EXPECT_EQ(before, ClassNames(gameObject));
    }
}

TEST_F(GameObjectUtilityTest, RequirementsThatCannotBeMetRefuseTheWholeAddition)
{
    // Requirements no module of this build declares, to reach the refusals of required classes.
    const ModuleTypeDependency pairs[] = {
        {&TypeRecords::SpriteRenderer, &TypeRecords::MeshFilter},
        {&TypeRecords::Rigidbody2D, &TypeRecords::Collider2D},
    };
    const ModuleTypeDependencyTable table = {pairs, sizeof(pairs) / sizeof(pairs[0])};
    dynamic_array<const ModuleTypeDependencyTable*>& tables = GetModuleCallbackRegistry().moduleTables;
    // The registry stores a pointer to a local table, so the entry has to be erased before this
    // function returns. The loop below uses only EXPECT checks, which carry on after a failure and
    // so reach the erase.
    tables.push_back(&table);
    // Drops the requirements worked out so far, so that the additions below see the two extra
    // pairs.
    CleanupComponentRequirementTables();

    struct Case
    {
        const Vuruz::Type* type;
        const char* error;
    };
    // SpriteRenderer now needs a MeshFilter, which conflicts with SpriteRenderer itself, so the
    // requirement can never be met. Rigidbody2D now needs the abstract Collider2D; no single class
    // can be picked for the caller, so the message lists the concrete ones to choose from.
    const Case cases[] = {
        {&TypeRecords::SpriteRenderer,
         "Can't add component 'MeshFilter' to Thing because it conflicts with the 'SpriteRenderer' derived component!"},
        {&TypeRecords::Rigidbody2D,
         "Adding component failed. Add required component of type 'BoxCollider2D' or 'CapsuleCollider2D' or "
         "'CircleCollider2D' or 'PolygonCollider2D' to the game object 'Thing' first."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type->GetName());
        GameObject& gameObject = CreateGameObject("Thing", "Transform", nullptr);
        core::string error;
        EXPECT_EQ(nullptr, AddComponent(gameObject, c.type, nullptr, &error));
        EXPECT_EQ(c.error, std::string(error.c_str()));
        // The one component is the Transform the object started with: the refusal comes before
        // anything is added.
        EXPECT_EQ(1u, gameObject.GetComponentCount());
    }
    // Removes the last entry, which is the one pushed above.
    tables.erase(tables.end() - 1);
}

TEST_F(GameObjectUtilityTest, ObjectBeingDestroyedTakesNoComponents)
{
    GameObject& gameObject = NewGameObject("Dying");
    // Only the flag is set and no teardown runs, so the refusal must come from the flag alone.
    // BoxCollider2D would otherwise be accepted.
    gameObject.SetIsDestroying();
    core::string error;
    EXPECT_EQ(nullptr, AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, &error));
    EXPECT_EQ("Can't add component to object that is being destroyed.", std::string(error.c_str()));
}

TEST_F(GameObjectUtilityTest, AddByNameDropsTheEnginePrefixAndExplainsUnknownNames)
{
    struct Case
    {
        const char* name;
        const char* error; // null: a Camera is added
    };
    // The prefix is optional for known classes and is also gone from the error:
    // "VuruzEngine.NoSuchThing" is reported as 'NoSuchThing'. A name that is found but isn't a
    // component gets the same text as an addition by type.
    const Case cases[] = {
        {"VuruzEngine.Camera", nullptr},
        {"Camera", nullptr},
        {"Texture2D", "Can't add component because 'Texture2D' is not derived from Component."},
        {"VuruzEngine.NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The object starts empty, so the expected list also shows that adding by name brings in
        // the required Transform.
        GameObject& gameObject = CreateGameObject("Eye", nullptr);
        core::string error;
        Vuruz::Component* added = AddComponentByName(gameObject, c.name, &error);
        if (c.error == nullptr)
        {
            ASSERT_NE(nullptr, added);
            EXPECT_EQ((std::vector<std::string>{"Transform", "Camera"}), ClassNames(gameObject));
        }
        else
        {
            EXPECT_EQ(nullptr, added);
            EXPECT_EQ(c.error, std::string(error.c_str()));
        }
    }
}

TEST_F(GameObjectUtilityTest, CreatedGameObjectIsActiveWithItsComponentsAndLogsFailures)
{
    ContextLogRecorder log;
    // The unknown name stands in the middle on purpose: it is logged and skipped, and
    // SpriteRenderer after it is still added.
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", "Bogus", "SpriteRenderer", nullptr);
    EXPECT_STREQ("Sprite", gameObject.GetName());
    EXPECT_TRUE(gameObject.IsActive());
    EXPECT_EQ((std::vector<std::string>{"Transform", "SpriteRenderer"}), ClassNames(gameObject));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Can't add component because class 'Bogus' doesn't exist!", log.entries[0].message);
    // The entry carries the new object's instance ID, which ties the message to the object that
    // lacks the component.
    EXPECT_EQ(gameObject.GetInstanceID(), log.entries[0].instanceID);

    // The false argument leaves the object inactive. The hide flags go to the object and also to
    // the components created with it, as the last check shows.
    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, 4, "Transform", nullptr);
    EXPECT_FALSE(hidden.IsSelfActive());
    EXPECT_EQ(4, hidden.GetHideFlags());
    EXPECT_EQ(4, hidden.GetComponentAtIndex(0).GetHideFlags());
}

TEST_F(GameObjectUtilityTest, NewComponentIsWokenPlacedThenWokenAsCreatedAtRunTime)
{
    GameObject& gameObject = NewGameObject("Host");
    // Creating the host may log events too, so the log is emptied to leave only those of the
    // addition.
    EventLog().clear();
    Vuruz::Component* added = AddComponent(gameObject, RecordingComponent::GetStaticType(), nullptr, nullptr);
    ASSERT_NE(nullptr, added);
    // 8 from joining an active game object, 4 from being created at run time.
    EXPECT_EQ((std::vector<std::string>{"awake::8", "awake::4"}), EventLog());
    // The new component sits at the end of the list, behind the Transform.
    EXPECT_EQ(added, &gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1));
}

TEST_F(GameObjectUtilityTest, RectTransformReplacesThePlainTransformKeepingItsChildren)
{
    GameObject& parent = NewGameObject("Panel");
    GameObject& child = NewGameObject("Label");
    // The child gives the replacement links to carry over: its own parent pointer and its entry in
    // the parent's list of children.
    TransformOf(child).SetParent(&TransformOf(parent));
    EventLog().clear();

    Vuruz::Component* rect = AddComponent(parent, &TypeRecords::RectTransform, nullptr, nullptr);

    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(rect, parent.GetTransformPtr());
    // Still one component, so the new transform took the old one's place and was not added beside
    // it.
    EXPECT_EQ(1u, parent.GetComponentCount());
    // Both directions of the link are checked. If only one were updated, the child would point to
    // a transform that is gone, or the new transform would not know its child.
    EXPECT_EQ(rect, TransformOf(child).parent);
    EXPECT_EQ(std::vector<TestTransform*>{&TransformOf(child)}, TransformOf(parent).children);
    EXPECT_EQ(1, std::count(EventLog().begin(), EventLog().end(), "layout:RectTransform"));
}

TEST_F(GameObjectUtilityTest, AddingTransformDirectlyIsRefusedWhenOneExists)
{
    GameObject& gameObject = NewGameObject("Node");
    core::string error;
    // Calls the lower-level function directly, past the rules of AddComponent. The text differs
    // from the duplicate message that AddComponent gives, which shows that this level refuses on
    // its own.
    EXPECT_EQ(nullptr, GameObject::AddComponentInternal(gameObject, &TypeRecords::Transform, nullptr, nullptr, &error));
    EXPECT_EQ("Can't add a Transform component because one is already added.", std::string(error.c_str()));
    EXPECT_EQ(1u, gameObject.GetComponentCount());
}

// --- Removing and destroying components -------------------------------------------------------------

TEST_F(GameObjectUtilityTest, RequiredComponentCanGoWhileAnEquivalentOneRemains)
{
    GameObject& gameObject = CreateGameObject("Door", "HingeJoint2D", nullptr);
    Vuruz::Component& second = NewComponent<StubComponent<&TypeRecords::Rigidbody2D>>();
    gameObject.AddComponentAtEnd(second); // past the rules, as loaded data may hold it
    // Starts with a text so that the check below can tell whether a successful call clears the
    // error or merely leaves it untouched.
    core::string error("stale");
    // The joint brought a Rigidbody2D of its own, so its requirement still holds after this second
    // one goes. With a single body the same question is answered with a refusal.
    EXPECT_TRUE(CanRemoveComponent(second, nullptr, &error));
    EXPECT_EQ("", std::string(error.c_str()));
}

TEST_F(GameObjectUtilityTest, TransformIsNeverDestroyedOnItsOwn)
{
    GameObject& gameObject = NewGameObject("Node");
    Vuruz::Component& transform = *gameObject.GetTransformPtr();
    const char* const byRemoveCheck = "Can't destroy Transform component of 'Node'. If you want to destroy the game "
                                      "object, please call 'Destroy' on the game object instead. Destroying the "
                                      "transform component is not allowed.";
    // Differs from the text above only in the capital of the last "Transform". That one letter
    // tells which of the two checks refused.
    const char* const byClass = "Can't destroy Transform component of 'Node'. If you want to destroy the game object, "
                                "please call 'Destroy' on the game object instead. Destroying the Transform "
                                "component is not allowed.";
    // False lets the removal check refuse first. True skips it, and the refusal then comes from
    // the later check, so skipping doesn't open a way to destroy a transform.
    for (bool skip : {false, true})
    {
        ContextLogRecorder log;
        DestroyObjectChecked(&transform, skip);
        EXPECT_EQ(std::vector<std::string>{skip ? byClass : byRemoveCheck}, log.Messages());
        EXPECT_EQ(&transform, gameObject.GetTransformPtr());
    }
}

TEST_F(GameObjectUtilityTest, DestroyedComponentIsDeactivatedPreparedRemovedAndDeleted)
{
    GameObject& gameObject = NewGameObject("Host");
    RecordingComponent& component = Attach<RecordingComponent>(gameObject, "r");
    // A second recorder on the same object is needed to see the removal: the log shows
    // OnDidRemoveComponent arriving at the component that stays.
    Attach<RecordingComponent>(gameObject, "witness");
    // Read now because the component is gone after the destruction; looking up the ID is then the
    // way to ask whether it still exists.
    const int32_t instanceID = component.GetInstanceID();
    EventLog().clear();

    DestroyObjectChecked(&component, false);

    EXPECT_EQ(nullptr, InstanceIDToObject(instanceID));
    // The Transform and the witness are left.
    EXPECT_EQ(2u, gameObject.GetComponentCount());
    EXPECT_EQ((std::vector<std::string>{"deactivate:r:1", "witness:OnDidRemoveComponent"}), EventLog());
}

TEST_F(GameObjectUtilityTest, ImmediateDestructionIsRefusedWhileCallbacksForbidIt)
{
    GameObject& gameObject = NewGameObject("Host");
    RecordingComponent& component = Attach<RecordingComponent>(gameObject);
    // TearDown sets the mask back to 0, so the ban doesn't outlast this test.
    SetDisallowedCallbacks(kDisallowImmediateDestruction);
    ContextLogRecorder log;
    // These calls only ask for permission and destroy nothing. Components and game objects are
    // refused with different texts, hence one question for each.
    EXPECT_FALSE(CheckDestroyAllowed(&component, false));
    EXPECT_FALSE(CheckDestroyAllowed(&gameObject, false));
    EXPECT_EQ((std::vector<std::string>{
                  "Destroying components immediately is not permitted during physics trigger/contact, animation event "
                  "callbacks or OnValidate. You must use Destroy instead.",
                  "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                  "event callbacks or OnValidate. You must use Destroy instead."}),
              log.Messages());
}

TEST_F(GameObjectUtilityTest, ObjectsMarkedNotDestroyableNowAreRefusedByName)
{
    GameObject& gameObject = NewGameObject("Keep");
    EXPECT_TRUE(IsDestroyAllowedNow(&gameObject));
    // The same object was allowed a moment ago, so the hide flags alone cause the refusal.
    gameObject.SetHideFlags(64);
    ContextLogRecorder log;
    EXPECT_FALSE(IsDestroyAllowedNow(&gameObject));
    EXPECT_EQ(std::vector<std::string>{"Destroying object \"Keep\" is not allowed at this time."}, log.Messages());
}

// --- Destroying game objects --------------------------------------------------------------------------

TEST_F(GameObjectUtilityTest, GameObjectTeardownDeactivatesPreparesDetachesAndDeletesChildrenFirst)
{
    GameObject& root = NewGameObject("Root");
    GameObject& middle = NewGameObject("Middle");
    GameObject& leaf = NewGameObject("Leaf");
    TransformOf(middle).SetParent(&TransformOf(root));
    TransformOf(leaf).SetParent(&TransformOf(middle));
    Attach<StubComponent<&TypeRecords::MeshFilter>>(middle);
    Attach<StubComponent<&TypeRecords::MeshFilter>>(leaf);
    // Starts from the fixture's hooks so that detachForDestroy stays set; the final check that
    // Root has no children relies on it.
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    hooks.deleteBatch = &RecordingBatchDelete;
    SetGameObjectUtilityHooks(hooks);
    const int32_t middleID = middle.GetInstanceID();
    const int32_t leafID = leaf.GetInstanceID();
    EventLog().clear();

    DestroyObjectChecked(&middle, false);

    // The passes run in opposite directions: deactivation goes from Leaf up to Middle, while
    // PrepareForDestroy goes from Middle down to Leaf. Both are complete before the batch is
    // deleted.
    EXPECT_EQ((std::vector<std::string>{"deactivate:transform of Leaf:2", "deactivate:transform of Middle:2",
                                        "prepare:Middle:MeshFilter", "prepare:Leaf:MeshFilter"}),
              EventLog());
    // Deletion goes child first, and within each object the components go before the game object
    // that holds them.
    EXPECT_EQ((std::vector<std::string>{"Transform:Leaf", "MeshFilter:Leaf", "GameObject:Leaf", "Transform:Middle",
                                        "MeshFilter:Middle", "GameObject:Middle"}),
              s_Deleted);
    EXPECT_EQ(nullptr, InstanceIDToObject(middleID));
    EXPECT_EQ(nullptr, InstanceIDToObject(leafID));
    EXPECT_TRUE(TransformOf(root).children.empty());
}

// Targets of the destroying callbacks below, which take no captures.
GameObject* s_Victim = nullptr;
// Chooses the entry point used by DestroyVictim, so that one callback covers both ways of
// destroying an object.
bool s_UseChecked = true;
void DestroyVictim(RecordingComponent&)
{
    if (s_UseChecked)
        DestroyObjectChecked(s_Victim, false);
    else
        DestroyObjectInternal(s_Victim);
}

TEST_F(GameObjectUtilityTest, SiblingIsNotDestroyedWhileTheParentWalksItsChildren)
{
    // The refusal has to hold for the internal call too, not just for the checked one.
    for (bool checked : {true, false})
    {
        SCOPED_TRACE(checked ? "checked" : "internal");
        GameObject& parent = NewGameObject("Parent");
        GameObject& first = NewGameObject("First");
        GameObject& second = NewGameObject("Second");
        TransformOf(first).SetParent(&TransformOf(parent));
        TransformOf(second).SetParent(&TransformOf(parent));
        RecordingComponent& trigger = Attach<RecordingComponent>(first, "first");
        Attach<RecordingComponent>(second, "second");
        // First is deactivated before Second, so its callback tries to destroy Second while Parent
        // is still walking its list of children. Removing an entry then would change the list
        // under the walk.
        trigger.onDeactivate = &DestroyVictim;
        s_Victim = &second;
        s_UseChecked = checked;
        EventLog().clear();

        ContextLogRecorder log;
        parent.SetActive(false);

        // Must be an ASSERT, since the next lines read the first entry.
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ("Cannot destroy GameObject while it's parent is being activated or deactivated.",
                  log.entries[0].message);
        // The message belongs to the object that was to be destroyed, not to the parent that is
        // busy.
        EXPECT_EQ(second.GetInstanceID(), log.entries[0].instanceID);
        // The sibling survives, still linked both ways, and its turn in the pass was not lost.
        EXPECT_EQ(&TransformOf(parent), TransformOf(second).parent);
        EXPECT_EQ((std::vector<TestTransform*>{&TransformOf(first), &TransformOf(second)}),
                  TransformOf(parent).children);
        EXPECT_EQ(1, std::count(EventLog().begin(), EventLog().end(), "deactivate:second:0"));
        EXPECT_FALSE(second.IsActive());
        // The objects live on after this pass of the loop, and a later deactivation of First would
        // call DestroyVictim again.
        trigger.onDeactivate = nullptr;
    }
}

TEST_F(GameObjectUtilityTest, AncestorOfAGameObjectInItsOwnPassIsNotTornDownAroundIt)
{
    for (bool checked : {true, false})
    {
        SCOPED_TRACE(checked ? "checked" : "internal");
        GameObject& parent = NewGameObject("Parent");
        GameObject& child = NewGameObject("Child");
        TransformOf(child).SetParent(&TransformOf(parent));
        RecordingComponent& trigger = Attach<RecordingComponent>(child, "child");
        trigger.onDeactivate = &DestroyVictim;
        s_Victim = &parent;
        s_UseChecked = checked;
        const int32_t parentID = parent.GetInstanceID();

        ContextLogRecorder log;
        // Only the child is in a pass; the parent stays active. Destroying the parent would take
        // the child with it in the middle of that pass, so the refusal has to consider the objects
        // below the victim.
        child.SetActive(false);

        EXPECT_EQ(std::vector<std::string>{"Cannot destroy GameObject while it is being activated or deactivated."},
                  log.Messages());
        // Stops the test if the parent is gone, because the lines after it use the parent.
        ASSERT_EQ(&parent, InstanceIDToObject(parentID));
        EXPECT_EQ(&TransformOf(parent), TransformOf(child).parent);
        EXPECT_TRUE(parent.IsActive());
        trigger.onDeactivate = nullptr;
    }
}

void DestroyOwnGameObject(Vuruz::Component& component)
{
    DestroyObjectInternal(component.GetGameObjectPtr());
}

TEST_F(GameObjectUtilityTest, TeardownStartedAgainFromPrepareForDestroyIsRefused)
{
    GameObject& gameObject = NewGameObject("Once");
    Attach<StubComponent<&TypeRecords::MeshFilter>>(gameObject);
    const int32_t instanceID = gameObject.GetInstanceID();
    // The teardown below reaches the stub's PrepareForDestroy, which asks for the same game object
    // to be destroyed again from inside the first teardown.
    s_OnPrepareForDestroy = &DestroyOwnGameObject;

    ContextLogRecorder log;
    DestroyObjectInternal(&gameObject);

    // Exactly one message: the nested call is refused, and the outer teardown still runs to its
    // end, as the lookup below shows.
    EXPECT_EQ(std::vector<std::string>{"Destroying object multiple times. Don't use DestroyImmediate on the same "
                                       "object in OnDisable or OnDestroy."},
              log.Messages());
    EXPECT_EQ(nullptr, InstanceIDToObject(instanceID));
}

// A scripting host stand-in: one script class "Mover" whose script may destroy its own component.
ScriptingClass* const kMoverClass = reinterpret_cast<ScriptingClass*>(0x1000);
bool s_ScriptDestroysItself = false;
// The class pointer is only compared and passed on by these callbacks, so it needs no real class
// behind it. Null reports an unknown name.
ScriptingClassPtr FindMover(const char* name)
{
    return std::string(name) == "Mover" ? kMoverClass : nullptr;
}
// Accepts whatever it is given and leaves both request lists untouched, so the script asks for no
// further components. The log entry proves that the class found by name arrived here.
bool AcceptScript(GameObject&, const Vuruz::Type*, ScriptingClassPtr scriptClass, AddComponentRequests&,
                  AddComponentRequests&, core::string*)
{
    EventLog().push_back(scriptClass == kMoverClass ? "check:Mover" : "check:?");
    return true;
}
void SetMoverScript(Vuruz::Component& component, ScriptingClassPtr scriptClass, Object*)
{
    EventLog().push_back(scriptClass == kMoverClass ? "script:Mover" : "script:?");
    // Destroys the component while AddComponentByName is still setting it up, so the caller must
    // notice that its new component has gone.
    if (s_ScriptDestroysItself)
        DestroyObjectInternal(&component);
}
ScriptingClassPtr MoverOf(const Vuruz::Component& component)
{
    return component.GetType() == &TypeRecords::MonoBehaviour ? kMoverClass : nullptr;
}
core::string MoverFullName(ScriptingClassPtr)
{
    return core::string("Game.Mover");
}

TEST_F(GameObjectUtilityTest, ScriptComponentsGoThroughTheScriptingHost)
{
    // Built from empty hooks, not from the fixture's, so the detach and layout hooks are null in
    // this test. Host has no parent to detach from.
    GameObjectUtilityHooks hooks = {};
    hooks.findScriptClassByName = &FindMover;
    hooks.canAddScriptComponent = &AcceptScript;
    hooks.setScript = &SetMoverScript;
    hooks.getScriptClass = &MoverOf;
    hooks.getScriptFullClassName = &MoverFullName;
    SetGameObjectUtilityHooks(hooks);

    for (bool destroysItself : {false, true})
    {
        SCOPED_TRACE(destroysItself ? "destroys itself" : "stays");
        s_ScriptDestroysItself = destroysItself;
        GameObject& gameObject = NewGameObject("Host");
        EventLog().clear();
        Vuruz::Component* script = AddComponentByName(gameObject, "Mover", nullptr);
        // The permission check must come before the script is set. Later events are left out of
        // the comparison, since the pass that destroys itself can add a "prepare:" entry.
        EXPECT_EQ((std::vector<std::string>{"check:Mover", "script:Mover"}),
                  std::vector<std::string>(EventLog().begin(), EventLog().begin() + 2));
        if (destroysItself)
        {
            // The caller gets null, not a pointer to the destroyed component, and only the
            // Transform is left on the host.
            EXPECT_EQ(nullptr, script);
            EXPECT_EQ(1u, gameObject.GetComponentCount());
        }
        else
        {
            ASSERT_NE(nullptr, script);
            // The class part of the text comes from the getScriptFullClassName hook; native
            // components show their engine class name there instead.
            EXPECT_EQ("Host (Game.Mover)", std::string(ObjectToString(script).c_str()));
        }
    }
}

// --- Scene clean-up and texts ---------------------------------------------------------------------------

std::vector<std::string> s_SceneSteps;
void MarkScenes()
{
    s_SceneSteps.push_back("mark");
}
void FinishScenes()
{
    s_SceneSteps.push_back("finish");
}
void UnloadAssets()
{
    s_SceneSteps.push_back("assets");
}
// Registered as a global callback, unlike the three functions above, which are utility hooks. All
// four write to one list so that their order can be compared.
void AfterScenesUnloaded()
{
    s_SceneSteps.push_back("callbacks");
}

TEST_F(GameObjectUtilityTest, UnloadedScenesLoseEveryGameObjectExceptTheKeptOnes)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    TransformOf(child).SetParent(&TransformOf(root));
    GameObject& kept = NewGameObject("Kept");
    // The hide flags are the only thing that sets Kept apart from the other root object.
    kept.SetHideFlags(4);
    const int32_t rootID = root.GetInstanceID();
    const int32_t childID = child.GetInstanceID();
    GameObjectUtilityHooks hooks = GetGameObjectUtilityHooks();
    hooks.markUnloadingScenes = &MarkScenes;
    hooks.finishUnloadingScenes = &FinishScenes;
    hooks.unloadUnusedAssets = &UnloadAssets;
    SetGameObjectUtilityHooks(hooks);
    s_SceneSteps.clear();
    GetGlobalCallbacks().afterReplacedScenesUnloaded.Register(&AfterScenesUnloaded);

    DestroyObjectsOfUnloadedScenes();
    // Unregistered straight after the call, because the callback list is global and would
    // otherwise keep the function for later tests.
    GetGlobalCallbacks().afterReplacedScenesUnloaded.Unregister(&AfterScenesUnloaded);

    EXPECT_EQ(nullptr, InstanceIDToObject(rootID));
    EXPECT_EQ(nullptr, InstanceIDToObject(childID));
    EXPECT_EQ(&kept, InstanceIDToObject(kept.GetInstanceID()));
    // The scenes are finished before the callbacks hear of it, and unused assets are unloaded
    // last, after the callbacks have run.
    EXPECT_EQ((std::vector<std::string>{"mark", "finish", "callbacks", "assets"}), s_SceneSteps);
}

TEST_F(GameObjectUtilityTest, HierarchyPathAndObjectTextsForMessages)
{
    GameObject& root = NewGameObject("Root");
    GameObject& leaf = NewGameObject("Leaf");
    TransformOf(leaf).SetParent(&TransformOf(root));
    Vuruz::Component& filter = Attach<StubComponent<&TypeRecords::MeshFilter>>(leaf);
    GameObject& bare = NewGameObject("Bare", false);

    // A component may be passed as well as a game object: the path is that of the object holding
    // it.
    EXPECT_EQ("Root/Leaf", std::string(GetHierarchyPath(&filter).c_str()));
    EXPECT_EQ("Scene hierarchy path \"Root/Leaf\"", std::string(GetGameObjectScenePath(&leaf).c_str()));
    // An object without a path gives an empty text, not the prefix followed by empty quotes, so a
    // message can append the result as it is.
    EXPECT_EQ("", std::string(GetGameObjectScenePath(&bare).c_str()));
    EXPECT_EQ("Leaf (VuruzEngine.MeshFilter)", std::string(ObjectToString(&filter).c_str()));
    // Null is a valid argument here and is spelled out, so callers can build a message without
    // checking first.
    EXPECT_EQ("null", std::string(ObjectToString(nullptr).c_str()));
}
} // namespace
