/*
 * Tests how a managed reference gets its script, its script cache and its instance. Two native
 * script classes help: the constructor of one records the native object it finds bound, that of
 * the other raises a managed exception. Most tests take a fresh MonoBehaviour as host, pass its
 * reference to free functions such as SetScriptFromClass, and read back the instance, the class
 * and the log. The record of constructions is shared by the tests, so SetUp empties it each time.
 */
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/ObjectStoredSerializableManagedRef.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"

// Script classes whose constructors tell what they saw.
struct RebuildTests_Constructed
{
    // Stays the first member, so that a pointer to this struct can be reinterpreted as a pointer
    // to the scripting object, as Constructed_ctor does.
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(RebuildTests_Constructed);
struct RebuildTests_ConstructorThrows
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(RebuildTests_ConstructorThrows);

namespace
{
// One entry for each run of Constructed_ctor, holding the native object its wrapper led to at that
// moment. It shows both whether a constructor ran and whether binding came before it.
std::vector<Object*> s_BoundAtConstruction;

void Constructed_ctor(RebuildTests_Constructed* self)
{
    s_BoundAtConstruction.push_back(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(self)));
}

void ConstructorThrows_ctor(RebuildTests_ConstructorThrows*)
{
    // The exception test searches the log for this text, so the two must stay in step.
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "no constructing"));
}
} // namespace

// The parent named here has to agree with the first member of the struct, since both describe the
// same object: one to the runtime, one to the native code.
VO2ROD_CLASS_BEGIN(RebuildTests_Constructed, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Constructed",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", Constructed_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(RebuildTests_ConstructorThrows, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "ConstructorThrows",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", ConstructorThrows_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

namespace
{
class ManagedReferenceRebuildTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Constructions recorded by an earlier test would otherwise count in this one.
        s_BoundAtConstruction.clear();
    }
    static MonoScript* ScriptFor(ScriptingClassPtr klass)
    {
        // Takes the script that already belongs to the class and creates one only if there is
        // none, so that repeated calls do not add a second script for it.
        MonoScript* script = FindMonoScriptForClass(klass);
        return script != nullptr ? script : CreateMonoScriptForClass(klass);
    }
};

TEST_F(ManagedReferenceRebuildTest, AnInstanceInTheHostsWrapperIsFoundSetAndReleased)
{
    MonoBehaviour* host = NewBehaviour();
    // Separate from the host's own reference. The instance given to it turns up as the host's
    // cached scripting object, so the host has to be passed to each call that asks about the
    // instance.
    ObjectStoredSerializableManagedRef reference;
    EXPECT_TRUE(reference.IsInstanceMissing(*host));
    EXPECT_FALSE(reference.HasInstance(*host));
    EXPECT_TRUE(reference.CheckHost(*host)) << "nothing to check without a behaviour's state";

    ScriptingObjectPtr instance = scripting_object_new(VO2ROD_CLASS(BehaviourTests_Base));
    reference.SetInstance(*host, instance);
    EXPECT_FALSE(reference.IsInstanceMissing(*host));
    EXPECT_EQ(instance, reference.GetInstance(*host));
    EXPECT_EQ(instance, host->GetCachedScriptingObject());

    // Undoes SetInstance on both sides: the reference misses its instance again and the host's
    // cached scripting object is null.
    reference.ReleaseFromHost(*host);
    EXPECT_TRUE(reference.IsInstanceMissing(*host));
    EXPECT_EQ(nullptr, host->GetCachedScriptingObject());
    EXPECT_EQ(nullptr, reference.GetScriptCache());
}

TEST_F(ManagedReferenceRebuildTest, TheScriptOfAClassIsGivenOnlyWhenItMayBeInstantiated)
{
    MonoScript* base = ScriptFor(VO2ROD_CLASS(BehaviourTests_Base));
    // The abstract class does get a script, so its refusal below is due to the class and not to a
    // missing script. Listener gets none, which makes it the unlisted case.
    ScriptFor(VO2ROD_CLASS(BehaviourTests_Abstract));
    const struct
    {
        const char* name;
        ScriptingClassPtr klass;
        MonoScript* expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"listed", VO2ROD_CLASS(BehaviourTests_Base), base, {}},
        {"no type", nullptr, nullptr, {"Instance couldn't be created because type was null."}},
        {"abstract",
         VO2ROD_CLASS(BehaviourTests_Abstract),
         nullptr,
         {"Can not create instance of abstract class 'Abstract'."}},
        // No script lists the class: no script, and nothing to report.
        {"unlisted", VO2ROD_CLASS(BehaviourTests_Listener), nullptr, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MonoBehaviour* host = NewBehaviour();
        TestLogRecorder log;
        EXPECT_EQ(c.expected, FindScriptForClass(host->GetManagedReference(), c.klass));
        // Compared for the rows without messages as well, so an unexpected report fails them too.
        EXPECT_EQ(c.messages, log.Messages());
    }
}

TEST_F(ManagedReferenceRebuildTest, TheScriptCacheComesFromTheScriptElseTheClassAndStays)
{
    MonoScript* script = ScriptFor(VO2ROD_CLASS(BehaviourTests_Base));
    MonoBehaviour* host = NewBehaviour();
    SerializableManagedRef& reference = host->GetManagedReference();
    // With a script given and no class, the reference ends up with the very cache object that the
    // script holds.
    EnsureScriptCache(reference, *host, nullptr, script);
    EXPECT_EQ(script->GetScriptCache(), reference.GetScriptCache());
    EnsureScriptCache(reference, *host, VO2ROD_CLASS(BehaviourTests_Listener), nullptr);
    EXPECT_EQ(script->GetScriptCache(), reference.GetScriptCache()) << "a set cache stays";

    MonoBehaviour* other = NewBehaviour();
    // No script this time, so the class alone has to lead to a cache. There is no script's cache
    // to compare it with, hence the check by class.
    EnsureScriptCache(other->GetManagedReference(), *other, VO2ROD_CLASS(BehaviourTests_Listener), nullptr);
    ASSERT_NE(nullptr, other->GetManagedReference().GetScriptCache());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Listener), other->GetManagedReference().GetScriptCache()->GetClass());
}

