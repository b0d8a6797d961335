/*
 * Runs the ConstraintManager on real game objects with a constraint class defined here, and checks
 * its player loop step, which constraints it collects, and the order in which they run. The
 * fixture registers that class with the type system before each test. A constraint enters the
 * manager through its list node; Update then collects the usable ones, sorts them, evaluates their
 * job records and writes the flagged results back to the transforms. The last test calls the
 * sorting alone, on plain records that need no component.
 */
#include "Runtime/Animation/ConstraintManager.h"
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"

namespace
{
// Shared by the registration, by GetType and by Produce. RegisterTestClass sets it up in SetUp, so
// no constraint can be produced before that.
Vuruz::Type s_TestConstraintType;

// Moves its transform to its first source's local position plus one on x: a reader of that source
// sees the source's new position only when the source's own constraint ran before it.
void FollowSourcePlusOne(const ConstraintJobRecord& record, ConstraintJobResult& result)
{
    const TransformAccess& source = record.sources[0];
    // Reads the local position straight from the hierarchy's array, so it sees whatever an earlier
    // batch has already written there. The sources used here have no parent, so local and world
    // position agree.
    const Vector3f p = source.hierarchy->localTransforms[source.index].GetTranslation();
    result.localPosition = Vector3f(p.x + 1.0f, p.y, p.z);
    result.localRotation = Quaternionf(0.0f, 0.0f, 1.0f, 0.0f); // not flagged, so never written
    result.flags = kConstraintWritePosition;
}

// A real component that is also a constraint: the Behaviour side gives it a game object and an
// enabled state, the IConstraint side gives the manager its transform, sources and job.
class TestConstraint : public Behaviour, public IConstraint
{
public:
    TestConstraint(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), node(this) {}
    const Vuruz::Type* GetType() const override { return &s_TestConstraintType; }
    void AddToManager() override { GetConstraintManager().AddBehaviour(node, 0); }
    // The node unlinks itself, so this does not need the manager.
    void RemoveFromManager() override { node.RemoveFromList(); }

    Transform& GetConstrainedTransform() override { return *GetGameObject().QueryComponent<Transform>(); }
    int32_t GetSourceCount() const override { return static_cast<int32_t>(sources.size()); }
    Transform* GetSourceTransform(int32_t index) const override { return sources[index]; }
    // Sets only the kind and the function. The sources that FollowSourcePlusOne reads from the
    // record have to be filled in by the manager.
    void FillJobRecord(ConstraintJobRecord& record) const override
    {
        record.kind = kConstraintPosition;
        record.evaluate = &FollowSourcePlusOne;
    }

    // The transforms are not owned here; they belong to their game objects and must stay alive
    // while the manager may read them.
    std::vector<Transform*> sources;
    BaseBehaviourManager::BehaviourListNode node;
};

class ConstraintManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        // Cleaning up before initialising gives each test an empty object system, whatever ran
        // earlier in the process.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        // The order matters: the base class Behaviour comes with the native classes registered
        // above, and InitializeAllTypes below has to find the test class already registered.
        RegisterTestClass(s_TestConstraintType, "TestConstraint", 920057, &TypeRecords::Behaviour,
                          &NativeObjectFactory<TestConstraint>, false, static_cast<int32_t>(sizeof(TestConstraint)));
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        // Objects go first, while their types and the message handler still exist; the rest is
        // undone in the reverse order of SetUp.
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }

    static Transform& NewTransform(const char* name)
    {
        return *CreateGameObject(name, "Transform", nullptr).QueryComponent<Transform>();
    }
    static TestConstraint& AddConstraint(Transform& owner, std::vector<Transform*> sources)
    {
        // The cast holds because the type was registered with a factory that makes TestConstraint
        // objects.
        TestConstraint& constraint = *static_cast<TestConstraint*>(
            Produce(&TypeRecords::Behaviour, &s_TestConstraintType, 0, kMemBaseObject, kCreateObjectDefault));
        // The sources are set before the component is attached, so the manager cannot meet the
        // constraint without them.
        constraint.sources = sources;
        owner.GetGameObject().AddComponentAtEnd(constraint);
        return constraint;
    }
};

TEST_F(ConstraintManagerTest, InstallsItsStepWhileItLivesAndFindsNothingToConstrain)
{
    // A reference to the table entry, not a copy, so the checks below see the step being installed
    // and removed.
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate];
    // An earlier test may have left a manager behind; removing it makes the empty slot below a
    // sure starting point.
    CleanupConstraintManager();
    EXPECT_EQ(nullptr, slot);
    // The first request creates the manager, and this is what fills the slot.
    ConstraintManager& manager = GetConstraintManager();
    ASSERT_NE(nullptr, slot);
    // A pending behaviour is integrated by the step; it is no constraint, so nothing is collected.
    BaseBehaviourManager::BehaviourListNode node(nullptr);
    manager.AddBehaviour(node, 0);
    // Calls through the slot, as the player loop would, which also shows that the installed
    // function reaches this manager.
    slot();
    EXPECT_EQ(0u, manager.GetLastCollectedCount());
    EXPECT_EQ(0u, manager.GetLastBatchCount());
    // The node lives on the stack, so it has to leave the manager's list before the test ends.
    node.RemoveFromList();
    CleanupConstraintManager();
    EXPECT_EQ(nullptr, slot);
}

