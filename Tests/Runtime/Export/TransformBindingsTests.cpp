/*
 * Drives the transform and rect-transform bindings the way scripts reach them, through scripting
 * wrappers and raw pointers, and checks the answers against the native Transform behind the same
 * wrapper. The fixture builds small hierarchies, wraps their transforms and can hand out a wrapper
 * whose object is already destroyed. Tests then look at return values, raised exceptions, the
 * native hierarchy and pose, and the changed flag. A small script class counts the dimension
 * messages sent to its game object in a file-wide counter, which has to be zeroed just before the
 * call being measured.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

// Counts the rect-transform dimension messages its game object receives.
struct TransformBindingsTests_DimensionsWatcher
{
    // The watcher adds no field of its own to its base; what it sees goes into the static counter,
    // so a test needs no access to the instance to read it.
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(TransformBindingsTests_DimensionsWatcher);

namespace
{
// Shared by all watcher instances and not reset between tests. Messages sent during set-up count
// too, so a test sets it to zero right before the write it wants to measure.
int s_DimensionChanges = 0;

// Ignores the instance it is called on: one call is one message, whichever watcher received it.
void DimensionsWatcher_OnRectTransformDimensionsChange(TransformBindingsTests_DimensionsWatcher*)
{
    ++s_DimensionChanges;
}
} // namespace

// Registers the watcher as a MonoBehaviour subclass in the behaviour test image, so that it can be
// loaded onto a game object like a script. The method is registered under the message's own name,
// private, returning void and taking no parameters.
VO2ROD_CLASS_BEGIN(TransformBindingsTests_DimensionsWatcher, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "DimensionsWatcher",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnRectTransformDimensionsChange", DimensionsWatcher_OnRectTransformDimensionsChange, "System.Void",
                  "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

namespace
{
class TransformBindingsTest : public BehaviourFixture
{
protected:
    // A game object under parent (or a root), with its transform.
    Transform& NewTransform(const char* name, Transform* parent = nullptr)
    {
        // The reference points at the transform owned by the new game object, so it is valid only
        // until that object is destroyed.
        Transform& transform = *static_cast<Transform*>(NewGameObject(name).GetTransformPtr());
        if (parent != nullptr)
        {
            // Passing false keeps the local pose, so a new child sits at its default local pose
            // under the parent, wherever the parent is. The check is EXPECT because ASSERT returns
            // without a value and cannot be used in a function that returns a reference.
            EXPECT_TRUE(transform.SetParent(parent, false));
        }
        return transform;
    }
    RectTransform& NewRectTransform(const char* name)
    {
        // The component has to be named at creation: the game object's transform is then a
        // RectTransform, which the cast below relies on without a check.
        GameObject& gameObject = CreateGameObject(name, "RectTransform", nullptr);
        // This object comes straight from CreateGameObject, not from NewGameObject, so its
        // instance ID is added to the fixture's list by hand.
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return *static_cast<RectTransform*>(gameObject.GetTransformPtr());
    }
    static ScriptingObjectPtr Wrap(Object& object) { return GetOrCreateScriptingWrapper(&object); }
    // Gives a wrapper that is itself not null but whose native object is gone, the second way a
    // script can hold a dead reference. The wrapper must be taken before the destruction, while
    // there is still a native transform to wrap.
    ScriptingObjectPtr DestroyedTransformWrapper()
    {
        GameObject& gameObject = NewGameObject("Gone");
        ScriptingObjectPtr wrapper = Wrap(*gameObject.GetTransformPtr());
        DestroyObjectChecked(&gameObject, false);
        return wrapper;
    }
    // Lists the native children in sibling order, so comparing two such lists checks order as well
    // as membership.
    static std::vector<Transform*> Children(const Transform& transform)
    {
        std::vector<Transform*> children;
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            children.push_back(&transform.GetChild(i));
        return children;
    }
};

TEST_F(TransformBindingsTest, AChildIndexOutsideTheChildrenRaisesTheOutOfBoundsVuruzException)
{
    Transform& parent = NewTransform("Parent");
    Transform& first = NewTransform("First", &parent);
    Transform& last = NewTransform("Last", &parent);
    ScriptingObjectPtr self = Wrap(parent);
    // Asserted, since the calls below use indices 0 and 1 and rely on exactly two children being
    // there.
    ASSERT_EQ(2, InternalCalls::Transform_get_childCount(self));
    EXPECT_EQ(Wrap(first), InternalCalls::Transform_GetChild(self, 0));
    EXPECT_EQ(Wrap(last), InternalCalls::Transform_GetChild(self, 1));
    // With two children the valid indices are 0 and 1, so -1 and 2 are the nearest misses on
    // either side. The two extremes would expose a bounds check that wraps or narrows the index.
    for (int32_t index : {-1, 2, INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(index);
        RaisedException exception = RaisedBy([&] { InternalCalls::Transform_GetChild(self, index); });
        EXPECT_EQ("VuruzEngine.VuruzException", exception.klass);
        EXPECT_EQ("Transform child out of bounds", exception.message);
    }
    // A leaf has no index at all.
    EXPECT_EQ("Transform child out of bounds",
              RaisedBy([&] { InternalCalls::Transform_GetChild(Wrap(last), 0); }).message);
}

// The answer is the number of children, not the number of slots written: it is 3 for no array, for
// an array of 2 and for an array of 5. A caller can therefore ask with null first, or notice that
// its array was too short.
TEST_F(TransformBindingsTest, TheChildrenFillAsMuchOfTheArrayAsTheyNeedOrItTakesAndTheirCountIsAnswered)
{
    Transform& parent = NewTransform("Parent");
    std::vector<ScriptingObjectPtr> children;
    for (const char* name : {"First", "Second", "Third"})
        children.push_back(Wrap(NewTransform(name, &parent)));
    ScriptingObjectPtr self = Wrap(parent);
    EXPECT_EQ(3, InternalCalls::Transform_GetChildrenNonAlloc(self, nullptr));
    // Length 2 cuts the list off after Second, and length 5 leaves slots 3 and 4 over, which must
    // still be null as a new array starts out.
    for (uintptr_t length : {2u, 5u})
    {
        SCOPED_TRACE(length);
        // The wrapper's own class serves as the element type, which fits because the children are
        // plain transforms like their parent.
        ScriptingArrayPtr array = scripting_array_new(scripting_object_get_class(self), sizeof(ScriptingObjectPtr), length);
        EXPECT_EQ(3, InternalCalls::Transform_GetChildrenNonAlloc(self, array));
        for (uintptr_t i = 0; i < length; ++i)
            EXPECT_EQ(i < 3 ? children[i] : nullptr,
                      *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(ScriptingObjectPtr), i)));
    }
    EXPECT_EQ(0, InternalCalls::Transform_GetChildrenNonAlloc(children[0], nullptr));
}

// Each child's state is its child count and whether its object is active in the hierarchy, each
// as its own call answers, for as many children as the array takes.
TEST_F(TransformBindingsTest, EachChildsStateHoldsItsChildCountAndActivityAsTheirOwnCallsAnswer)
{
    // The three children cover different mixes. With new objects starting active, Busy has two
    // children and is active, 2 * 2 + 1 = 5; Hidden has one and is inactive, 1 * 2 + 0 = 2; Leaf
    // has none and is active, 0 * 2 + 1 = 1.
    Transform& parent = NewTransform("Parent");
    Transform& busy = NewTransform("Busy", &parent);
    NewTransform("BusyFirst", &busy);
    NewTransform("BusySecond", &busy);
    Transform& hidden = NewTransform("Hidden", &parent);
    NewTransform("HiddenChild", &hidden);
    hidden.GetGameObject().SetActive(false);
    Transform& leaf = NewTransform("Leaf", &parent);
    const std::vector<Transform*> children = {&busy, &hidden, &leaf};
    ScriptingObjectPtr self = Wrap(parent);
    EXPECT_EQ(3, InternalCalls::Transform_GetChildStatesNonAlloc(self, nullptr));
    for (uintptr_t length : {2u, 5u})
    {
        SCOPED_TRACE(length);
        ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), length);
        // A state is twice a count plus 0 or 1 and so cannot be negative. A slot that still reads
        // -7 was therefore not written, which plain zeroes could not show, as 0 is the state of an
        // inactive leaf.
        for (uintptr_t i = 0; i < length; ++i)
            *static_cast<int32_t*>(scripting_array_element_address(array, sizeof(int32_t), i)) = -7;
        EXPECT_EQ(3, InternalCalls::Transform_GetChildStatesNonAlloc(self, array));
        for (uintptr_t i = 0; i < length; ++i)
        {
            const int32_t state = *static_cast<int32_t*>(scripting_array_element_address(array, sizeof(int32_t), i));
            if (i >= children.size())
            {
                EXPECT_EQ(-7, state) << i;
                continue;
            }
            ScriptingObjectPtr child = Wrap(*children[i]);
            const bool active =
                InternalCalls::GameObject_get_activeInHierarchy(InternalCalls::Component_get_gameObject(child)) != 0;
            // The activity takes the lowest bit and the child count the bits above it. The
            // expected value is built from the separate calls, so the test fails if the combined
            // call and the single ones ever disagree.
            EXPECT_EQ(InternalCalls::Transform_get_childCount(child) * 2 + (active ? 1 : 0), state) << i;
        }
    }
    EXPECT_EQ(0, InternalCalls::Transform_GetChildStatesNonAlloc(Wrap(leaf), nullptr));
}

// Fetched again and again, the children come as they are at each fetch: in their new order, with a
// wrapper made anew, and those of another parent.
TEST_F(TransformBindingsTest, EachFetchOfTheChildrenFindsThemAndTheirWrappersAsTheyAreThen)
{
    Transform& parent = NewTransform("Parent");
    Transform& other = NewTransform("Other");
    std::vector<Transform*> children;
    for (const char* name : {"First", "Second", "Third"})
        children.push_back(&NewTransform(name, &parent));
    NewTransform("Elsewhere", &other);
    // One array of four slots serves all fetches, so slots past the current count may still hold
    // wrappers from an earlier, longer fetch.
    ScriptingArrayPtr array = scripting_array_new(scripting_object_get_class(Wrap(parent)), sizeof(ScriptingObjectPtr), 4);
    // Reads back only as many slots as the call reported, which skips such leftovers. It trusts
    // the count to fit the array, so a parent passed here may have at most four children.
    auto fetched = [&](Transform& from)
    {
        const int32_t count = InternalCalls::Transform_GetChildrenNonAlloc(Wrap(from), array);
        std::vector<ScriptingObjectPtr> items;
        for (int32_t i = 0; i < count; ++i)
            items.push_back(*static_cast<ScriptingObjectPtr*>(
                scripting_array_element_address(array, sizeof(ScriptingObjectPtr), static_cast<uintptr_t>(i))));
        return items;
    };
    // The expected list, built from the native children at the moment of the call. Wrapping
    // creates a wrapper where none is cached, so calling this before a fetch can hide whether the
    // fetch makes one itself.
    auto wrappers = [&](Transform& of)
    {
        std::vector<ScriptingObjectPtr> items;
        for (Transform* child : Children(of))
            items.push_back(Wrap(*child));
        return items;
    };
    EXPECT_EQ(wrappers(parent), fetched(parent));
    // Repeated with nothing changed in between, so that a second fetch is checked as well as a
    // first.
    EXPECT_EQ(wrappers(parent), fetched(parent));
    // Sibling order becomes Third, First, Second, while the local children vector keeps the order
    // of creation; children[1] is still Second.
    InternalCalls::Transform_SetAsFirstSibling(Wrap(*children[2]));
    EXPECT_EQ(wrappers(parent), fetched(parent));
    ScriptingObjectPtr old = Wrap(*children[1]);
    // Drops the transform's link to its wrapper, so the next request has to make a new one. The
    // old wrapper stays in a local for the comparison below.
    children[1]->SetCachedScriptingObject(nullptr);
    // Fetched into a local before the expected list is built: the order in which EXPECT_EQ
    // evaluates its arguments is not fixed, and wrappers() running first would already have
    // renewed the wrapper.
    const std::vector<ScriptingObjectPtr> renewed = fetched(parent);
    EXPECT_EQ(wrappers(parent), renewed);
    EXPECT_EQ(renewed.end(), std::find(renewed.begin(), renewed.end(), old));
    // Switching to another parent and back shows that the children of one parent are not answered
    // for the other.
    EXPECT_EQ(wrappers(other), fetched(other));
    EXPECT_EQ(wrappers(parent), fetched(parent));
}

// Accepting such a parent would close a loop in the hierarchy. The refusal is silent: no
// exception, no log record, and links and local position stay as they were.
TEST_F(TransformBindingsTest, AParentBelowOrEqualToTheTransformLeavesTheHierarchyAsItWas)
{
    Transform& top = NewTransform("Top");
    Transform& middle = NewTransform("Middle", &top);
    Transform& child = NewTransform("Child", &middle);
    Transform& grandchild = NewTransform("Grandchild", &child);
    const Vector3f position(1.0f, 2.0f, 3.0f);
    middle.SetLocalPosition(position);
    // Created after the hierarchy is built, so that records from the set-up do not count against
    // the refused calls.
    CapturedLogRecords log;
    // The transform itself, its child and its grandchild cover a loop of length zero, one and two;
    // the last is found only by walking further than the direct parent.
    for (Transform* refused : {&middle, &child, &grandchild})
        for (ScriptingBool worldPositionStays : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << refused->GetGameObject().GetName() << " " << worldPositionStays);
            EXPECT_FALSE(RaisedBy([&] { InternalCalls::Transform_SetParent(Wrap(middle), Wrap(*refused),
                                                                           worldPositionStays); })
                             .Raised());
            EXPECT_EQ(&top, middle.GetParent());
            EXPECT_EQ(std::vector<Transform*>{&middle}, Children(top));
            EXPECT_EQ(std::vector<Transform*>{&child}, Children(middle));
            EXPECT_EQ(&middle, child.GetParent());
            // Checked for both flag values, since keeping the world pose may rewrite the local
            // one, and a refused call must not get that far.
            EXPECT_EQ(position, middle.GetLocalPosition());
        }
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(TransformBindingsTest, ReparentingKeepsTheWorldOrTheLocalPoseAndANullOrDestroyedParentMakesARoot)
{
    Transform& parent = NewTransform("Parent");
    parent.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // The parent stands at x = 10 and the transform at x = 1. If the world pose stays, x remains 1
    // in the world; if the local pose stays, local 1 under the parent becomes 10 + 1 = 11.
    const struct
    {
        const char* what;
        ScriptingBool worldPositionStays;
        float worldX;
    } cases[] = {{"world stays", 1, 1.0f}, {"local stays", 0, 11.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Transform& transform = NewTransform(c.what);
        transform.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
        InternalCalls::Transform_SetParent(Wrap(transform), Wrap(parent), c.worldPositionStays);
        EXPECT_EQ(&parent, transform.GetParent());
        EXPECT_EQ(Wrap(parent), InternalCalls::Transform_GetParent(Wrap(transform)));
        EXPECT_EQ(c.worldX, transform.GetPosition().x);
    }
    // A destroyed parent counts as no parent: the call detaches the transform just as null does,
    // instead of raising.
    for (ScriptingObjectPtr root : {static_cast<ScriptingObjectPtr>(nullptr), DestroyedTransformWrapper()})
    {
        Transform& transform = NewTransform("Leaving", &parent);
        InternalCalls::Transform_SetParent(Wrap(transform), root, 1);
        EXPECT_EQ(nullptr, transform.GetParent());
        EXPECT_EQ(nullptr, InternalCalls::Transform_GetParent(Wrap(transform)));
    }
}

TEST_F(TransformBindingsTest, AncestryCountsTheTransformItselfAndNeedsAParent)
{
    Transform& top = NewTransform("Top");
    Transform& child = NewTransform("Child", &top);
    Transform& other = NewTransform("Other");
    EXPECT_EQ(1, InternalCalls::Transform_IsChildOf(Wrap(child), Wrap(top)));
    EXPECT_EQ(1, InternalCalls::Transform_IsChildOf(Wrap(child), Wrap(child)));
    EXPECT_EQ(0, InternalCalls::Transform_IsChildOf(Wrap(top), Wrap(child)));
    EXPECT_EQ(0, InternalCalls::Transform_IsChildOf(Wrap(child), Wrap(other)));
    // Unlike SetParent, this call has no meaning without a parent, so null and a destroyed wrapper
    // both raise, and the exception names the argument.
    for (ScriptingObjectPtr parent : {static_cast<ScriptingObjectPtr>(nullptr), DestroyedTransformWrapper()})
    {
        RaisedException exception = RaisedBy([&] { InternalCalls::Transform_IsChildOf(Wrap(child), parent); });
        EXPECT_EQ("System.ArgumentNullException", exception.klass);
        EXPECT_EQ("parent", exception.parameter);
    }
}

// Each entry passes valid pointers, or a null the call accepts or reaches only later, so that the
// receiver alone can cause the exception. The exact class and the empty message are part of what
// scripts see.
TEST_F(TransformBindingsTest, EveryCallOnANullOrDestroyedTransformRaisesAnEmptyNullReference)
{
    Vector3f vector(1.0f, 2.0f, 3.0f);
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    Matrix4x4f matrix;
    Vector2f vector2(1.0f, 2.0f);
    float rect[4];
    ScriptingObjectPtr live = Wrap(NewTransform("Live"));
    // The lambdas capture the locals above by reference, so the table must not outlive them. A new
    // binding is covered by adding one row.
    const std::vector<std::pair<const char*, std::function<void(ScriptingObjectPtr)>>> calls = {
        {"get_position", [&](ScriptingObjectPtr o) { InternalCalls::Transform_get_position_Injected(o, &vector); }},
        {"set_position", [&](ScriptingObjectPtr o) { InternalCalls::Transform_set_position_Injected(o, &vector); }},
        {"set_localRotation",
         [&](ScriptingObjectPtr o) { InternalCalls::Transform_set_localRotation_Injected(o, &rotation); }},
        {"get_localToWorldMatrix",
         [&](ScriptingObjectPtr o) { InternalCalls::Transform_get_localToWorldMatrix_Injected(o, &matrix); }},
        {"SetPositionAndRotation",
         [&](ScriptingObjectPtr o) { InternalCalls::Transform_SetPositionAndRotation_Injected(o, &vector, &rotation); }},
        {"TransformPoint",
         [&](ScriptingObjectPtr o) { InternalCalls::Transform_TransformPoint_Injected(o, &vector, &vector); }},
        {"GetParent", [](ScriptingObjectPtr o) { InternalCalls::Transform_GetParent(o); }},
        {"SetParent", [&](ScriptingObjectPtr o) { InternalCalls::Transform_SetParent(o, live, 1); }},
        {"get_childCount", [](ScriptingObjectPtr o) { InternalCalls::Transform_get_childCount(o); }},
        {"GetChild", [](ScriptingObjectPtr o) { InternalCalls::Transform_GetChild(o, 0); }},
        {"GetChildrenNonAlloc", [](ScriptingObjectPtr o) { InternalCalls::Transform_GetChildrenNonAlloc(o, nullptr); }},
        {"GetChildStatesNonAlloc",
         [](ScriptingObjectPtr o) { InternalCalls::Transform_GetChildStatesNonAlloc(o, nullptr); }},
        {"SetAsFirstSibling", [](ScriptingObjectPtr o) { InternalCalls::Transform_SetAsFirstSibling(o); }},
        // The receiver is tested before the parent.
        {"IsChildOf", [](ScriptingObjectPtr o) { InternalCalls::Transform_IsChildOf(o, nullptr); }},
        {"set_hasChanged", [](ScriptingObjectPtr o) { InternalCalls::Transform_set_hasChanged(o, 1); }},
        {"RectTransform get_rect", [&](ScriptingObjectPtr o) { InternalCalls::RectTransform_get_rect_Injected(o, rect); }},
        {"RectTransform set_pivot",
         [&](ScriptingObjectPtr o) { InternalCalls::RectTransform_set_pivot_Injected(o, &vector2); }},
        {"RectTransform PlaceAtParentEdge",
         [](ScriptingObjectPtr o) { InternalCalls::RectTransform_PlaceAtParentEdge(o, 0, 1.0f, 2.0f); }},
        {"RectTransform get_anchoredPosition",
         [&](ScriptingObjectPtr o) { InternalCalls::RectTransform_get_anchoredPosition_Injected(o, &vector2); }},
    };
    // Made once and reused for all rows. It wraps a plain transform, and the RectTransform calls
    // must report it as a null reference too.
    ScriptingObjectPtr destroyed = DestroyedTransformWrapper();
    for (const auto& call : calls)
        for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(nullptr), destroyed})
        {
            SCOPED_TRACE(testing::Message() << call.first << (receiver == nullptr ? " on null" : " on destroyed"));
            RaisedException exception = RaisedBy([&] { call.second(receiver); });
            EXPECT_EQ("System.NullReferenceException", exception.klass);
            EXPECT_EQ("", exception.message);
        }
}

TEST_F(TransformBindingsTest, StructuresCrossWholeAndAResultMayShareItsArgumentsAddress)
{
    Transform& parent = NewTransform("Parent");
    // The parent's offset and scale make the child's world pose differ from its local one, so a
    // binding that mixed up the two would show.
    parent.SetPosition(Vector3f(10.0f, 20.0f, 30.0f));
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& transform = NewTransform("Child", &parent);
    ScriptingObjectPtr self = Wrap(transform);

    const Vector3f position(1.0f, -2.0f, 4.5f);
    // A quarter turn about the y axis: 0.70710677 is both the sine and the cosine of half that
    // angle.
    const Quaternionf rotation(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    Vector3f in = position;
    Quaternionf turn = rotation;
    InternalCalls::Transform_SetPositionAndRotation_Injected(self, &in, &turn);
    Vector3f out;
    InternalCalls::Transform_get_position_Injected(self, &out);
    // Compared with the native getter and not with the value passed in, because going through the
    // parent's scale and offset may round; both sides read the same stored pose and must match
    // exactly.
    EXPECT_EQ(transform.GetPosition(), out);
    Quaternionf outRotation;
    InternalCalls::Transform_get_rotation_Injected(self, &outRotation);
    EXPECT_EQ(transform.GetRotation(), outRotation);
    Matrix4x4f matrix;
    InternalCalls::Transform_get_worldToLocalMatrix_Injected(self, &matrix);
    const Matrix4x4f expected = transform.GetWorldToLocalMatrix();
    // Going through all sixteen elements shows that the whole matrix crossed, and the index
    // printed on failure tells which part did not.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], matrix[i]) << i;

    // One address as argument and result: the argument is read before the result is written.
    const Vector3f point(3.0f, 0.0f, 0.0f);
    // The expected values are computed here, before any of the calls. For TransformPoint, (3, 0,
    // 0) is doubled to (6, 0, 0), turned to about (0, 0, -6) and moved by (1, -2, 4.5), giving
    // about (1, -2, -1.5).
    const struct
    {
        const char* what;
        void (*call)(ScriptingObjectPtr, void*, void*);
        Vector3f expected;
    } conversions[] = {
        {"TransformPoint", &InternalCalls::Transform_TransformPoint_Injected, transform.TransformPoint(point)},
        {"InverseTransformPoint", &InternalCalls::Transform_InverseTransformPoint_Injected,
         transform.InverseTransformPoint(point)},
        {"TransformDirection", &InternalCalls::Transform_TransformDirection_Injected,
         transform.TransformDirection(point)},
        {"InverseTransformDirection", &InternalCalls::Transform_InverseTransformDirection_Injected,
         transform.InverseTransformDirection(point)},
    };
    for (const auto& c : conversions)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy each round, since the call overwrites it. Were x written before z is worked
        // out, z would be computed from the new x and the comparison would fail.
        Vector3f value = point;
        c.call(self, &value, &value);
        EXPECT_EQ(c.expected, value);
    }
}

TEST_F(TransformBindingsTest, SetAsFirstSiblingAndTheChangedFlagReachTheTransform)
{
    Transform& parent = NewTransform("Parent");
    Transform& first = NewTransform("First", &parent);
    Transform& second = NewTransform("Second", &parent);
    InternalCalls::Transform_SetAsFirstSibling(Wrap(second));
    EXPECT_EQ((std::vector<Transform*>{&second, &first}), Children(parent));

    ScriptingObjectPtr self = Wrap(first);
    // Cleared first because building the hierarchy may already have set the flag; otherwise the
    // later 1 would prove nothing.
    InternalCalls::Transform_set_hasChanged(self, 0);
    EXPECT_EQ(0, InternalCalls::Transform_get_hasChanged(self));
    Vector3f moved(0.0f, 5.0f, 0.0f);
    InternalCalls::Transform_set_localPosition_Injected(self, &moved);
    EXPECT_EQ(1, InternalCalls::Transform_get_hasChanged(self));
    EXPECT_EQ(moved, first.GetLocalPosition());
}

TEST_F(TransformBindingsTest, RectTransformFieldsCrossAndAnUnchangedValueDispatchesNothing)
{
    RectTransform& canvas = NewRectTransform("Canvas");
    // Anchors are fractions of the parent's size, so the canvas needs a size of its own; under an
    // empty parent, moving an anchor would not resize the panel.
    Vector2f canvasSize(200.0f, 100.0f);
    InternalCalls::RectTransform_set_sizeDelta_Injected(Wrap(canvas), &canvasSize);
    RectTransform& rect = NewRectTransform("Panel");
    ASSERT_TRUE(rect.SetParent(&canvas, false));
    Load(rect.GetGameObject(), VO2ROD_CLASS(TransformBindingsTests_DimensionsWatcher));
    ScriptingObjectPtr self = Wrap(rect);
    Vector2f size(100.0f, 50.0f);
    InternalCalls::RectTransform_set_sizeDelta_Injected(self, &size);
    Vector2f pivot(0.25f, 0.5f);
    InternalCalls::RectTransform_set_pivot_Injected(self, &pivot);
    float out[4];
    InternalCalls::RectTransform_get_rect_Injected(self, out);
    // The rectangle is x, y, width, height, measured from the pivot: x = -0.25 * 100 = -25 and y =
    // -0.5 * 50 = -25. These products are exact in float, so plain equality works.
    EXPECT_EQ(-25.0f, out[0]);
    EXPECT_EQ(-25.0f, out[1]);
    EXPECT_EQ(100.0f, out[2]);
    EXPECT_EQ(50.0f, out[3]);

    // Rows run in order on the same panel and keep their effect. Once both anchors are set they
    // span 0.75 - 0.125 = 0.625 of the 200 wide canvas, 125 units, which the size delta of 100
    // extends to 225.
    const struct
    {
        const char* what;
        void (*set)(ScriptingObjectPtr, void*);
        void (*get)(ScriptingObjectPtr, void*);
        Vector2f value;
        // The pivot counts as resizing although width and height stay the same, because it shifts
        // the rectangle's corner.
        bool resizes; // else it only moves the transform
    } fields[] = {
        {"anchorMin", &InternalCalls::RectTransform_set_anchorMin_Injected,
         &InternalCalls::RectTransform_get_anchorMin_Injected, Vector2f(0.125f, 0.25f), true},
        {"anchorMax", &InternalCalls::RectTransform_set_anchorMax_Injected,
         &InternalCalls::RectTransform_get_anchorMax_Injected, Vector2f(0.75f, 0.875f), true},
        {"anchoredPosition", &InternalCalls::RectTransform_set_anchoredPosition_Injected,
         &InternalCalls::RectTransform_get_anchoredPosition_Injected, Vector2f(7.0f, -3.0f), false},
        {"sizeDelta", &InternalCalls::RectTransform_set_sizeDelta_Injected,
         &InternalCalls::RectTransform_get_sizeDelta_Injected, Vector2f(40.0f, 60.0f), true},
        {"pivot", &InternalCalls::RectTransform_set_pivot_Injected, &InternalCalls::RectTransform_get_pivot_Injected,
         Vector2f(0.75f, 0.125f), true},
    };
    for (const auto& f : fields)
    {
        SCOPED_TRACE(f.what);
        Vector2f value = f.value;
        // Flag and counter are both cleared right before the write, so that earlier rows and the
        // set-up leave no trace in the checks.
        InternalCalls::Transform_set_hasChanged(self, 0);
        s_DimensionChanges = 0;
        f.set(self, &value);
        // No row uses (-1, -1), so a getter that writes nothing fails the comparison.
        Vector2f read(-1.0f, -1.0f);
        f.get(self, &read);
        EXPECT_EQ(f.value, read);
        if (f.resizes)
        {
            // Exactly one message is expected, so a setter that notifies twice for one change
            // fails as well.
            EXPECT_EQ(1, s_DimensionChanges);
        }
        else
        {
            EXPECT_EQ(1, InternalCalls::Transform_get_hasChanged(self));
        }

        // The first write has set what is being watched, so both are cleared again before the same
        // value is written a second time. That write must change nothing: no message and no
        // changed flag, for moving and resizing fields alike.
        InternalCalls::Transform_set_hasChanged(self, 0);
        s_DimensionChanges = 0;
        f.set(self, &value);
        EXPECT_EQ(0, s_DimensionChanges);
        EXPECT_EQ(0, InternalCalls::Transform_get_hasChanged(self));
    }
}
} // namespace
