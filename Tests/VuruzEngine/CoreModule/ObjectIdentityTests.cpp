/*
 * Checks how managed wrappers behave over the life of their native objects: equality, hash,
 * instance id, name, cloning, searching and destruction, and last the exception type's result
 * code. Most tests take wrappers from Live and Destroyed, where a destroyed one is a wrapper that
 * has outlasted its native object. Such a wrapper equals null yet is still a usable managed
 * object, and many cases turn on that difference. Tables of cases run through one loop, with
 * SCOPED_TRACE naming the row that failed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/VuruzException.h"

namespace
{
std::string Text(ScriptingStringPtr string)
{
    return ScriptingStringToCppString(string).c_str();
}

// A plain reinterpretation with no type check; the caller must pass an engine object's wrapper or
// null.
VuruzEngine_Object* AsObject(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<VuruzEngine_Object*>(wrapper);
}

class ObjectIdentityTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The internal calls must be in the table before the runtime starts.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }

    VuruzEngine_Object* Live(const char* name) { return AsObject(GetOrCreateScriptingWrapper(&NewGameObject(name))); }
    // The wrapper is obtained before the native object is destroyed, since afterwards there is
    // nothing left to wrap. What comes back is non-null but tests equal to null.
    VuruzEngine_Object* Destroyed(const char* name)
    {
        GameObject& gameObject = NewGameObject(name);
        VuruzEngine_Object* wrapper = AsObject(GetOrCreateScriptingWrapper(&gameObject));
        DestroyObjectChecked(&gameObject, false);
        return wrapper;
    }
    // For live wrappers only: the cached pointer is dereferenced without a check.
    static GameObject& NativeOf(VuruzEngine_Object* wrapper)
    {
        return *reinterpret_cast<GameObject*>(wrapper->m_CachedPtr);
    }
    static VuruzEngine_Transform* TransformOf(VuruzEngine_Object* gameObject)
    {
        return reinterpret_cast<VuruzEngine_Transform*>(
            GetOrCreateScriptingWrapper(NativeOf(gameObject).GetTransformPtr()));
    }
};

TEST_F(ObjectIdentityTest, WrappersAreEqualOnlyToThemselvesAndDestroyedOnesAlsoToNull)
{
    VuruzEngine_Object* a = Live("A");
    VuruzEngine_Object* b = Live("B");
    VuruzEngine_Object* gone = Destroyed("Gone");
    VuruzEngine_Object* alsoGone = Destroyed("AlsoGone");
    // A second wrapper of a's native object, as a stale cache would hold it.
    VuruzEngine_Object* twin = AsObject(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    // Both wrappers now lead to the same native object. The last row of the table expects them to
    // be unequal, so equality has to compare the wrappers and not their native pointers.
    twin->m_CachedPtr = a->m_CachedPtr;
    // Equality here is not transitive: two destroyed wrappers each equal null but not each other.
    // Each mixed pair is listed in both orders because the null side is handled separately from
    // the other.
    const struct
    {
        const char* what;
        VuruzEngine_Object* lhs;
        VuruzEngine_Object* rhs;
        bool equal;
    } cases[] = {
        {"null and null", nullptr, nullptr, true},   {"destroyed and null", gone, nullptr, true},
        {"null and destroyed", nullptr, gone, true}, {"live and null", a, nullptr, false},
        {"null and live", nullptr, a, false},        {"live and itself", a, a, true},
        {"destroyed and itself", gone, gone, true},  {"two live", a, b, false},
        {"two destroyed", gone, alsoGone, false},    {"two wrappers of one object", a, twin, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, EngineObject_CompareBaseObjects(c.lhs, c.rhs));
        EXPECT_EQ(c.equal, EngineObject_op_Equality(c.lhs, c.rhs));
        EXPECT_EQ(!c.equal, EngineObject_op_Inequality(c.lhs, c.rhs));
    }
    // Conversion to bool follows the same rule: true for a live object, false for a destroyed one
    // and for null.
    EXPECT_TRUE(EngineObject_op_Implicit(a));
    EXPECT_FALSE(EngineObject_op_Implicit(gone));
    EXPECT_FALSE(EngineObject_op_Implicit(nullptr));
    // Unbinds the extra wrapper, so that it no longer leads to an object that belongs to another
    // wrapper.
    twin->m_CachedPtr = 0;
}

// The argument may be any managed object, so a failed conversion to an engine object must not be
// mistaken for null. Otherwise the destroyed object compared with a string would come out equal,
// as it does with null.
TEST_F(ObjectIdentityTest, EqualsTakesNullAsTheNullTestAndNeverMatchesOtherKindsOfObject)
{
    VuruzEngine_Object* live = Live("Live");
    VuruzEngine_Object* other = Live("Other");
    VuruzEngine_Object* gone = Destroyed("Gone");
    // The string has the same text as the live object's name, so a comparison by name would
    // wrongly succeed.
    ScriptingObject* text = reinterpret_cast<ScriptingObject*>(scripting_string_new("Live"));
    const struct
    {
        const char* what;
        VuruzEngine_Object* self;
        ScriptingObject* argument;
        bool equal;
    } cases[] = {
        {"destroyed, null", gone, nullptr, true},         {"live, null", live, nullptr, false},
        {"destroyed, string", gone, text, false},         {"live, string", live, text, false},
        {"live, itself", live, &live->header, true},      {"live, another", live, &other->header, false},
        {"destroyed, itself", gone, &gone->header, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, EngineObject_Equals(c.self, c.argument));
        // Virtual dispatch reaches the same rule.
        EXPECT_EQ(c.equal, VirtualEquals(&c.self->header, c.argument));
    }
}

// The engine's hash must match the base object's hash of the same wrapper, which owes nothing to
// the native object. That keeps it constant across destruction, so a wrapper used as a hash key
// can still be found.
TEST_F(ObjectIdentityTest, TheHashIsTheWrappersIdentityAndOutlivesTheNativeObject)
{
    GameObject& gameObject = NewGameObject("Hashed");
    VuruzEngine_Object* wrapper = AsObject(GetOrCreateScriptingWrapper(&gameObject));
    const int32_t hash = EngineObject_GetHashCode(wrapper);
    EXPECT_EQ(Object_GetHashCode(reinterpret_cast<System_Object*>(wrapper)), hash);
    EXPECT_EQ(hash, VirtualGetHashCode(&wrapper->header));
    DestroyObjectChecked(&gameObject, false);
    EXPECT_EQ(hash, EngineObject_GetHashCode(wrapper));
}

TEST_F(ObjectIdentityTest, TheInstanceIdIsTheEnginesWhileLiveAndZeroOnceDestroyed)
{
    GameObject& gameObject = NewGameObject("Counted");
    VuruzEngine_Object* wrapper = AsObject(GetOrCreateScriptingWrapper(&gameObject));
    // Fetched while the game object is alive. Destroying the game object also destroys its
    // transform, so this wrapper's id has to drop to 0 below without being destroyed by name.
    VuruzEngine_Object* transform = AsObject(GetOrCreateScriptingWrapper(gameObject.GetTransformPtr()));
    EXPECT_EQ(gameObject.GetInstanceID(), EngineObject_GetInstanceID(wrapper));
    EXPECT_EQ(gameObject.GetTransformPtr()->GetInstanceID(), EngineObject_GetInstanceID(transform));
    // Fetched once, then only read.
    EXPECT_EQ(static_cast<int32_t>(Object::GetOffsetOfInstanceIDMember()),
              VO2ROD_STATICS(VuruzEngine_Object)->OffsetOfInstanceIDInCPlusPlusObject);
    EXPECT_TRUE(EngineObject_IsNativeObjectAlive(wrapper));
    EXPECT_EQ(reinterpret_cast<intptr_t>(&gameObject), EngineObject_GetCachedPtr(wrapper));

    DestroyObjectChecked(&gameObject, false);
    EXPECT_EQ(0, EngineObject_GetInstanceID(wrapper));
    EXPECT_EQ(0, EngineObject_GetInstanceID(transform));
    EXPECT_FALSE(EngineObject_IsNativeObjectAlive(wrapper));
    // A destroyed wrapper gets the answer false, but a null one has no cached pointer to read and
    // raises.
    RaisedException exception = RaisedBy([] { EngineObject_IsNativeObjectAlive(nullptr); });
    ASSERT_TRUE(exception.Raised());
    EXPECT_EQ("System.NullReferenceException", exception.klass);
}

TEST_F(ObjectIdentityTest, NamesGoThroughTheEngineAndADestroyedObjectHasNone)
{
    VuruzEngine_Object* live = Live("Before");
    EngineObject_set_name(live, scripting_string_new("After"));
    EXPECT_STREQ("After", NativeOf(live).GetName());
    EXPECT_EQ("After", Text(EngineObject_get_name(live)));
    // The text is the object's name followed by its full type name in brackets.
    EXPECT_EQ("After (VuruzEngine.GameObject)", Text(EngineObject_ToString(live)));

    VuruzEngine_Object* gone = Destroyed("Gone");
    // ToString accepts a destroyed object and gives the word "null", while reading or writing its
    // name raises.
    EXPECT_EQ("null", Text(EngineObject_ToString(gone)));
    // Each call runs under its own RaisedBy, so the exception from the getter cannot keep the
    // setter from being tested.
    for (const auto& call : {std::function<void()>([&] { EngineObject_get_name(gone); }),
                             std::function<void()>([&] { EngineObject_set_name(gone, scripting_string_new("x")); })})
    {
        RaisedException exception = RaisedBy(call);
        ASSERT_TRUE(exception.Raised());
        EXPECT_EQ("System.NullReferenceException", exception.klass);
        EXPECT_EQ("", exception.message);
    }
}

// A null source is refused with an argument exception before any parent or pose matters. A
// destroyed source is not null as a reference, so it passes that check and fails in the engine
// with a null reference exception.
TEST_F(ObjectIdentityTest, CloningChecksTheSourceFirstAndHandsDestroyedOnesToTheEngine)
{
    VuruzEngine_Object* parent = Live("Parent");
    VuruzEngine_Transform* parentTransform = TransformOf(parent);
    VuruzEngine_Object* gone = Destroyed("Gone");
    // Never bound: a scriptable object the engine no longer has.
    VuruzEngine_Object* settings = AsObject(scripting_object_new(VO2ROD_CLASS(BehaviourTests_Settings)));
    const VuruzEngine_Vector3 position = {1.0f, 2.0f, 3.0f};
    const VuruzEngine_Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    const struct
    {
        const char* what;
        std::function<void()> call;
        const char* exceptionClass;
        // Tells the two origins apart: argument exceptions carry an explanation, while the
        // engine's null reference exceptions come with no text.
        bool emptyMessage;
    } cases[] = {
        {"null", [&] { EngineObject_Instantiate(nullptr); }, "System.ArgumentException", false},
        {"null under a parent", [&] { EngineObject_Instantiate(nullptr, parentTransform, true); },
         "System.ArgumentException", false},
        {"null at a pose", [&] { EngineObject_Instantiate(nullptr, position, rotation); }, "System.ArgumentException",
         false},
        {"null at a pose under a parent",
         [&] { EngineObject_Instantiate(nullptr, position, rotation, parentTransform); }, "System.ArgumentException",
         false},
        {"destroyed", [&] { EngineObject_Instantiate(gone); }, "System.NullReferenceException", true},
        {"destroyed under a parent", [&] { EngineObject_Instantiate(gone, parentTransform, false); },
         "System.NullReferenceException", true},
        {"scriptable object at a pose", [&] { EngineObject_Instantiate(settings, position, rotation); },
         "System.ArgumentException", false},
        {"scriptable object at a pose under a destroyed parent",
         [&]
         { EngineObject_Instantiate(settings, position, rotation, reinterpret_cast<VuruzEngine_Transform*>(gone)); },
         "System.ArgumentException", false},
        // Under a live parent the engine gets it, and refuses it as a destroyed object.
        {"scriptable object at a pose under a parent",
         [&] { EngineObject_Instantiate(settings, position, rotation, parentTransform); },
         "System.NullReferenceException", true},
    };
    // In the row with a destroyed parent, that parent counts as none, so the call meets the
    // scriptable object check of the form without a parent. With a live parent that check is not
    // reached.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RaisedException exception = RaisedBy(c.call);
        ASSERT_TRUE(exception.Raised());
        EXPECT_EQ(c.exceptionClass, exception.klass);
        EXPECT_EQ(c.emptyMessage, exception.message.empty());
    }
}

TEST_F(ObjectIdentityTest, AClonePlacedUnderADestroyedParentIsTheCloneWithoutAParent)
{
    VuruzEngine_Object* source = Live("Crate");
    VuruzEngine_Object* parent = Live("Shelf");
    // The wrapper of a destroyed game object stands in for a destroyed transform.
    VuruzEngine_Transform* deadParent = reinterpret_cast<VuruzEngine_Transform*>(Destroyed("Dead"));
    const VuruzEngine_Vector3 position = {4.0f, 5.0f, 6.0f};
    const VuruzEngine_Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    const struct
    {
        const char* what;
        std::function<VuruzEngine_Object*()> clone;
        // The parent the clone should end up with; null means that it sits at the root.
        Transform* parent;
        bool posed;
    } cases[] = {
        {"destroyed parent", [&] { return EngineObject_Instantiate(source, deadParent, true); }, nullptr, false},
        {"pose, destroyed parent", [&] { return EngineObject_Instantiate(source, position, rotation, deadParent); },
         nullptr, true},
        {"pose, live parent", [&] { return EngineObject_Instantiate(source, position, rotation, TransformOf(parent)); },
         static_cast<Transform*>(NativeOf(parent).GetTransformPtr()), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        VuruzEngine_Object* clone = c.clone();
        // Must hold before NativeOf, which would follow a null pointer if the clone were not live.
        ASSERT_TRUE(EngineObject_op_Implicit(clone));
        GameObject& copy = NativeOf(clone);
        // The engine made this object, not NewGameObject, so its id is added to the fixture's list
        // by hand.
        m_GameObjects.push_back(copy.GetInstanceID());
        EXPECT_NE(&NativeOf(source), &copy);
        Transform& transform = *static_cast<Transform*>(copy.GetTransformPtr());
        EXPECT_EQ(c.parent, transform.GetParent());
        // The form without a pose makes no promise about position here, so coordinates are
        // compared just for rows that passed one. The same values are expected with and without a
        // parent.
        if (c.posed)
        {
            EXPECT_EQ(4.0f, transform.GetPosition().x);
            EXPECT_EQ(6.0f, transform.GetPosition().z);
        }
    }
}

// No Listener is loaded, so searching for that type gives null and does not raise. The search for
// Base must return the very wrapper the behaviour already has, not a second one for the same
// native object.
TEST_F(ObjectIdentityTest, FindingOneObjectOfATypeGivesTheFirstOrNull)
{
    GameObject& gameObject = NewGameObject("Holder");
    MonoBehaviour* behaviour = Load(gameObject, VO2ROD_CLASS(BehaviourTests_Base));
    EXPECT_EQ(nullptr,
              EngineObject_FindObjectOfType(scripting_class_get_type_object(VO2ROD_CLASS(BehaviourTests_Listener))));
    VuruzEngine_Object* found =
        EngineObject_FindObjectOfType(scripting_class_get_type_object(VO2ROD_CLASS(BehaviourTests_Base)));
    EXPECT_EQ(GetOrCreateScriptingWrapper(behaviour), &found->header);
}

TEST_F(ObjectIdentityTest, DestroyWaitsForTheFrameAndDestroyImmediateKeepsAssets)
{
    VuruzEngine_Object* later = Live("Later");
    EngineObject_Destroy(later);
    EXPECT_TRUE(EngineObject_op_Implicit(later));
    // Destroy merely schedules the object; it is this frame that removes it. Checking on both
    // sides of the call pins down when that happens.
    Frame();
    EXPECT_FALSE(EngineObject_op_Implicit(later));

    // The one-argument form does not allow destroying assets.
    GameObject& asset = NewGameObject("Asset");
    VuruzEngine_Object* assetWrapper = AsObject(GetOrCreateScriptingWrapper(&asset));
    // Persistence is what makes the engine treat the object as an asset. The call below is then
    // refused: the wrapper stays live and one log record is written.
    asset.SetIsPersistent(true);
    {
        CapturedLogRecords log;
        EngineObject_DestroyImmediate(assetWrapper);
        EXPECT_TRUE(EngineObject_op_Implicit(assetWrapper));
        EXPECT_EQ(1u, log.Records().size());
    }
    // With the flag cleared the same call succeeds, which shows that persistence alone caused the
    // refusal.
    asset.SetIsPersistent(false);
    EngineObject_DestroyImmediate(assetWrapper);
    EXPECT_FALSE(EngineObject_op_Implicit(assetWrapper));
    // Both forms accept null and must return without raising.
    EngineObject_Destroy(nullptr);
    EngineObject_DestroyImmediate(nullptr);
}

// A plain test without the fixture, as it needs no native objects, so it sets up the runtime
// itself.
TEST(VuruzException, CarriesTheInvalidPointerResultCode)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    auto* withMessage =
        reinterpret_cast<VuruzEngine_VuruzException*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_VuruzException)));
    VuruzException_ctor(withMessage, scripting_string_new("broken"));
    // The code does not fit a signed 32-bit integer as written; after the cast it is -2147467261,
    // the form in which the field stores it.
    EXPECT_EQ(static_cast<int32_t>(0x80004003u), withMessage->base._HResult);
    EXPECT_EQ("broken", Text(withMessage->base._message));

    auto* plain =
        reinterpret_cast<VuruzEngine_VuruzException*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_VuruzException)));
    // Constructed without a message, the exception still gets some default text, so the test asks
    // for non-empty text and not for particular words.
    VuruzException_ctor(plain);
    EXPECT_EQ(static_cast<int32_t>(0x80004003u), plain->base._HResult);
    EXPECT_NE("", Text(plain->base._message));

    // The raising helper must give the same result code as the constructors, along with the
    // message it was passed.
    RaisedException thrown = RaisedBy([] { ThrowVuruzException("failed"); });
    ASSERT_TRUE(thrown.Raised());
    EXPECT_EQ("VuruzEngine.VuruzException", thrown.klass);
    EXPECT_EQ("failed", thrown.message);
    EXPECT_EQ(static_cast<int32_t>(0x80004003u), thrown.hresult);
}
} // namespace
