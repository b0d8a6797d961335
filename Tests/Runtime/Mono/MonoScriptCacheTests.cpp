/*
 * Checks how a MonoScriptCache record is built for a class and how records are shared through the
 * manager's map. A record sorts the class into a script type and fills a table of message slots,
 * where a method with an unfit signature leaves its slot empty and logs the reason. Tests of those
 * rules create a log recorder before the record, so that anything logged from creation on is
 * caught. The sharing tests get records through GetScriptCacheForClass and follow their reference
 * counts, also from two threads. Every record taken is given back with Release.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"

// Two image effects: one over the core module's render textures, one over numbers.
namespace
{
// The base part is the first member, so the object can also be viewed as a MonoBehaviour at the
// same address.
struct ScriptCacheTests_TextureEffect
{
    VuruzEngine_MonoBehaviour base;
};
struct ScriptCacheTests_NumberEffect
{
    VuruzEngine_MonoBehaviour base;
};
// The bodies are empty because the tests only look these methods up. The first parameter is the
// instance, which is why the signatures registered below list two parameters for functions that
// take three.
void TakesTwoObjects(ScriptingObject*, ScriptingObject*, ScriptingObject*) {}
void TakesTwoInts(ScriptingObject*, int32_t, int32_t) {}
} // namespace

// Both effects declare OnRenderImage with exactly two parameters, so the count check passes for
// both and only the parameter types decide.
VO2ROD_CLASS_BEGIN(ScriptCacheTests_TextureEffect, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "TextureEffect",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnRenderImage", TakesTwoObjects, "System.Void",
                  "VuruzEngine.RenderTexture,VuruzEngine.RenderTexture", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(ScriptCacheTests_NumberEffect, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "NumberEffect",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnRenderImage", TakesTwoInts, "System.Void", "System.Int32,System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class MonoScriptCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // The core module is in the list because the OnRenderImage test relies on its
        // RenderTexture class.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE},
                                                 {0, 2, 0}));
    }
    void TearDown() override { DestroyTestMonoManager(); }
};

TEST_F(MonoScriptCacheTest, MessageSlotsFollowTheirRulesAndLogWhatTheyRefuse)
{
    TestLogRecorder log;
    MonoScriptCache* record = CreateMonoScriptCache(VO2ROD_CLASS(BehaviourTests_Enemy), nullptr, 0);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(kScriptTypeMonoBehaviourDerived, record->GetScriptType());
    // Enemy's Update is a coroutine, which this slot refuses. Its Start is not refused: it goes to
    // the separate coroutine slot, and the plain Start slot stays empty.
    EXPECT_EQ(nullptr, record->GetMethod(kSlotUpdate));
    EXPECT_EQ(nullptr, record->GetMethod(kSlotStart));
    EXPECT_NE(nullptr, record->GetMethod(kSlotCoroutineStart));
    EXPECT_EQ(nullptr, record->GetMethod(kSlotLateUpdate));
    EXPECT_EQ(nullptr, record->GetMethod(kSlotOnRenderImage));
    EXPECT_NE(nullptr, record->GetMethod(kSlotAwake));
    // This slot is empty too, but no error is expected for it below. An empty slot alone does not
    // mean that a method was refused.
    EXPECT_EQ(nullptr, record->GetMethod(kSlotFixedUpdate));
    // The table may be longer than the standard slots, since the slots of engine messages follow
    // them.
    EXPECT_LE(static_cast<size_t>(kStandardMessageSlotCount), record->GetMethodCount());

    std::vector<std::string> messages;
    // Searching backwards from position 0 can only match at the start, so this keeps the messages
    // that begin with the prefix and ignores other log output.
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.rfind("Script error", 0) == 0)
            messages.push_back(entry.message);
    // Sorting makes the comparison independent of the order in which the slots are checked. The
    // expected texts have to be listed in sorted order as well.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ((std::vector<std::string>{
                  "Script error (Enemy): LateUpdate() can not take parameters.",
                  "Script error (Enemy): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function "
                  "will be ignored.",
                  "Script error (Enemy): Update() can not be a coroutine.",
              }),
              messages);
    record->Release();
}

// The core module registers RenderTexture: OnRenderImage parameters must take it and the refusal names it.
TEST_F(MonoScriptCacheTest, OnRenderImageIsCheckedAgainstRenderTexture)
{
    // Confirms first that the class used in the check is the very one in the effect's signature;
    // otherwise the results below would prove nothing.
    ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_RenderTexture), GetCoreScriptingClasses().renderTexture);
    TestLogRecorder log;
    MonoScriptCache* textures = CreateMonoScriptCache(VO2ROD_CLASS(ScriptCacheTests_TextureEffect), nullptr, 0);
    MonoScriptCache* numbers = CreateMonoScriptCache(VO2ROD_CLASS(ScriptCacheTests_NumberEffect), nullptr, 0);
    EXPECT_NE(nullptr, textures->GetMethod(kSlotOnRenderImage));
    EXPECT_EQ(nullptr, numbers->GetMethod(kSlotOnRenderImage));
    std::vector<std::string> messages;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        if (entry.message.rfind("Script error", 0) == 0)
            messages.push_back(entry.message);
    // This text has no space before the parenthesis, unlike the parameter count error for Enemy.
    // The comparison is exact, so the two forms have to be kept apart.
    EXPECT_EQ((std::vector<std::string>{"Script error(NumberEffect): OnRenderImage.\nThe function parameters "
                                        "have to be of type: RenderTexture and RenderTexture.\nThe function "
                                        "will be ignored."}),
              messages);
    textures->Release();
    numbers->Release();
}

TEST_F(MonoScriptCacheTest, TheMostDerivedDeclarationWins)
{
    MonoScriptCache* derived = CreateMonoScriptCache(VO2ROD_CLASS(BehaviourTests_Derived), nullptr, 0);
    MonoScriptCache* base = CreateMonoScriptCache(VO2ROD_CLASS(BehaviourTests_Base), nullptr, 0);
    ASSERT_NE(nullptr, derived->GetMethod(kSlotFixedUpdate));
    EXPECT_EQ(VO2ROD_CLASS(BehaviourTests_Derived), scripting_method_get_class(derived->GetMethod(kSlotFixedUpdate)));
    // Method pointers identify declarations: a redeclared method differs from the base's, while an
    // inherited one is the same pointer in both records.
    EXPECT_NE(base->GetMethod(kSlotFixedUpdate), derived->GetMethod(kSlotFixedUpdate));
    // Inherited when not redeclared.
    EXPECT_EQ(base->GetMethod(kSlotOnDestroy), derived->GetMethod(kSlotOnDestroy));
    derived->Release();
    base->Release();
}

TEST_F(MonoScriptCacheTest, UnusableClassesGetTheirTypeAndAnEmptyTable)
{
    const struct
    {
        ScriptingClassPtr klass;
        int32_t type;
    } cases[] = {
        {nullptr, kScriptTypeScriptMissing},
        {VO2ROD_CLASS(BehaviourTests_Abstract), kScriptTypeClassIsAbstract},
        {VO2ROD_CLASS(BehaviourTests_Plain), kScriptTypeClassNotDerivedFromMonoBehaviour},
        {VO2ROD_CLASS(BehaviourTests_Settings), kScriptTypeScriptableObjectDerived},
    };
    for (const auto& c : cases)
    {
        // A null class yields a real record too, marked as a missing script, so it can be queried
        // and released like the others.
        MonoScriptCache* record = CreateMonoScriptCache(c.klass, nullptr, 0);
        EXPECT_EQ(c.type, record->GetScriptType());
        // This works in both directions: a negative type must have an empty table, and a type of
        // zero or more must have at least one entry.
        EXPECT_EQ(c.type < 0, record->GetMethodCount() == 0);
        record->Release();
    }
}

TEST_F(MonoScriptCacheTest, ReleasingTheLastOutsideReferenceEmptiesTheMap)
{
    MonoManager& manager = GetMonoManager();
    // The test compares against this count, so records that are already in the map do no harm.
    const size_t before = manager.GetScriptCacheCount();
    MonoScriptCache* first = GetScriptCacheForClass(VO2ROD_CLASS(BehaviourTests_Base), nullptr, 0);
    // The same class gives the same record, and the order 7 of the later call replaces the earlier
    // 0.
    MonoScriptCache* second = GetScriptCacheForClass(VO2ROD_CLASS(BehaviourTests_Base), nullptr, 7);
    EXPECT_EQ(first, second);
    EXPECT_EQ(7, first->GetExecutionOrder());
    EXPECT_EQ(3, first->GetReferenceCount()); // the map's and two callers'
    EXPECT_EQ(before + 1, manager.GetScriptCacheCount());
    // The count goes from 3 to 2, so the map still finds the record. The next Release leaves only
    // the map's own reference, and that removes the entry.
    second->Release();
    EXPECT_EQ(first, manager.FindScriptCache(first->GetKey()));
    first->Release();
    // The key is worked out from the class, because first may no longer be used after its last
    // Release.
    EXPECT_EQ(nullptr, manager.FindScriptCache(MonoScriptCache::KeyOfClass(VO2ROD_CLASS(BehaviourTests_Base))));
    EXPECT_EQ(before, manager.GetScriptCacheCount());
}

// The preload thread resolves scripts while the main thread adds components: both go through the map.
TEST_F(MonoScriptCacheTest, TwoThreadsTakingAndGivingBackOneRecordLeaveItIntact)
{
    // Holding one reference keeps the count at 2 or more throughout, so both threads work on this
    // one record and it never leaves the map. With each thread holding at most one more, the count
    // peaks at 4.
    MonoScriptCache* held = GetScriptCacheForClass(VO2ROD_CLASS(BehaviourTests_Derived), nullptr, 0);
    ASSERT_NE(nullptr, held);
    auto churn = [] {
        for (int i = 0; i < 2000; ++i)
        {
            MonoScriptCache* record = GetScriptCacheForClass(VO2ROD_CLASS(BehaviourTests_Derived), nullptr, 0);
            record->Release();
        }
    };
    std::thread other(churn);
    churn();
    // The count is only settled once the other thread has finished; a read before the join could
    // still include its reference.
    other.join();
    EXPECT_EQ(2, held->GetReferenceCount());
    EXPECT_EQ(held, GetMonoManager().FindScriptCache(held->GetKey()));
    held->Release();
}

// The method last passed to AcceptAndNote, kept so the test can compare it with what the slot
// holds.
ScriptingMethodPtr s_Checked = nullptr;
ScriptingMethodPtr AcceptAndNote(ScriptingMethodPtr method, ScriptingClassPtr, Object*)
{
    s_Checked = method;
    return method;
}
// A checker that returns null turns the method down, and the slot stays empty.
ScriptingMethodPtr Refuse(ScriptingMethodPtr, ScriptingClassPtr, Object*)
{
    return nullptr;
}

// Slots 21 to 27 stay empty until a module (the animation module) registers them with its checker.
TEST_F(MonoScriptCacheTest, AModuleSlotIsLookedUpOnlyOnceRegisteredAndThroughItsChecker)
{
    constexpr int32_t kSlot = 21;
    // The class is the same in each row, so a different outcome can only come from the
    // registration: no name, an accepting checker, a refusing one.
    const struct
    {
        ScriptMessageChecker checker;
        const char* name;
        bool stored;
    } cases[] = {{nullptr, nullptr, false}, {&AcceptAndNote, "OnStateEnter", true}, {&Refuse, "OnStateEnter", false}};
    for (const auto& c : cases)
    {
        RegisterScriptMessageSlot(kSlot, c.checker, c.name);
        // Cleared so that a method noted in an earlier row cannot satisfy the comparison below.
        s_Checked = nullptr;
        TestLogRecorder log;
        MonoScriptCache* record = CreateMonoScriptCache(VO2ROD_CLASS(BehaviourTests_Enemy), nullptr, 0);
        EXPECT_EQ(c.stored, record->GetMethod(kSlot) != nullptr) << (c.name != nullptr ? c.name : "none");
        if (c.stored)
        {
            EXPECT_EQ(s_Checked, record->GetMethod(kSlot));
        }
        // A checked method with a parameter is not refused for its parameter.
        for (const std::string& message : log.Messages())
            EXPECT_EQ(std::string::npos, message.find("OnStateEnter")) << message;
        record->Release();
    }
    // Puts the slot back to unregistered, as in the first row, so that Refuse does not stay
    // attached to it.
    RegisterScriptMessageSlot(kSlot, nullptr, nullptr);
}

// Returns the first registered message with this name, or null if there is none; the caller
// asserts on that before it uses the id.
const EngineMessage* MessageNamed(const char* name)
{
    for (const EngineMessage* message : GetEngineMessageRegistry())
        if (std::strcmp(message->GetName(), name) == 0)
            return message;
    return nullptr;
}

TEST_F(MonoScriptCacheTest, EngineMessageMethodsWithUnfitParametersAreRefusedWithTheirReason)
{
    // Keeps the engine's message declarations linked in.
    ASSERT_STREQ("OnApplicationQuit", EngineMessages::OnApplicationQuit.GetName());
    // Done before the record is built, because message ids are used as slot positions below.
    FinalizeEngineMessages();
    TestLogRecorder log;
    MonoScriptCache* record = CreateMonoScriptCache(VO2ROD_CLASS(BehaviourTests_Listener), nullptr, 0);
    const struct
    {
        const char* name;
        bool stored;
    } cases[] = {{"OnApplicationQuit", true},
                 {"OnTransformParentChanged", false},
                 {"OnApplicationPause", false},
                 {"OnApplicationFocus", false}};
    for (const auto& c : cases)
    {
        const EngineMessage* message = MessageNamed(c.name);
        ASSERT_NE(nullptr, message) << c.name;
        // Engine messages are placed after the standard slots by id: id 2 would be at
        // kStandardMessageSlotCount + 2.
        EXPECT_EQ(c.stored, record->GetMethod(kStandardMessageSlotCount + message->GetMessageID()) != nullptr) << c.name;
    }
    // The colon in the prefix selects the engine message refusals; errors of the standard slots
    // name the class in parentheses instead and are left out.
    std::vector<std::string> refusals;
    for (const std::string& message : log.Messages())
        if (message.rfind("Script error: ", 0) == 0)
            refusals.push_back(message);
    std::sort(refusals.begin(), refusals.end());
    // An exact list, so it also shows that the accepted OnApplicationQuit logs no refusal.
    EXPECT_EQ((std::vector<std::string>{
                  "Script error: OnApplicationFocus\nref keyword is not allowed in bool parameter.\nThe message will be "
                  "ignored.",
                  "Script error: OnApplicationPause\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
                  "Script error: OnTransformParentChanged\nThe message may not have any parameters.\nThe message will be "
                  "ignored.",
              }),
              refusals);
    record->Release();
}
} // namespace