TEST_F(ConstraintManagerTest, AConstraintRunsAfterTheConstraintOfItsSourceAndWritesOnlyFlaggedValues)
{
    CleanupConstraintManager();
    Transform& anchor = NewTransform("Anchor");
    Transform& middle = NewTransform("Middle");
    Transform& last = NewTransform("Last");
    anchor.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    // A half turn about y, with y = 1. The job returns a half turn about z, with y = 0, so writing
    // the unflagged rotation would show.
    const Quaternionf turned(0.0f, 1.0f, 0.0f, 0.0f);
    last.SetLocalRotation(turned);
    // Listed reader first: the order, not the list, must put the middle constraint first.
    AddConstraint(last, {&middle});
    AddConstraint(middle, {&anchor});
    AddConstraint(anchor, {}); // no source: not collected
    // It has a source like the others, so being disabled is the only reason for it to be left out.
    TestConstraint& disabled = AddConstraint(NewTransform("Off"), {&anchor});
    disabled.SetEnabled(false);

    ConstraintManager& manager = GetConstraintManager();
    manager.Update();
    EXPECT_EQ(2u, manager.GetLastCollectedCount());
    // The last constraint reads what the middle one writes, so the two cannot share a batch.
    EXPECT_EQ(2u, manager.GetLastBatchCount());
    // The anchor is at 5, so middle becomes 5 + 1 = 6 and last 6 + 1 = 7. Had last run first or in
    // the same batch, it would have used middle's old position.
    EXPECT_EQ(6.0f, middle.GetLocalPosition().x);
    EXPECT_EQ(7.0f, last.GetLocalPosition().x);
    EXPECT_EQ(turned.y, last.GetLocalRotation().y);
    CleanupConstraintManager();
}

// Order alone, on plain constraint records: same-object order, sub-trees and source chains.
class OrderOnly : public IConstraint
{
public:
    OrderOnly(Transform& owner, std::vector<Transform*> sources) : m_Owner(owner), m_Sources(sources) {}
    Transform& GetConstrainedTransform() override { return m_Owner; }
    int32_t GetSourceCount() const override { return static_cast<int32_t>(m_Sources.size()); }
    Transform* GetSourceTransform(int32_t index) const override { return m_Sources[index]; }
    // Sorting needs only the transform and the sources, so no job is ever built from these
    // records.
    void FillJobRecord(ConstraintJobRecord&) const override {}

private:
    Transform& m_Owner;
    std::vector<Transform*> m_Sources;
};

TEST_F(ConstraintManagerTest, OrderPutsEarlierSiblingsParentsAndSourcesFirst)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child");
    child.SetParent(&parent, false);
    Transform& other = NewTransform("Other");
    // No constraint moves the target, so having it as a source raises no order.
    Transform& target = NewTransform("Target");
    OrderOnly onChild(child, {&target});
    OrderOnly firstOnParent(parent, {&target});
    OrderOnly secondOnParent(parent, {&target});
    // Reads the child: the child's constraint and, through the child's ancestor, the parent's run first.
    OrderOnly reader(other, {&child});
    // The reader is listed first although it has to run last, and all orders start at 0, so the
    // result comes from the sorting alone.
    std::vector<ConstraintManager::Entry> entries = {
        {0, &reader}, {0, &onChild}, {0, &firstOnParent}, {0, &secondOnParent}};
    ConstraintManager::OrderConstraints(entries);
    // Own-object orders 1, 1, 2, 1; the parent's two gain the child (+1); the reader's 1 reaches
    // the child's and both of the parent's.
    const struct
    {
        IConstraint* constraint;
        // A higher order runs earlier. The reader keeps 1; the child has 1 + 1 = 2; the first on
        // the parent has 2 + 1 + 1 = 4 and the second 1 + 1 + 1 = 3, the last two steps being the
        // child and the reader.
        int32_t order;
    } expected[] = {{&firstOnParent, 4}, {&secondOnParent, 3}, {&onChild, 2}, {&reader, 1}};
    ASSERT_EQ(4u, entries.size());
    // Position and number are both checked, since a correct sequence could still come from wrong
    // orders.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(expected[i].constraint, entries[i].constraint) << i;
        EXPECT_EQ(expected[i].order, entries[i].order) << i;
    }
}
} // namespace
