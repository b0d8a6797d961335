#include <cstddef>
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Director/AnimationBindings/BindingTestSupport.h"

namespace
{
class ScriptCurveBindingTest : public BindingFixture
{
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        DestroyGenericAnimationBindingCache();
        CreateGenericAnimationBindingCache();
        m_Cache = GetGenericAnimationBindingCache();
    }
    void TearDown() override
    {
        DestroyGenericAnimationBindingCache();
        BindingFixture::TearDown();
    }
    static int32_t ScriptOf(MonoBehaviour& behaviour)
    {
        return behaviour.GetManagedReference().GetScriptInstanceID();
    }
    const Vuruz::Type* Bind(MonoBehaviour& behaviour, const char* attribute, bool isPPtrCurve, BoundCurve& bound,
                            animcore::GenericBinding* created = nullptr)
    {
        animcore::GenericBinding binding;
        m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, ScriptOf(behaviour), attribute, isPPtrCurve,
                                      binding);
        if (created != nullptr)
            *created = binding;
        return m_Cache->BindGeneric(binding, *behaviour.GetGameObject().QueryComponent<Transform>(), bound);
    }
    // A script on "A" below a root.
    MonoBehaviour& ScriptOnChild(ScriptingClassPtr klass)
    {
        GameObject& child = NewGameObject("A", &NewGameObject("Root"));
        return AddScript(child, klass);
    }

    GenericAnimationBindingCache* m_Cache = nullptr;
};

TEST_F(ScriptCurveBindingTest, ScriptFieldsBindByTheirKind)
{
    MonoBehaviour& behaviour = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    char* instance = reinterpret_cast<char*>(behaviour.GetInstance());
    ASSERT_NE(nullptr, instance);
    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        const Vuruz::Type* type;
        int32_t bindType;
        size_t offset;
    };
    const Case cases[] = {
        {"speed", false, &TypeRecords::PseudoType_float, kBindFloat, offsetof(BindingTests_Script, speed)},
        {"flag", false, &TypeRecords::PseudoType_bool, kBindBool, offsetof(BindingTests_Script, flag)},
        {"count", false, &TypeRecords::PseudoType_int, kBindInt, offsetof(BindingTests_Script, count)},
        {"mood", false, &TypeRecords::PseudoType_int, kBindEnum, offsetof(BindingTests_Script, mood)},
        {"settings.pan", false, &TypeRecords::PseudoType_float, kBindFloat,
         offsetof(BindingTests_Script, settings) + offsetof(BindingTests_Settings, pan)},
        {"target", true, &TypeRecords::GameObject, kBindScriptObjectReference, offsetof(BindingTests_Script, target)},
        // A script class or the base Object could hold anything: no reference entry.
        {"other", true, nullptr, kUnbound, 0},
        {"anything", true, nullptr, kUnbound, 0},
        {"speed", true, nullptr, kUnbound, 0},
        {"target", false, nullptr, kUnbound, 0},
        {"missing", false, nullptr, kUnbound, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.attribute) + (c.isPPtrCurve ? " as a reference" : ""));
        BoundCurve bound;
        bound.bindType = -1;
        EXPECT_EQ(c.type, Bind(behaviour, c.attribute, c.isPPtrCurve, bound));
        EXPECT_EQ(c.bindType, bound.bindType);
        if (c.type == nullptr)
        {
            EXPECT_EQ(nullptr, bound.targetPtr);
            EXPECT_EQ(nullptr, bound.targetObject);
            continue;
        }
        EXPECT_EQ(instance + c.offset, bound.targetPtr);
        EXPECT_EQ(&behaviour, bound.targetObject);
    }
}

TEST_F(ScriptCurveBindingTest, ValuesFollowTheRulesOfTheirKind)
{
    MonoBehaviour& behaviour = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    BindingTests_Script& fields = *reinterpret_cast<BindingTests_Script*>(behaviour.GetInstance());
    BoundCurve speed, flag, mood;
    ASSERT_NE(nullptr, Bind(behaviour, "speed", false, speed));
    ASSERT_NE(nullptr, Bind(behaviour, "flag", false, flag));
    ASSERT_NE(nullptr, Bind(behaviour, "mood", false, mood));
    EXPECT_TRUE(GenericAnimationBindingCache::SetFloatValue(speed, 1.5f));
    EXPECT_EQ(1.5f, fields.speed);
    GenericAnimationBindingCache::SetFloatValue(flag, -0.002f);
    EXPECT_TRUE(fields.flag);
    GenericAnimationBindingCache::SetFloatValue(flag, 0.0005f);
    EXPECT_FALSE(fields.flag);
    EXPECT_TRUE(GenericAnimationBindingCache::SetFloatValue(mood, 2.4f));
    EXPECT_EQ(2, fields.mood);
    EXPECT_EQ(2.0f, GenericAnimationBindingCache::GetFloatValue(mood));
}

TEST_F(ScriptCurveBindingTest, OnlyATopLevelEnumFieldMakesAnEnumCurve)
{
    MonoBehaviour& behaviour = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        bool isEnum;
    };
    const Case cases[] = {{"mood", false, true}, {"count", false, false}, {"mood", true, false}, {"missing", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        animcore::GenericBinding binding;
        m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, ScriptOf(behaviour), c.attribute, c.isPPtrCurve,
                                      binding);
        EXPECT_EQ(c.isEnum, IsEnumCurve(binding));
    }
    // Without a script that resolves there is no class to look in.
    animcore::GenericBinding scriptless;
    m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, 0, "mood", false, scriptless);
    EXPECT_FALSE(IsEnumCurve(scriptless));
}

