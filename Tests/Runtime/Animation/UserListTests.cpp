/*
 * Checks the two-sided links between motions, controllers and the components using them, and the
 * messages sent along those links. A link is an entry in two UserLists, so clearing or destroying
 * one side has to update the other. The MotionUsersTest fixture registers three small classes with
 * the type manager and sets up the message handler; its probes record what they hear into a shared
 * list, and a controller passes a motion's edit on to its own dependents. The last test works on
 * bare lists with no owner and no messages, destroying them in several orders.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/UserList.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
Vuruz::Type s_TestMotionType;

class TestMotion : public Motion
{
public:
    TestMotion() : Motion(kMemAnimation, kCreateObjectDefault) {}
    TestMotion(MemLabelId label, ObjectCreationMode mode) : Motion(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_TestMotionType; }
    float GetDuration() override { return 0.0f; }
    float GetAverageAngularSpeed() override { return 0.0f; }
    Vector3f GetAverageSpeed() override { return Vector3f(0.0f, 0.0f, 0.0f); }
    float GetEffectiveSpeed() override { return 0.0f; }
    bool IsHumanoid() override { return false; }
    bool IsLooping() override { return false; }
    dynamic_array<AnimationClip*> CollectAnimationClips() override
    {
        return dynamic_array<AnimationClip*>(kMemDynamicArray);
    }
    bool IsLegacy() override { return false; }
};

Vuruz::Type s_ControllerType;

// A controller as the animator controller asset behaves: an edit of one of its clips is passed on
// to the objects using it.
class TestController : public RuntimeAnimatorController
{
public:
    TestController(MemLabelId label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_ControllerType; }
    animcore::ControllerConstant* GetControllerConstant(bool) override { return nullptr; }
    AnimationSetBindings* GetAnimationSetBindings() override { return nullptr; }
    const dynamic_array<AnimationClip*>& GetAnimationClips() override { return m_Clips; }
    const char* GetNameForID(uint32_t) const override { return ""; }
    StateMachineBehaviourVector* GetStateMachineBehaviours() override { return nullptr; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override
    {
        return nullptr;
    }
    bool GetMultiThreadedStateMachine() const override { return false; }
    // Hands out a copy of references, the list the tests fill before they call RebuildClipLinks.
    dynamic_array<PPtr<Motion>> GetClipReferences() override
    {
        dynamic_array<PPtr<Motion>> copy(kMemAnimation);
        copy = references;
        return copy;
    }

    dynamic_array<PPtr<Motion>> references{kMemAnimation};
    std::vector<int32_t> heard;

private:
    dynamic_array<AnimationClip*> m_Clips{kMemAnimation};
};

// Runs when a motion the controller is linked to reports an edit. It records the message and then
// sends a different one, OnDidModifyAnimatorController, to the controller's dependents. The cast
// is unchecked and relies on the callback being registered for s_ControllerType alone.
void ControllerHeardMotion(Object* receiver, int32_t messageID, const MessageData&)
{
    TestController& controller = *static_cast<TestController*>(receiver);
    controller.heard.push_back(messageID);
    NotifyControllerDependents(controller, EngineMessages::OnDidModifyAnimatorController);
}

Vuruz::Type s_ProbeType;

// A component using motions: it hears their messages and may drop links while it hears one.
class UserProbe : public Vuruz::Component
{
public:
    // The list is given this probe as its owner, the object that receives the messages sent to the
    // list.
    UserProbe(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode), links(this) {}
    const Vuruz::Type* GetType() const override { return &s_ProbeType; }

    UserList links;
    int id = 0;
    // Points at the fixture's m_Heard, so the order across probes can be read. NewProbe sets it
    // before a probe can hear anything.
    std::vector<int>* heard = nullptr;
    std::vector<int32_t> messages;
    // Cleared when this probe hears a message.
    UserList* clearOnHearing = nullptr;
};

// Records first and clears afterwards, so a probe that unlinks itself still shows up in the
// record. The clearing happens in the middle of NotifyUsers, which is the situation the leaving
// cases need.
void Heard(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    UserProbe& probe = *static_cast<UserProbe*>(receiver);
    probe.heard->push_back(probe.id);
    probe.messages.push_back(messageID);
    if (probe.clearOnHearing != nullptr)
        probe.clearOnHearing->Clear();
}

// Adds a class to the type manager at run time. The descriptor starts zeroed, so fields not set
// here are zero or null, and the runtime index is marked undefined. Call it before
// InitializeAllTypes, with a persistent ID that no other class uses.
void RegisterTestClass(Vuruz::Type& type, const Vuruz::Type& base, Object* (*factory)(MemLabelId, ObjectCreationMode),
                       const char* name, int32_t persistentTypeID)
{
    TypeRegistrationDesc desc = {};
    desc.init.base = &base;
    desc.init.factory = factory;
    desc.init.className = name;
    desc.init.classNamespace = "";
    desc.init.module = "Tests";
    desc.init.persistentTypeID = persistentTypeID;
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.type = &type;
    TypeManager::Get().RegisterType(desc);
}

class MotionUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        RegisterTestClass(s_ProbeType, TypeRecords::Component, &NativeObjectFactory<UserProbe>, "UserProbe", 910201);
        RegisterTestClass(s_TestMotionType, TypeRecords::Motion, &NativeObjectFactory<TestMotion>, "TestMotion",
                          910202);
        RegisterTestClass(s_ControllerType, TypeRecords::RuntimeAnimatorController,
                          &NativeObjectFactory<TestController>, "TestController", 910203);
        // The order matters: the classes have to be known before the types are initialized, and
        // the callbacks before the handler is.
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.RegisterMessageCallback(&s_ProbeType, EngineMessages::OnDidModifyMotion, &Heard, nullptr);
        handler.RegisterMessageCallback(&s_ProbeType, EngineMessages::OnDidModifyAnimatorController, &Heard, nullptr);
        handler.RegisterObjectMessageCallback(&s_ControllerType, EngineMessages::OnDidModifyMotion,
                                              &ControllerHeardMotion, nullptr);
        handler.Initialize();
    }
    void TearDown() override
    {
        // A controller's cleanup messages its dependents, so the objects go while the probes and
        // the message handler still exist.
        for (Object* object : m_Objects)
            DeleteObject(object);
        for (UserProbe* probe : m_Probes)
            DeleteObject(probe);
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }
    UserProbe& NewProbe(int id)
    {
        UserProbe* probe =
            static_cast<UserProbe*>(Produce(&s_ProbeType, &s_ProbeType, 0, kMemBaseObject, kCreateObjectDefault));
        probe->id = id;
        probe->heard = &m_Heard;
        m_Probes.push_back(probe);
        return *probe;
    }

    // The type must be the one registered for T, because the result of Produce is cast without a
    // check. The fixture deletes the object, so a test that deletes one early has to take it out
    // of m_Objects.
    template <class T> T& NewObject(const Vuruz::Type& type)
    {
        T* object = static_cast<T*>(Produce(&type, &type, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Objects;
    std::vector<UserProbe*> m_Probes;
    std::vector<int> m_Heard;
};
} // namespace

TEST_F(MotionUsersTest, UsersHearTheMessageNewestFirstWhileUsersLeave)
{
    enum Leaving
    {
        kNobody,
        kNewestLeavesWhenItHears,
        kMiddleRemovesOldestBeforeItsTurn,
        kNewestClearsTheMotion,
    };
    struct Case
    {
        Leaving leaving;
        std::vector<int> heard;
        size_t usersAfter;
    };
    // Users are told from the last entry to the first. The list is the expected start of the
    // record, the number the links left on the motion: a probe clearing its own links takes away
    // one, clearing the motion's list takes away all three.
    const Case cases[] = {{kNobody, {2, 1, 0}, 3},
                          {kNewestLeavesWhenItHears, {2, 1, 0}, 2},
                          {kMiddleRemovesOldestBeforeItsTurn, {2, 1}, 2},
                          {kNewestClearsTheMotion, {2}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.leaving));
        m_Heard.clear();
        TestMotion motion;
        UserProbe* probes[3];
        for (int i = 0; i < 3; ++i)
        {
            probes[i] = &NewProbe(i);
            motion.AddUser(probes[i]->links);
        }
        if (c.leaving == kNewestLeavesWhenItHears)
            probes[2]->clearOnHearing = &probes[2]->links;
        else if (c.leaving == kMiddleRemovesOldestBeforeItsTurn)
            probes[1]->clearOnHearing = &probes[0]->links;
        else if (c.leaving == kNewestClearsTheMotion)
            probes[2]->clearOnHearing = &motion.GetUsers();
        motion.NotifyUsers(EngineMessages::OnDidModifyMotion);
        // A removal moves the last entry into the freed slot, so a user told already may hear the
        // message again; a user that left before its turn never does.
        ASSERT_LE(c.heard.size(), m_Heard.size());
        EXPECT_EQ(c.heard, std::vector<int>(m_Heard.begin(), m_Heard.begin() + c.heard.size()));
        // Here the entries are 0, 1, 2. Probe 2 hears, probe 1 hears and unlinks probe 0, and
        // entry 2 moves into slot 0, so the record may read 2, 1, 2. That is why just the first
        // two are compared and probe 0 is looked for separately.
        if (c.leaving == kMiddleRemovesOldestBeforeItsTurn)
        {
            for (int id : m_Heard)
                EXPECT_NE(0, id);
        }
        else
        {
            EXPECT_EQ(c.heard, m_Heard);
        }
        EXPECT_EQ(c.usersAfter, motion.GetUsers().GetCount());
        // In the last case this pointer names the list of the motion, which is about to go out of
        // scope.
        for (UserProbe* probe : probes)
            probe->clearOnHearing = nullptr;
        // The motion ends with this pass but the probes live on until TearDown, so the links are
        // cut while both sides exist.
        motion.MainThreadCleanup();
        for (UserProbe* probe : probes)
            EXPECT_EQ(0u, probe->links.GetCount()) << "cleanup unlinks the users' side too";
    }
}

TEST_F(MotionUsersTest, CleanupDropsOnlyTheMotionsLinksAndTheListenersHearReasonOne)
{
    TestMotion first;
    TestMotion second;
    UserProbe& a = NewProbe(0);
    UserProbe& b = NewProbe(1);
    first.AddUser(a.links);
    second.AddUser(a.links);
    first.AddUser(b.links);
    second.AddUser(b.links);
    // Counts calls per reason, with the reason as the index; the callback has no captures and gets
    // this array through userData.
    int reasons[2] = {};
    ChangeListener listener;
    listener.Assign(&first.GetChangeListeners(), reasons,
                    [](void* userData, int reason) { static_cast<int*>(userData)[reason] += 1; });

    first.MainThreadCleanup();
    EXPECT_EQ(0u, first.GetUsers().GetCount());
    EXPECT_EQ(1, reasons[ChangeListener::kDestroyed]);
    EXPECT_EQ(nullptr, listener.GetList());
    // a was linked with first and then with second. Dropping the first entry must leave the one
    // naming second, now at index 0.
    ASSERT_EQ(1u, a.links.GetCount());
    EXPECT_EQ(&second.GetUsers(), &a.links.GetPeer(0));
    second.NotifyUsers(EngineMessages::OnDidModifyMotion);
    EXPECT_EQ((std::vector<int>{1, 0}), m_Heard);
}

// A clip's edit reaches a controller using it, which is no component, and through the controller
// the animators using that; an animator linked with the clip directly hears the edit itself.
TEST_F(MotionUsersTest, ClipEditReachesTheControllerAndThroughItTheAnimators)
{
    TestMotion& clip = NewObject<TestMotion>(s_TestMotionType);
    TestMotion& unused = NewObject<TestMotion>(s_TestMotionType);
    TestMotion& gone = NewObject<TestMotion>(s_TestMotionType);
    TestController& controller = NewObject<TestController>(s_ControllerType);
    UserProbe& animator = NewProbe(0);
    UserProbe& clipUser = NewProbe(1);
    controller.GetDependents().AddUser(animator.links);
    clip.AddUser(clipUser.links);
    // Linked by hand and absent from references, so the rebuild has to remove it.
    unused.AddUser(controller.GetClipLinks());

    controller.references.push_back(PPtr<Motion>(&gone));
    controller.references.push_back(PPtr<Motion>(&clip));
    // Taken out of the fixture's list first, otherwise TearDown would delete it a second time. The
    // reference to it stays in the controller and no longer leads to an object.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &gone));
    DeleteObject(&gone);
    controller.RebuildClipLinks();
    controller.RebuildClipLinks();
    EXPECT_EQ(0u, unused.GetUsers().GetCount()) << "a rebuild drops the links to clips no longer used";
    ASSERT_EQ(1u, controller.GetClipLinks().GetCount()) << "the stale reference is skipped, a rebuild adds no twin";
    EXPECT_EQ(&clip.GetUsers(), &controller.GetClipLinks().GetPeer(0));

    // One call reaches clipUser and the controller; the controller's callback then reaches
    // animator, which therefore gets the controller message and not the motion's.
    clip.NotifyUsers(EngineMessages::OnDidModifyMotion);
    EXPECT_EQ(std::vector<int32_t>{EngineMessages::OnDidModifyMotion.GetMessageID()}, controller.heard);
    EXPECT_EQ(std::vector<int32_t>{EngineMessages::OnDidModifyAnimatorController.GetMessageID()}, animator.messages);
    EXPECT_EQ(std::vector<int32_t>{EngineMessages::OnDidModifyMotion.GetMessageID()}, clipUser.messages);
}

TEST_F(MotionUsersTest, ControllerCleanupTellsItsUsersThenDropsEveryLinkAndListener)
{
    TestMotion& clip = NewObject<TestMotion>(s_TestMotionType);
    TestController& controller = NewObject<TestController>(s_ControllerType);
    UserProbe& animator = NewProbe(0);
    controller.GetDependents().AddUser(animator.links);
    controller.references.push_back(PPtr<Motion>(&clip));
    controller.RebuildClipLinks();
    int reasons[2] = {};
    ChangeListener listener;
    listener.Assign(&controller.GetChangeListeners(), reasons,
                    [](void* userData, int reason) { static_cast<int*>(userData)[reason] += 1; });

    // The dependents have to be told before the links are dropped, since afterwards there is
    // nobody left to send to.
    controller.MainThreadCleanup();
    EXPECT_EQ(std::vector<int32_t>{EngineMessages::OnDidModifyAnimatorController.GetMessageID()}, animator.messages);
    EXPECT_EQ(0u, animator.links.GetCount());
    EXPECT_EQ(0u, clip.GetUsers().GetCount());
    EXPECT_EQ(0u, controller.GetClipLinks().GetCount());
    EXPECT_EQ(1, reasons[ChangeListener::kDestroyed]);
    EXPECT_EQ(nullptr, listener.GetList());
    // The controller object still exists, but with its link gone an edit of the clip must not
    // reach it.
    clip.NotifyUsers(EngineMessages::OnDidModifyMotion);
    EXPECT_TRUE(controller.heard.empty());
}

// Dropping a link moves the last entry into its place; the partner of the moved entry must learn its
// new index, or a later unlink removes the wrong entry and leaves one naming a list that is gone.
TEST(UserList, ListsDestroyedInAnyOrderLeaveNoEntryNamingThem)
{
    const int orders[][4] = {{0, 1, 2, 3}, {0, 3, 1, 2}, {3, 0, 2, 1}, {1, 3, 0, 2}};
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order[0] * 1000 + order[1] * 100 + order[2] * 10 + order[3]);
        UserList owner(nullptr);
        std::unique_ptr<UserList> users[4];
        for (auto& user : users)
        {
            user.reset(new UserList(nullptr));
            owner.AddUser(*user);
        }
        // A second link of one user, so that one peer holds two entries naming the same list.
        owner.AddUser(*users[2]);
        size_t expected = 5;
        // With entries 0, 1, 2, 3, 2, destroying user 0 moves the second entry of user 2 from
        // index 4 into slot 0, and user 2 has to note that. Destroying user 2 takes two entries,
        // so the order 0, 1, 2, 3 leaves 4, 3, 1 and then 0.
        for (int index : order)
        {
            expected -= index == 2 ? 2 : 1;
            users[index].reset();
            ASSERT_EQ(expected, owner.GetCount());
            for (size_t i = 0; i < owner.GetCount(); ++i)
            {
                bool live = false;
                for (const auto& user : users)
                    live = live || (user != nullptr && &owner.GetPeer(i) == user.get());
                EXPECT_TRUE(live) << "entry " << i;
                // The address of a destroyed list can be compared, but its entries must not be
                // read.
                if (!live)
                    continue;
                UserList& peer = owner.GetPeer(i);
                bool namesOwner = false;
                for (size_t j = 0; j < peer.GetCount(); ++j)
                    namesOwner = namesOwner || &peer.GetPeer(j) == &owner;
                EXPECT_TRUE(namesOwner);
            }
        }
    }
}
