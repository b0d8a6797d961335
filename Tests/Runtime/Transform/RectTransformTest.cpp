/*
 * Builds small hierarchies of rect transforms on a freshly restarted test engine and checks how
 * anchors, size and pivot turn into local positions and rects. A transform move is not converted
 * at once. It waits until a read, a setter, a reparent or the frame step pulls it into the
 * anchored position. A recorder component and two hooks write into file-level logs, so a test
 * builds its scene, clears the logs, makes one change and then compares them. The fixture must
 * restart the engine and empty those logs before each test, because they outlive it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/RectTransformAnimatedProperties.h"
#include "Runtime/Transform/RectTransformChildListChanges.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"

namespace
{
// Its address identifies the recorder class. The fixture registers it, and both Produce and the
// message callbacks are given this same pointer.
Vuruz::Type s_RecorderType;
// Messages in the order they arrived, so comparing the whole vector checks order and absence as
// well as presence.
std::vector<std::string> s_Messages;
std::vector<RectTransform*> s_Reapplied;

// Records the rect-transform messages its game object receives, by game object name.
class MessageRecorder : public Vuruz::Component
{
public:
    MessageRecorder(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType() { return &s_RecorderType; }
};

// Called by the message handler for both rect-transform messages. The entry joins object name and
// message name, for example "rect:OnRectTransformDimensionsChange", so objects a test must tell
// apart need different names.
void RecordMessage(Vuruz::Component* receiver, int32_t messageID, const MessageData&)
{
    s_Messages.push_back(std::string(receiver->GetGameObject().GetName()) + ":" +
                         GetEngineMessageByID(messageID)->GetName());
}

// Stands in for the hook that reapplies driven properties. It stores the transform's address, so
// tests can check which transform asked and how often.
void RecordReapply(RectTransform& transform)
{
    s_Reapplied.push_back(&transform);
}

// Selects the answer of the fake sprite lookup. SetUp puts it back to no renderer, so a test that
// needs a sprite sets it itself before calling Reset.
RectTransformSpriteLookup s_SpriteLookup = kRectTransformNoSpriteRenderer;
RectTransformSpriteInfo s_Sprite = {};

RectTransformSpriteLookup FakeFindSprite(GameObject&, RectTransformSpriteInfo& info)
{
    // The info argument is written only when a sprite exists. In the other two cases the caller's
    // struct is left as it was, so the result code must be looked at before the struct.
    if (s_SpriteLookup == kRectTransformSpriteRendererWithSprite)
        info = s_Sprite;
    return s_SpriteLookup;
}

// The rect of an untouched transform: size 100 x 100 with the pivot in the middle, so the
// lower-left corner is at -0.5 x 100 = -50 on both axes. Rects are relative to the pivot, which is
// why moving a transform leaves its rect alone.
const RectTransform::Rect kDefaultRect{-50.0f, -50.0f, 100.0f, 100.0f};

::testing::AssertionResult RectIs(const RectTransform::Rect& actual, const RectTransform::Rect& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") expected (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

::testing::AssertionResult XYIs(const Vector3f& actual, float x, float y)
{
    // Exact float comparison with no tolerance. Expected values therefore need to come out of the
    // layout without rounding, which is why the cases use small integers and fractions such as
    // 0.25. The z component is ignored.
    if (actual.x == x && actual.y == y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") expected (" << x << ", " << y
                                         << ")";
}

// Steps upward one representable float at a time. Near 30 a step is 2^-19, so ten steps give about
// 30.000019, a gap far too small to write reliably as a decimal literal.
float UlpsAway(float value, int steps)
{
    for (int i = 0; i < steps; ++i)
        value = std::nextafter(value, INFINITY);
    return value;
}
} // namespace

// The engine's classes with the real RectTransform, a recorder class that logs the two rect-transform
// messages, and the message table built after the class initialisers registered their handlers.
class RectTransformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kRegistered);
        // The recorder type has to be registered before InitializeAllTypes runs, so that it is
        // initialised together with the engine's own types and can be produced by the tests.
        RegisterTestClass(s_RecorderType, "MessageRecorder", 920001, &TypeRecords::Component,
                          &NativeObjectFactory<MessageRecorder>);
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        // Registered on the recorder type, so objects without a recorder component leave no entry
        // in the log even when their layout changes.
        handler.RegisterMessageCallback(&s_RecorderType, EngineMessages::OnRectTransformDimensionsChange,
                                        &RecordMessage, nullptr);
        handler.RegisterMessageCallback(&s_RecorderType, EngineMessages::OnRectTransformRemoved, &RecordMessage,
                                        nullptr);
        // Class initialisers add their own callbacks to the handler, so they run before
        // handler.Initialize builds the table from what has been registered.
        TypeManager::Get().CallInitializeClass();
        handler.Initialize();
        SetRectTransformHooks(RectTransformHooks{&FakeFindSprite, &RecordReapply});
        s_SpriteLookup = kRectTransformNoSpriteRenderer;
        // The logs are file-level variables and would otherwise still hold the previous test's
        // entries.
        s_Messages.clear();
        s_Reapplied.clear();
    }

    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
        SetRectTransformHooks(RectTransformHooks{});
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DeleteObject(leftovers[i]);
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
        // The depth is static and would carry over into the next test. Zero at this point shows
        // that nested layout updates were all unwound.
        EXPECT_EQ(RectTransform::UpdateDepth, 0);
    }

    // An active game object with a RectTransform and a message recorder, placed under parent keeping
    // its local values.
    RectTransform& NewRect(const char* name, RectTransform* parent = nullptr)
    {
        GameObject& go = *static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        // The name is set before the components are added, so messages sent while the object is
        // being built are already logged under it.
        go.SetName(name);
        RectTransform& rect = *static_cast<RectTransform*>(Produce(
            &TypeRecords::RectTransform, &TypeRecords::RectTransform, 0, kMemBaseObject, kCreateObjectDefault));
        go.AddComponentAtEnd(rect);
        go.AddComponentAtEnd(
            *static_cast<MessageRecorder*>(Produce(&s_RecorderType, &s_RecorderType, 0, kMemBaseObject,
                                                   kCreateObjectDefault)));
        // Activated before it is placed under the parent, so the reparenting lays out a live
        // object. Building can itself log messages, which is why tests clear the log once their
        // scene is complete.
        go.SetActive(true);
        // False keeps the local values instead of the world pose, so a default child ends up
        // centred on its parent at local position (0, 0).
        if (parent != nullptr)
            rect.SetParent(parent, false);
        return rect;
    }

    // Each setter lays the transform out again, so the intermediate steps may log messages, but
    // the final layout follows from the five values together. The return values are ignored
    // because a setter returns false when the value is already in place, as with a pivot of (0.5,
    // 0.5).
    static void SetLayout(RectTransform& rect, Vector2f anchorMin, Vector2f anchorMax, Vector2f anchored,
                          Vector2f size, Vector2f pivot)
    {
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetAnchoredPosition(anchored);
        rect.SetSizeDelta(size);
        rect.SetPivot(pivot);
    }

    // Any non-null pointer is enough here: reapplying drivers is skipped while the context holds
    // no scripting manager, so tests that expect entries in s_Reapplied call this first. The
    // object is deleted by TearDown with the rest.
    GameObject& ScriptingManagerStandIn()
    {
        GameObject& manager = *static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kMonoManager, &manager);
        return manager;
    }
};

TEST_F(RectTransformTest, NewRootHasTheDefaultRectAndKeepsItsDepth)
{
    GameObject& go = *static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    RectTransform& rect = *static_cast<RectTransform*>(
        Produce(&TypeRecords::RectTransform, &TypeRecords::RectTransform, 0, kMemBaseObject, kCreateObjectDefault));
    // Written straight into the field before the transform joins a game object, so no setter
    // records it as a move. The layout then replaces x and y with the anchored position (0, 0) and
    // leaves z at 5, because anchors say nothing about depth.
    rect.m_LocalPosition = Vector3f(3.0f, 4.0f, 5.0f);
    go.AddComponentAtEnd(rect);

    EXPECT_TRUE(RectIs(rect.GetRect(), kDefaultRect));
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(rect.IsRectDirty());
}

// One set of layout inputs with the local position and rect expected under a default 100 x 100
// parent, whose corners lie at (-50, -50) and (50, 50).
struct LayoutCase
{
    const char* name;
    Vector2f anchorMin, anchorMax, anchored, size, pivot;
    float localX, localY;
    RectTransform::Rect rect;
};

TEST_F(RectTransformTest, LayoutUnderParentGivesLocalPositionAndRect)
{
    // Per axis the size is the anchor span plus the size delta, and the local position is the
    // lower anchor point plus span x pivot plus the anchored position. For "inner quarter" the
    // span is 0.5 x 100 = 50 and the lower anchor point is -50 + 25 = -25. That gives x = -25 + 0
    // + 2 = -23 and y = -25 + 50 + 3 = 28, and a pivot of (0, 1) puts the rect at (0, -50).
    const LayoutCase cases[] = {
        {"stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, 0, 0, {-50, -50, 100, 100}},
        {"corner", {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0}, -40, -30, {0, 0, 30, 40}},
        {"top right", {1, 1}, {1, 1}, {-5, -5}, {10, 20}, {1, 1}, 45, 45, {-10, -20, 10, 20}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, {0, 0}, {-20, 10}, {0.5f, 0}, 0, 0, {-40, 0, 80, 10}},
        {"inner quarter", {0.25f, 0.25f}, {0.75f, 0.75f}, {2, 3}, {0, 0}, {0, 1}, -23, 28, {0, -50, 50, 50}},
    };
    RectTransform& parent = NewRect("parent");
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform& child = NewRect(c.name, &parent);
        SetLayout(child, c.anchorMin, c.anchorMax, c.anchored, c.size, c.pivot);
        EXPECT_TRUE(XYIs(child.GetLocalPosition(), c.localX, c.localY));
        EXPECT_TRUE(RectIs(child.GetRect(), c.rect));
    }
}

TEST_F(RectTransformTest, MovedTransformGivesTheInverseAnchoredPosition)
{
    RectTransform& parent = NewRect("parent");
    RectTransform& child = NewRect("child", &parent);
    SetLayout(child, {0.25f, 0.25f}, {0.75f, 0.75f}, {2, 3}, {0, 0}, {0, 1});

    child.SetLocalPosition(Vector3f(7.0f, 8.0f, 9.0f));

    // position - anchor reference - span x pivot: (7 - (-25), 8 - (-25 + 50)).
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2f(32.0f, -17.0f));
    // Reading the anchored position pulled the move, and that must not disturb the position it was
    // derived from, z included.
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(7.0f, 8.0f, 9.0f));
}

TEST_F(RectTransformTest, TransformMoveSurvivesALaterResizeOfTheParent)
{
    RectTransform& parent = NewRect("parent");
    RectTransform& child = NewRect("child", &parent);
    SetLayout(child, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0});

    // This move only waits at first. If the parent resized without pulling it, the layout would
    // start from the old anchored position (10, 20) and the move would be lost.
    child.SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(parent.SetSizeDelta(Vector2f(200.0f, 100.0f)));

    // The parent's setter pulled the move first: anchored position (50, 50), then the parent's
    // lower-left corner moved to (-100, -50).
    EXPECT_TRUE(XYIs(child.GetLocalPosition(), -50.0f, 0.0f));
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2f(50.0f, 50.0f));
}

TEST_F(RectTransformTest, FrameStepTurnsEveryMoveIntoAnAnchoredPosition)
{
    RectTransform& parent = NewRect("parent");
    RectTransform& child = NewRect("child", &parent);
    SetLayout(child, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0});
    RectTransform& other = NewRect("other");

    child.SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f));
    other.SetLocalPosition(Vector3f(-3.0f, 4.0f, 0.0f));
    // The frame step covers separate hierarchies in one call: the child under its parent and the
    // unrelated root are both converted here, without either having been read.
    RectTransform::UpdateAllChangedRectTransforms();

    // The layout alone, without another pull, now gives the moved positions back.
    EXPECT_EQ(child.GetLocalPositionFromAnchors(), Vector2f(1.0f, 2.0f));
    EXPECT_EQ(other.GetLocalPositionFromAnchors(), Vector2f(-3.0f, 4.0f));
    // Each change system owns one bit in the per-transform mask. It must be clear after the step,
    // or the same move would be taken again in the next one.
    const uint64_t bit = uint64_t(1) << RectTransform::GetChangeSystem();
    EXPECT_EQ(child.GetTransformHierarchyNoSync()->systemChanged[child.GetTransformIndex()] & bit, 0u);
}

// A read pulls the moves waiting below it: with none waiting it looks at no node, and once a read
// from the root has taken them the reads after it look at none either.
TEST_F(RectTransformTest, ReadsLookAtTheNodesOnlyWhileAMoveIsWaiting)
{
    RectTransform& root = NewRect("root");
    std::vector<RectTransform*> children;
    for (int i = 0; i < 40; ++i)
        children.push_back(&NewRect("child", &root));
    SetLayout(*children[7], {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0});
    // Takes the moves left over from building the scene, so the counts below start with nothing
    // waiting.
    RectTransform::UpdateAllChangedRectTransforms();
    // Returns how many nodes the reads looked at, as a difference of the running counter. The root
    // is read first on purpose: its walk covers the children, so their own reads should then add
    // nothing.
    auto readAll = [&]() {
        const uint64_t before = RectTransform::GetPulledNodeCount();
        root.GetRect();
        for (RectTransform* child : children)
            child->GetAnchoredPosition();
        return RectTransform::GetPulledNodeCount() - before;
    };
    EXPECT_EQ(0u, readAll());

    children[7]->SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f));
    const uint64_t before = RectTransform::GetPulledNodeCount();
    // The waiting position (1, 2) minus the lower-left anchor point (-50, -50) gives (51, 52).
    EXPECT_EQ(children[7]->GetAnchoredPosition(), Vector2f(51.0f, 52.0f));
    EXPECT_EQ(1u, RectTransform::GetPulledNodeCount() - before) << "a leaf's read looks at the leaf";
    // The leaf's read took the only move but could not clear the mark of the whole hierarchy, so
    // the root still walks itself and its 40 children once. That walk clears the mark, and the
    // next round looks at no node.
    EXPECT_EQ(41u, readAll()) << "the root's read looks at its subtree once";
    EXPECT_EQ(0u, readAll());
    EXPECT_EQ(children[7]->GetAnchoredPosition(), Vector2f(51.0f, 52.0f));

    // Moved again, the root's read is the one that takes it.
    children[7]->SetLocalPosition(Vector3f(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(41u, readAll());
    EXPECT_EQ(children[7]->GetAnchoredPosition(), Vector2f(53.0f, 54.0f));
}

// A move waiting outside a node's subtree keeps the hierarchy's waiting mark, which only a read from
// the root clears: a subtree walked clean is not walked again until something is moved anew.
TEST_F(RectTransformTest, ASubtreeWalkedCleanIsNotWalkedAgainUntilAMove)
{
    RectTransform& root = NewRect("root");
    RectTransform& panel = NewRect("panel", &root);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(&NewRect("item", &panel));
    RectTransform& elsewhere = NewRect("elsewhere", &root);
    RectTransform::UpdateAllChangedRectTransforms();
    auto readPanel = [&]() {
        const uint64_t before = RectTransform::GetPulledNodeCount();
        panel.GetRect();
        return RectTransform::GetPulledNodeCount() - before;
    };

    // This move lies outside the panel, so the panel's reads never take it and the hierarchy stays
    // marked as waiting through the reads that follow.
    elsewhere.SetLocalPosition(Vector3f(1.0f, 2.0f, 0.0f));
    // The panel and its 40 items make 41 nodes. The hierarchy's mark alone would force this walk
    // on each read, so the zero counts after it show that the clean result is remembered for the
    // subtree.
    EXPECT_EQ(41u, readPanel());
    EXPECT_EQ(0u, readPanel());
    EXPECT_EQ(0u, readPanel());

    // A move inside the subtree is read by the next walk.
    items[3]->SetLocalPosition(Vector3f(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(41u, readPanel());
    EXPECT_EQ(items[3]->GetAnchoredPosition(), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(0u, readPanel());
    // The moves elsewhere still wait for their own reads.
    EXPECT_EQ(elsewhere.GetAnchoredPosition(), Vector2f(1.0f, 2.0f));
}

TEST_F(RectTransformTest, SettersCompareWithinTenUnitsInTheLastPlace)
{
    RectTransform& rect = NewRect("rect");
    ASSERT_TRUE(rect.SetSizeDelta(Vector2f(30.0f, 40.0f)));
    s_Messages.clear();

    // Ten steps still count as equal: the setter returns false, keeps the stored value and sends
    // no message. The old value must stay, otherwise many tiny steps could add up to a real change
    // without being reported.
    EXPECT_FALSE(rect.SetSizeDelta(Vector2f(UlpsAway(30.0f, 10), 40.0f)));
    EXPECT_FALSE(rect.SetSizeDelta(Vector2f(30.0f, UlpsAway(40.0f, 10))));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(30.0f, 40.0f));
    EXPECT_TRUE(s_Messages.empty());

    // The eleventh step is the first to count as a change, measured from the stored 30 and not
    // from the rejected value.
    EXPECT_TRUE(rect.SetSizeDelta(Vector2f(UlpsAway(30.0f, 11), 40.0f)));
    EXPECT_EQ(s_Messages, std::vector<std::string>{"rect:OnRectTransformDimensionsChange"});

    // Both zeros are one value, not two billion steps apart.
    EXPECT_FALSE(rect.SetAnchoredPosition(Vector2f(-0.0f, -0.0f)));
}

TEST_F(RectTransformTest, EachLayoutSetterRelaysOutAndReportsTheChange)
{
    struct SetterCase
    {
        const char* name;
        bool (RectTransform::*setter)(const Vector2f&);
        Vector2f value;
        float localX, localY;
        RectTransform::Rect rect;
    };
    // Starting from the centred default child of a default parent.
    const SetterCase cases[] = {
        {"anchor min", &RectTransform::SetAnchorMin, {0, 0}, -25, -25, {-75, -75, 150, 150}},
        {"anchor max", &RectTransform::SetAnchorMax, {1, 1}, 25, 25, {-75, -75, 150, 150}},
        {"anchored position", &RectTransform::SetAnchoredPosition, {5, -5}, 5, -5, {-50, -50, 100, 100}},
        {"size delta", &RectTransform::SetSizeDelta, {20, 10}, 0, 0, {-10, -5, 20, 10}},
        {"pivot", &RectTransform::SetPivot, {0, 1}, 0, 0, {0, -100, 100, 100}},
    };
    RectTransform& parent = NewRect("parent");
    for (const SetterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own child, so it starts from default values whatever the case before
        // it set.
        RectTransform& child = NewRect("child", &parent);
        s_Messages.clear();
        EXPECT_TRUE((child.*c.setter)(c.value));
        EXPECT_TRUE(XYIs(child.GetLocalPosition(), c.localX, c.localY));
        EXPECT_TRUE(RectIs(child.GetRect(), c.rect));
        const std::vector<std::string> told = {"child:OnRectTransformDimensionsChange"};
        // The message reports a changed rect, not a changed position. The anchored position case
        // moves the child but leaves its rect at the default, so nothing may be logged.
        EXPECT_EQ(s_Messages, c.rect == kDefaultRect ? std::vector<std::string>{} : told);
        // Setting the same value again must report no change.
        EXPECT_FALSE((child.*c.setter)(c.value));
    }
}

TEST_F(RectTransformTest, ParentResizeReachesDescendantsWhoseRectChangedChildrenFirst)
{
    RectTransform& root = NewRect("root");
    RectTransform& middle = NewRect("middle", &root);
    SetLayout(middle, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform& stretched = NewRect("stretched", &middle);
    SetLayout(stretched, {0, 0}, {1, 1}, {0, 0}, {-10, -10}, {0.5f, 0.5f});
    RectTransform& fixed = NewRect("fixed", &middle);
    SetLayout(fixed, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    s_Messages.clear();

    // The root's width doubles, which stretches "middle" to 200 x 100 and "stretched" to 190 x 90,
    // that is the span less 10 on each axis.
    ASSERT_TRUE(root.SetSizeDelta(Vector2f(200.0f, 100.0f)));

    // Children come before their parents, so a receiver can rely on the layout below it having
    // been reported. "fixed" is missing because its 10 x 10 rect did not change.
    const std::vector<std::string> expected = {"stretched:OnRectTransformDimensionsChange",
                                               "middle:OnRectTransformDimensionsChange",
                                               "root:OnRectTransformDimensionsChange"};
    EXPECT_EQ(s_Messages, expected);
    EXPECT_TRUE(RectIs(stretched.GetRect(), {-95.0f, -45.0f, 190.0f, 90.0f}));
    // The fixed child keeps its rect but follows the moved lower-left corner.
    EXPECT_TRUE(XYIs(fixed.GetLocalPosition(), -100.0f, -50.0f));
}

TEST_F(RectTransformTest, ReparentingLaysOutUnderTheNewParentFromThePulledPosition)
{
    RectTransform& small = NewRect("small");
    RectTransform& large = NewRect("large");
    ASSERT_TRUE(large.SetSizeDelta(Vector2f(200.0f, 200.0f)));
    RectTransform& child = NewRect("child", &small);
    // Stretched over the parent with the pivot in the lower-left corner, so the anchored position
    // is simply the offset from the parent's lower-left corner.
    SetLayout(child, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    child.SetLocalPosition(Vector3f(-40.0f, -40.0f, 0.0f));
    s_Messages.clear();

    // The pending move is pulled before the parent changes: the anchored position becomes (10, 10).
    ASSERT_TRUE(child.SetParent(&large, false));

    // The new parent's corner is at (-100, -100), and adding the pulled offset (10, 10) gives
    // (-90, -90). The rect grows from 100 to 200 because the child stretches with its parent.
    EXPECT_TRUE(XYIs(child.GetLocalPosition(), -90.0f, -90.0f));
    EXPECT_TRUE(RectIs(child.GetRect(), {0.0f, 0.0f, 200.0f, 200.0f}));
    EXPECT_EQ(s_Messages, std::vector<std::string>{"child:OnRectTransformDimensionsChange"});
}

TEST_F(RectTransformTest, RemovingTheComponentTellsTheSubtreeAndEveryDeactivationReappliesDrivers)
{
    // Needed for the reapply checks below, since without a scripting manager the hook is not
    // called.
    ScriptingManagerStandIn();
    RectTransform& root = NewRect("root");
    RectTransform& child = NewRect("child", &root);
    (void)child;
    s_Messages.clear();
    s_Reapplied.clear();

    root.Deactivate(kDeactivateMadeInactive);
    EXPECT_TRUE(s_Messages.empty());
    root.Deactivate(kDeactivateComponentRemoved);
    // Removal is reported from the removed transform downwards, the opposite of the children-first
    // order used for dimension changes.
    const std::vector<std::string> expected = {"root:OnRectTransformRemoved", "child:OnRectTransformRemoved"};
    EXPECT_EQ(s_Messages, expected);
    // Both deactivations reapply drivers, but only for the root itself: the child gets the removal
    // message and no reapply call.
    EXPECT_EQ(s_Reapplied, (std::vector<RectTransform*>{&root, &root}));
}

TEST_F(RectTransformTest, AwakeReappliesDriversOnActivationAndPlainLoadsOnly)
{
    // A load mode with the two effects expected of it. They are independent of each other, as mode
    // 8 reapplies drivers but sends no message.
    struct AwakeCase
    {
        int mode;
        bool reapplied;
        bool messaged;
    };
    const AwakeCase cases[] = {{0, true, true}, {4, false, false}, {8, true, false}, {9, false, false},
                               {16, true, true}};
    ScriptingManagerStandIn();
    RectTransform& rect = NewRect("rect");
    for (const AwakeCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // A dirty, different size makes the rect change so that a message can be seen.
        rect.SetSizeDelta(Vector2f(static_cast<float>(10 + c.mode), 10.0f));
        // Returns the size to 100 x 100 without laying out, so the awake call is what finds the
        // rect changed. The log is cleared after this step, so only messages from the awake call
        // are compared.
        rect.ResetLayoutDefaults();
        s_Messages.clear();
        s_Reapplied.clear();
        rect.AwakeFromLoad(static_cast<AwakeFromLoadMode>(c.mode));
        EXPECT_EQ(s_Reapplied, c.reapplied ? std::vector<RectTransform*>{&rect} : std::vector<RectTransform*>{});
        EXPECT_EQ(s_Messages, c.messaged ? std::vector<std::string>{"rect:OnRectTransformDimensionsChange"}
                                         : std::vector<std::string>{});
        // Holds for each mode in the table: even when the awake call sends no message, the rect
        // read afterwards is the default one.
        EXPECT_TRUE(RectIs(rect.GetRect(), kDefaultRect));
    }
}

// SetUp leaves the context without a manager, so both routes to the hook, the direct call and the
// deactivation, must return without using it.
TEST_F(RectTransformTest, NoScriptingManagerMeansNoManagedCall)
{
    RectTransform& rect = NewRect("rect");
    s_Reapplied.clear();
    rect.SendReapplyDrivenProperties();
    rect.Deactivate(kDeactivateComponentRemoved);
    EXPECT_TRUE(s_Reapplied.empty());
}

TEST_F(RectTransformTest, ResetTakesItsSizeAndPivotFromTheSpriteRenderer)
{
    RectTransform& rect = NewRect("rect");

    // With no sprite renderer the size falls back to 100 x 100. A renderer that has no sprite
    // gives 1 x 1 with a centred pivot instead.
    s_SpriteLookup = kRectTransformNoSpriteRenderer;
    rect.Reset();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));

    s_SpriteLookup = kRectTransformSpriteRendererWithoutSprite;
    rect.Reset();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1.0f, 1.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));

    // 200 x 100 pixels at 100 per unit; bounds from (-0.5, -0.5) to (1.5, 0.5).
    s_SpriteLookup = kRectTransformSpriteRendererWithSprite;
    // The fields are pixel width, pixel height, pixels per unit, bounds centre and bounds extents.
    // The size is 200 / 100 = 2 by 100 / 100 = 1. The pivot is where the origin falls inside the
    // bounds: 0.5 / 2 = 0.25 across and 0.5 / 1 = 0.5 up.
    s_Sprite = RectTransformSpriteInfo{200.0f, 100.0f, 100.0f, Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1.0f, 0.5f, 0.0f)};
    rect.Reset();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(2.0f, 1.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.25f, 0.5f));
    EXPECT_TRUE(RectIs(rect.GetRect(), {-0.5f, -0.5f, 2.0f, 1.0f}));
}

TEST_F(RectTransformTest, LayoutDefaultsKeepTheAnchoredPosition)
{
    RectTransform& parent = NewRect("parent");
    RectTransform& child = NewRect("child", &parent);
    SetLayout(child, {0, 0}, {1, 1}, {7, 8}, {3, 4}, {0, 1});

    // Resets anchors, size and pivot but not the anchored position, and only marks the rect dirty.
    // The dirty flag is checked before any getter is called.
    child.ResetLayoutDefaults();

    EXPECT_TRUE(child.IsRectDirty());
    EXPECT_EQ(child.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(child.GetAnchorMax(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(child.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_EQ(child.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2f(7.0f, 8.0f));
    EXPECT_TRUE(RectIs(child.GetRect(), kDefaultRect));
    // The anchors are now centred on the parent, so the kept anchored position (7, 8) is also the
    // local position.
    EXPECT_TRUE(XYIs(child.GetLocalPosition(), 7.0f, 8.0f));
}

TEST_F(RectTransformTest, WorldPositionAndSizeSurviveAParentResize)
{
    RectTransform& parent = NewRect("parent");
    RectTransform& child = NewRect("child", &parent);
    // Stretched with a size delta of -20, so the rect is 100 - 20 = 80 on each axis.
    SetLayout(child, {0, 0}, {1, 1}, {5, 5}, {-20, -20}, {0.5f, 0.5f});
    Vector3f world;
    Vector2f size;
    child.GetWorldPositionAndRectSize(world, size);
    EXPECT_EQ(size, Vector2f(80.0f, 80.0f));

    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    // The child stretches with its parent, so this changes both its size and its world position.
    // To get back to 80 x 80 over a span of 300 x 50, the size delta has to become (-220, 30).
    ASSERT_TRUE(parent.SetSizeDelta(Vector2f(300.0f, 50.0f)));
    child.RestoreWorldPositionAndRectSize(world, size, true);

    const RectTransform::Rect rect = child.GetRect();
    EXPECT_EQ(Vector2f(rect.width, rect.height), size);
    EXPECT_TRUE(XYIs(child.GetPosition(), world.x, world.y));
}

TEST_F(RectTransformTest, RestoringATurnedScaledRootMovesItByTheWorldOffset)
{
    RectTransform& root = NewRect("root");
    // A quarter turn about z. Together with the scale of 2 and a target whose x and y differ, it
    // makes a wrongly applied rotation or scale show up in the result.
    root.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    root.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));

    root.RestoreWorldPositionAndRectSize(Vector3f(10.0f, 20.0f, 0.0f), Vector2f(100.0f, 100.0f), true);

    // A root's anchored position lives in world space: its own rotation and scale must not apply.
    EXPECT_TRUE(XYIs(root.GetPosition(), 10.0f, 20.0f));
    EXPECT_EQ(root.GetAnchoredPosition(), Vector2f(10.0f, 20.0f));
}

TEST_F(RectTransformTest, OnlyRectTransformNodesAreWatchedByTheRectSystem)
{
    // The index is used as a bit position in the change masks, so a negative value would mean that
    // the system was not registered.
    ASSERT_GE(RectTransform::GetChangeSystem(), 0);
    Transform& plain = *static_cast<Transform*>(
        Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    // This transform joins no game object, so it is awakened directly.
    plain.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    RectTransform& rect = NewRect("rect");
    // Neither transform has a parent, so index 0 is the transform's own node in its hierarchy.
    EXPECT_FALSE(GetTransformChangeDispatch()->GetSystemInterested(*plain.GetTransformHierarchyNoSync(), 0,
                                                                   RectTransform::GetChangeSystem()));
    EXPECT_TRUE(GetTransformChangeDispatch()->GetSystemInterested(*rect.GetTransformHierarchyNoSync(), 0,
                                                                  RectTransform::GetChangeSystem()));
}

// A child list that changes at or below a rect transform moves the child list count, whatever the
// transforms in it; a layout change or a move that leaves every child list as it was does not.
TEST_F(RectTransformTest, TheChildListCountMovesWithEveryChildListChangeBelowARect)
{
    // References to one freshly built scene, bundled so that each case's change function can reach
    // whichever part it needs.
    struct Parts
    {
        RectTransform& row;
        RectTransform& leaf;
        RectTransform& second;
        RectTransform& loose;
        Transform& plain;
    };
    struct Case
    {
        const char* what;
        // A plain function pointer, which works because the lambdas in the table capture nothing
        // and reach the scene only through the argument.
        void (*change)(Parts& parts);
        bool moves;
    };
    const Case cases[] = {
        {"a rect moved under a leaf", [](Parts& p) { p.loose.SetParent(&p.leaf, false); }, true},
        {"a plain transform moved under a leaf", [](Parts& p) { p.plain.SetParent(&p.leaf, false); }, true},
        {"a child moved out of the row", [](Parts& p) { p.second.SetParent(nullptr, false); }, true},
        {"a child moved to the front", [](Parts& p) { p.second.SetSiblingIndexInternal(0, true); }, true},
        {"a leaf resized", [](Parts& p) { p.leaf.SetSizeDelta(Vector2f(30.0f, 40.0f)); }, false},
        {"a leaf moved", [](Parts& p) { p.leaf.SetLocalPosition(Vector3f(5.0f, 6.0f, 0.0f)); }, false},
        {"a loose rect moved to the root", [](Parts& p) { p.loose.SetParent(nullptr, false); }, false},
    };
    for (const Case& c : cases)
    {
        // The scene is rebuilt for each case because the changes rearrange it.
        RectTransform& row = NewRect("row");
        RectTransform& leaf = NewRect("leaf", &row);
        RectTransform& second = NewRect("second", &row);
        RectTransform& loose = NewRect("loose");
        GameObject& holder = *static_cast<GameObject*>(
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        Transform& plain = *static_cast<Transform*>(
            Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
        holder.AddComponentAtEnd(plain);
        holder.SetActive(true);
        Parts parts{row, leaf, second, loose, plain};
        // Read after the scene is built, since placing leaf and second under the row moves the
        // count too. Only the difference made by the case itself is compared.
        const uint64_t before = GetRectTransformChildListChangeCount();
        ASSERT_NE(0u, before) << c.what;
        c.change(parts);
        EXPECT_EQ(c.moves, GetRectTransformChildListChangeCount() != before) << c.what;
    }
}

TEST_F(RectTransformTest, AnimatedPropertiesWriteOneComponentThroughTheLayout)
{
    // Pairs a property name with the getter for its whole vector and the axis it writes, so the
    // test can also check that the other axis keeps its value.
    struct PropertyCase
    {
        const char* name;
        Vector2f (*field)(RectTransform&);
        int axis;
    };
    const PropertyCase cases[] = {
        {"m_AnchoredPosition.x", [](RectTransform& t) { return t.GetAnchoredPosition(); }, 0},
        {"m_AnchoredPosition.y", [](RectTransform& t) { return t.GetAnchoredPosition(); }, 1},
        {"m_AnchorMin.x", [](RectTransform& t) { return t.GetAnchorMin(); }, 0},
        {"m_AnchorMin.y", [](RectTransform& t) { return t.GetAnchorMin(); }, 1},
        {"m_AnchorMax.x", [](RectTransform& t) { return t.GetAnchorMax(); }, 0},
        {"m_AnchorMax.y", [](RectTransform& t) { return t.GetAnchorMax(); }, 1},
        {"m_SizeDelta.x", [](RectTransform& t) { return t.GetSizeDelta(); }, 0},
        {"m_SizeDelta.y", [](RectTransform& t) { return t.GetSizeDelta(); }, 1},
        {"m_Pivot.x", [](RectTransform& t) { return t.GetPivot(); }, 0},
        {"m_Pivot.y", [](RectTransform& t) { return t.GetPivot(); }, 1},
    };
    // The setters reapply drivers through the hook, which needs a scripting manager to be present.
    ScriptingManagerStandIn();
    RectTransform& parent = NewRect("parent");
    for (const PropertyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform& child = NewRect("child", &parent);
        const RectTransformAnimatedProperty* property = FindRectTransformAnimatedProperty(c.name);
        ASSERT_NE(property, nullptr);
        const Vector2f before = c.field(child);
        s_Reapplied.clear();

        // The value 0.25 differs from each property's starting value of 0, 0.5 or 100, so the
        // first write is a real change in each case.
        property->set(child, 0.25f);

        Vector2f expected = before;
        // Only the named axis may change. For "m_SizeDelta.x" the expected vector goes from (100,
        // 100) to (0.25, 100).
        expected[c.axis] = 0.25f;
        EXPECT_EQ(c.field(child), expected);
        EXPECT_EQ(property->get(child), 0.25f);
        // The layout followed: the local position is what the anchors now give.
        EXPECT_TRUE(XYIs(child.GetLocalPosition(), child.GetLocalPositionFromAnchors().x,
                         child.GetLocalPositionFromAnchors().y));
        EXPECT_EQ(s_Reapplied, std::vector<RectTransform*>{&child});
        // Writing the same value again must not reapply drivers, so the log still holds the single
        // entry from the first write.
        property->set(child, 0.25f);
        EXPECT_EQ(s_Reapplied, std::vector<RectTransform*>{&child});
    }
}

TEST_F(RectTransformTest, AnimatedDepthMovesOnlyTheLocalZ)
{
    RectTransform& rect = NewRect("rect");
    ASSERT_TRUE(rect.SetAnchoredPosition(Vector2f(3.0f, 4.0f)));
    const RectTransformAnimatedProperty* depth = FindRectTransformAnimatedProperty("m_LocalPosition.z");
    ASSERT_NE(depth, nullptr);

    depth->set(rect, -2.0f);

    // Depth is written directly to the local z, while x and y stay the ones the layout gives. The
    // transform is a root, so they equal its anchored position.
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(3.0f, 4.0f, -2.0f));
    EXPECT_EQ(depth->get(rect), -2.0f);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(3.0f, 4.0f));
    // The x axis belongs to the anchored position, so the lookup offers no local x property and
    // returns null.
    EXPECT_EQ(FindRectTransformAnimatedProperty("m_LocalPosition.x"), nullptr);
}

TEST_F(RectTransformTest, ReparentingWithTheWorldPoseKeptKeepsWorldPositionAndRectSize)
{
    RectTransform& small = NewRect("small");
    RectTransform& large = NewRect("large");
    ASSERT_TRUE(large.SetSizeDelta(Vector2f(200.0f, 300.0f)));
    large.SetLocalPosition(Vector3f(30.0f, -20.0f, 0.0f));
    // The parent's scale makes the child's local scale drop to 0.5, so that its world scale stays
    // 1.
    large.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    RectTransform& child = NewRect("child", &small);
    // Under the small parent the child is 80 x 60 and sits at (6, 8), which is also its world
    // position because that parent is at the origin.
    SetLayout(child, {0, 0}, {1, 1}, {6, 8}, {-20, -40}, {0.5f, 0.5f});
    const Vector3f world = child.GetPosition();
    const RectTransform::Rect before = child.GetRect();

    // The pose has to be restored after the layout under the new parent, which would stretch the
    // child to 180 x 260. The local position becomes ((6 - 30) / 2, (8 + 20) / 2) = (-12, 14), and
    // the size delta has to absorb the difference in span.
    ASSERT_TRUE(child.SetParent(&large, true));

    const RectTransform::Rect after = child.GetRect();
    EXPECT_EQ(Vector2f(after.width, after.height), Vector2f(before.width, before.height));
    EXPECT_TRUE(XYIs(child.GetPosition(), world.x, world.y));
    EXPECT_EQ(child.GetLocalScale(), Vector3f(0.5f, 0.5f, 1.0f));
}