TEST_F(ManagedReferenceRebuildTest, ANewInstanceIsBoundBeforeItsConstructorRunsAndOutlivesItsException)
{
    MonoBehaviour* host = NewBehaviour();
    ASSERT_TRUE(
        SetScriptFromClass(host->GetManagedReference(), *host, VO2ROD_CLASS(RebuildTests_Constructed), nullptr));
    // Exactly one entry, equal to the host: the constructor ran once and could already reach its
    // native object. Binding after construction would put something other than the host here.
    EXPECT_EQ(std::vector<Object*>{host}, s_BoundAtConstruction);
    EXPECT_NE(nullptr, host->GetInstance());

    MonoBehaviour* throwing = NewBehaviour();
    TestLogRecorder log;
    // A throwing constructor still counts as success. The instance was bound before the
    // constructor ran and stays, and the exception is logged once under the behaviour's instance
    // id.
    ASSERT_TRUE(SetScriptFromClass(throwing->GetManagedReference(), *throwing,
                                   VO2ROD_CLASS(RebuildTests_ConstructorThrows), nullptr));
    EXPECT_NE(nullptr, throwing->GetInstance());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("no constructing")) << log.Entries()[0].message;
    EXPECT_EQ(throwing->GetInstanceID(), log.Entries()[0].instanceID);
}

TEST_F(ManagedReferenceRebuildTest, AnInstanceMadeFirstByTheManagedSideIsBoundInsteadOfANewOne)
{
    MonoBehaviour* host = NewBehaviour();
    // Allocates the object without running its constructor, as the empty record at the end of the
    // test confirms.
    ScriptingObjectPtr existing = scripting_object_new(VO2ROD_CLASS(RebuildTests_Constructed));
    ASSERT_TRUE(
        SetScriptFromClass(host->GetManagedReference(), *host, VO2ROD_CLASS(RebuildTests_Constructed), existing));
    EXPECT_EQ(existing, host->GetInstance());
    EXPECT_EQ(host, GetCachedPtrFromScriptingWrapper(existing));
    EXPECT_TRUE(s_BoundAtConstruction.empty()) << "its constructor is the managed side's";
}

TEST_F(ManagedReferenceRebuildTest, ACopyTakesTheOtherReferencesScriptElseItsClass)
{
    MonoBehaviour* source = NewBehaviour();
    ASSERT_TRUE(SetScriptFromClass(source->GetManagedReference(), *source, VO2ROD_CLASS(BehaviourTests_Base), nullptr));
    // Kept for the comparisons below, because the source's own id is set to 0 halfway through.
    const int32_t scriptID = source->GetManagedReference().GetScriptInstanceID();
    ASSERT_NE(0, scriptID);

    MonoBehaviour* byScript = NewBehaviour();
    SetScriptFromReference(byScript->GetManagedReference(), *byScript, source->GetManagedReference());
    EXPECT_EQ(scriptID, byScript->GetManagedReference().GetScriptInstanceID());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base), byScript->GetClass());
    EXPECT_NE(nullptr, byScript->GetInstance());

    // Known by class only: the copy finds the class's script.
    source->GetManagedReference().SetScriptInstanceID(0);
    MonoBehaviour* byClass = NewBehaviour();
    SetScriptFromReference(byClass->GetManagedReference(), *byClass, source->GetManagedReference());
    // Getting the same id back shows that the lookup by class found the script the source had,
    // rather than making a second one.
    EXPECT_EQ(scriptID, byClass->GetManagedReference().GetScriptInstanceID());
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Base), byClass->GetClass());
    EXPECT_NE(nullptr, byClass->GetInstance());

    // Neither: the copy reports its missing script.
    MonoBehaviour* empty = NewBehaviour();
    MonoBehaviour* none = NewBehaviour();
    // Starts after both behaviours exist, so it holds only what the copy reports.
    TestLogRecorder log;
    SetScriptFromReference(none->GetManagedReference(), *none, empty->GetManagedReference());
    EXPECT_EQ(0, none->GetManagedReference().GetScriptInstanceID());
    EXPECT_EQ(nullptr, none->GetInstance());
    // The behaviour sits on no game object, so the message says '<null>' where a game object's
    // name would stand.
    EXPECT_EQ(std::vector<std::string>{"The referenced script on this Behaviour (Game Object '<null>') is missing!"},
              log.Messages());
}
} // namespace