TEST_F(ScriptCurveBindingTest, AnObjectReferenceFieldStoresTheObjectsWrapper)
{
    MonoBehaviour& behaviour = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    BindingTests_Script& fields = *reinterpret_cast<BindingTests_Script*>(behaviour.GetInstance());
    BoundCurve bound;
    ASSERT_EQ(&TypeRecords::GameObject, Bind(behaviour, "target", true, bound));
    EXPECT_EQ(0, GenericAnimationBindingCache::GetPPtrValue(bound));

    GameObject& target = NewGameObject("Target");
    EXPECT_TRUE(GenericAnimationBindingCache::SetPPtrValue(bound, target.GetInstanceID()));
    EXPECT_FALSE(GenericAnimationBindingCache::SetPPtrValue(bound, target.GetInstanceID()));
    ASSERT_NE(nullptr, fields.target);
    EXPECT_EQ(&target, GetCachedPtrFromScriptingWrapper(fields.target));
    EXPECT_EQ(target.GetInstanceID(), GenericAnimationBindingCache::GetPPtrValue(bound));

    EXPECT_TRUE(GenericAnimationBindingCache::SetPPtrValue(bound, 0));
    EXPECT_EQ(nullptr, fields.target);
    EXPECT_EQ(0, GenericAnimationBindingCache::GetPPtrValue(bound));
}

TEST_F(ScriptCurveBindingTest, OneTablePerManagedClassUntilManagedCachesAreReleased)
{
    MonoBehaviour& first = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    MonoBehaviour& second = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    MonoBehaviour& derived = ScriptOnChild(VO2ROD_CLASS(BindingTests_Derived));
    BoundCurve bound;
    ASSERT_NE(nullptr, Bind(first, "speed", false, bound));
    ASSERT_NE(nullptr, Bind(second, "count", false, bound));
    EXPECT_EQ(1u, m_Cache->GetScriptTableCount());
    ASSERT_EQ(&TypeRecords::PseudoType_float, Bind(derived, "extra", false, bound));
    EXPECT_EQ(reinterpret_cast<char*>(derived.GetInstance()) + offsetof(BindingTests_Derived, extra), bound.targetPtr);
    EXPECT_EQ(2u, m_Cache->GetScriptTableCount());

    // Each notification after which managed classes may be gone drops them.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    for (CallbackArray<>* notification :
         {&callbacks.releaseManagedCaches, &callbacks.engineCleanupObjectsDestroyed, &callbacks.beforeDomainUnload})
    {
        notification->Invoke();
        EXPECT_EQ(0u, m_Cache->GetScriptTableCount());
        EXPECT_EQ(&TypeRecords::PseudoType_float, Bind(first, "speed", false, bound));
        EXPECT_EQ(1u, m_Cache->GetScriptTableCount());
    }
}

TEST_F(ScriptCurveBindingTest, ACurveFindsTheBehaviourOfItsScript)
{
    GameObject& child = NewGameObject("A", &NewGameObject("Root"));
    MonoBehaviour& other = AddScript(child, VO2ROD_CLASS(BindingTests_Other));
    MonoBehaviour& script = AddScript(child, VO2ROD_CLASS(BindingTests_Script));

    BoundCurve bound;
    ASSERT_NE(nullptr, Bind(script, "speed", false, bound));
    EXPECT_EQ(&script, bound.targetObject);

    animcore::GenericBinding enabled;
    ASSERT_EQ(&TypeRecords::PseudoType_bool, Bind(script, "m_Enabled", false, bound, &enabled));
    EXPECT_EQ(24, enabled.customType);
    EXPECT_EQ(&script, bound.targetObject);
    GenericAnimationBindingCache::SetFloatValue(bound, 0.0f);
    EXPECT_FALSE(script.GetEnabled());
    EXPECT_TRUE(other.GetEnabled());

    // A script whose class no behaviour here derives from binds nothing, custom or plain.
    MonoBehaviour& elsewhere = ScriptOnChild(VO2ROD_CLASS(BindingTests_Derived));
    animcore::GenericBinding derived;
    m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, ScriptOf(elsewhere), "speed", false, derived);
    bound.bindType = kBindFloat;
    EXPECT_EQ(nullptr, m_Cache->BindGeneric(derived, *child.QueryComponent<Transform>(), bound));
    EXPECT_EQ(kUnbound, bound.bindType);
    m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, ScriptOf(elsewhere), "m_Enabled", false, derived);
    bound.bindType = kBindFloat;
    EXPECT_EQ(nullptr, m_Cache->BindScriptOrCustom(derived, *child.QueryComponent<Transform>(), bound));
    EXPECT_EQ(kUnbound, bound.bindType);
}

TEST_F(ScriptCurveBindingTest, BindScriptOrCustomTakesScriptCurvesAndNothingNative)
{
    MonoBehaviour& behaviour = ScriptOnChild(VO2ROD_CLASS(BindingTests_Script));
    Transform& transform = *behaviour.GetGameObject().QueryComponent<Transform>();
    animcore::GenericBinding script;
    m_Cache->CreateGenericBinding("A", &TypeRecords::MonoBehaviour, ScriptOf(behaviour), "speed", false, script);
    BoundCurve bound;
    EXPECT_EQ(&TypeRecords::PseudoType_float, m_Cache->BindScriptOrCustom(script, transform, bound));
    animcore::GenericBinding native;
    m_Cache->CreateGenericBinding("A", &TypeRecords::Transform, 0, "m_LocalPosition.x", false, native);
    EXPECT_EQ(nullptr, m_Cache->BindScriptOrCustom(native, transform, bound));
    EXPECT_EQ(kUnbound, bound.bindType);
}
} // namespace
