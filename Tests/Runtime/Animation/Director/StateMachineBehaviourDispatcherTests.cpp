/*
 * Tests how state machine messages reach the behaviours attached to a state and layer. A fake
 * sender supplies the ranges and the behaviour instances, and the dispatcher looks up the range,
 * walks its indices and invokes the matching method on each usable behaviour. The fakes write down
 * every call as text, so a test attaches behaviours, sends a message and reads what arrived. Other
 * cases switch off a behaviour, invalidate the sender during a call or let a call fail, and check
 * both the calls made and the returned result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Behaviours as plain records: the dispatcher sees only the instance interface.
struct FakeBehaviour
{
    bool callable = true;
    bool hasMethods = true;
    std::vector<std::string> received;
    // Grows in step with received: entry n tells whether call n was handed a playable.
    std::vector<bool> withPlayable;
    // Makes Invoke report failure. The call is still recorded, so a test can tell a failed call
    // from one that was never made.
    bool throws = false;
};

int s_MethodTag[64];

class FakeInstances : public IStateMachineBehaviourInstances
{
public:
    std::vector<FakeBehaviour> behaviours;
    size_t GetCount() const override { return behaviours.size(); }
    bool IsCallable(size_t i) const override { return behaviours[i].callable; }
    ScriptingMethodPtr GetMethod(size_t i, int32_t slot) const override
    {
        return behaviours[i].hasMethods ? reinterpret_cast<ScriptingMethodPtr>(&s_MethodTag[slot]) : nullptr;
    }
    // One count for all methods, changed by a test between sends to imitate the shorter and longer
    // signatures.
    uint32_t GetParameterCount(ScriptingMethodPtr) const override { return m_Parameters; }
    // Turns the method pointer back into its slot by subtracting the array start, then into a
    // message id and a name. Slot 22, for example, is one past the first, so the id is 1 << 1 = 2
    // and the name OnStateExit.
    bool Invoke(size_t i, ScriptingMethodPtr method, const StateMachineBehaviourArguments& arguments,
                const HPlayable* playable) override
    {
        const int32_t slot = static_cast<int32_t>(reinterpret_cast<const int*>(method) - s_MethodTag);
        const char* name = StateMachineBehaviourMessageName(1 << (slot - kFirstStateMachineBehaviourSlot));
        std::string record = name;
        // State messages carry state info and are recorded with their layer. State machine
        // messages have none and are recorded with the path hash instead.
        record += arguments.stateInfo != nullptr ? " layer " + std::to_string(arguments.layer)
                                                 : " hash " + std::to_string(arguments.pathHash);
        behaviours[i].received.push_back(record);
        behaviours[i].withPlayable.push_back(playable != nullptr);
        // Runs after the call is recorded, so a hook that invalidates the sender does not hide the
        // call that triggered it.
        if (onInvoke)
            onInvoke(i);
        return !behaviours[i].throws;
    }
    uint32_t m_Parameters = 3;
    void (*onInvoke)(size_t) = nullptr;
};

// Hands out the same instances for every key and keeps its own validity flag, which stands for a
// controller that may be replaced during a dispatch.
class FakeSender : public IStateMachineBehaviourSender
{
public:
    bool valid = true;
    FakeInstances instances;
    StateMachineBehaviourVectorDescription ranges;
    bool IsStillValid() const override { return valid; }
    IStateMachineBehaviourInstances* GetBehaviourInstances(const StateKey&, const StateMachineBehaviourArguments&,
                                                           int32_t, bool) override
    {
        return &instances;
    }
    const StateMachineBehaviourVectorDescription* GetBehaviourRanges() const override { return &ranges; }

    // Ranges must be added in key order.
    void Attach(uint32_t id, int32_t layer, std::vector<uint32_t> behaviours)
    {
        StateMachineBehaviourVectorDescription::Range range;
        range.first.m_StateID = id;
        range.first.m_LayerIndex = layer;
        // Taken before the indices are appended, so the range begins at the first of them.
        // Attaching {0} and then {1} gives start 0 and start 1, each with count 1.
        range.second.m_StartIndex = static_cast<uint32_t>(ranges.m_StateMachineBehaviourIndices.size());
        range.second.m_Count = static_cast<uint32_t>(behaviours.size());
        ranges.m_StateMachineBehaviourRanges.push_back(range);
        for (uint32_t index : behaviours)
            ranges.m_StateMachineBehaviourIndices.push_back(index);
    }
};

AnimatorStateInfo State(int32_t fullPathHash)
{
    AnimatorStateInfo info;
    info.fullPathHash = fullPathHash;
    return info;
}

// The hook is a plain function pointer, so its lambda cannot capture anything and reaches the
// sender through this variable.
FakeSender* s_Sender = nullptr;
} // namespace

TEST(StateMachineBehaviourDispatcherTest, MessageIdsMapToTheirScriptMethods)
{
    EXPECT_STREQ(StateMachineBehaviourMessageName(1), "OnStateEnter");
    EXPECT_STREQ(StateMachineBehaviourMessageName(2), "OnStateExit");
    EXPECT_STREQ(StateMachineBehaviourMessageName(4), "OnStateUpdate");
    EXPECT_STREQ(StateMachineBehaviourMessageName(8), "OnStateMove");
    EXPECT_STREQ(StateMachineBehaviourMessageName(16), "OnStateIK");
    EXPECT_STREQ(StateMachineBehaviourMessageName(32), "OnStateMachineEnter");
    EXPECT_STREQ(StateMachineBehaviourMessageName(64), "OnStateMachineExit");
    // Ids are single bits, so a combination such as 3 has neither a name nor a slot. 128 is a
    // single bit but lies beyond the last message.
    EXPECT_EQ(StateMachineBehaviourMessageName(3), nullptr);
    EXPECT_EQ(StateMachineBehaviourMessageSlot(3), -1);
    EXPECT_EQ(StateMachineBehaviourMessageSlot(128), -1);
}

// The range key is state id and layer together, so the same id in two layers gives two separate
// ranges.
TEST(StateMachineBehaviourDispatcherTest, ABehaviourOfLayerOneHearsNothingOfTheSameStateInLayerZero)
{
    FakeSender sender;
    sender.instances.behaviours.resize(2);
    sender.Attach(700, 0, {0});
    sender.Attach(700, 1, {1});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);

    EXPECT_TRUE(dispatcher.SendStateMessage(State(700), 0, kStateMachineMessageStateEnter));
    ASSERT_EQ(sender.instances.behaviours[0].received.size(), 1u);
    EXPECT_EQ(sender.instances.behaviours[0].received[0], "OnStateEnter layer 0");
    EXPECT_TRUE(sender.instances.behaviours[1].received.empty());

    EXPECT_TRUE(dispatcher.SendStateMessage(State(700), 1, kStateMachineMessageStateExit));
    ASSERT_EQ(sender.instances.behaviours[1].received.size(), 1u);
    EXPECT_EQ(sender.instances.behaviours[1].received[0], "OnStateExit layer 1");
    EXPECT_EQ(sender.instances.behaviours[0].received.size(), 1u);

    // A state with nothing attached sends nothing.
    EXPECT_FALSE(dispatcher.SendStateMessage(State(701), 0, kStateMachineMessageStateEnter));
}

// The three keys are added in ascending order with ids unsigned and layers signed. Reading the
// layer as unsigned would put -1 after 2, and reading the id as signed would put 0x80000000 before
// 5. Either would disagree with the order in which the ranges are stored.
TEST(StateMachineBehaviourDispatcherTest, KeysWithNegativeLayersAreFoundInTheSignedOrder)
{
    FakeSender sender;
    sender.instances.behaviours.resize(3);
    sender.Attach(5, -1, {0});
    sender.Attach(5, 2, {1});
    sender.Attach(0x80000000u, 0, {2});
    StateKey key;
    key.m_StateID = 5;
    key.m_LayerIndex = -1;
    ASSERT_NE(FindStateMachineBehaviourRange(sender.ranges, key), nullptr);
    key.m_StateID = 0x80000000u;
    key.m_LayerIndex = 0;
    const auto* range = FindStateMachineBehaviourRange(sender.ranges, key);
    ASSERT_NE(range, nullptr);
    // Two indices were attached before this range, so it starts at 2.
    EXPECT_EQ(range->second.m_StartIndex, 2u);
    // The id exists but not with layer 1, so a match on the id alone must not count.
    key.m_LayerIndex = 1;
    EXPECT_EQ(FindStateMachineBehaviourRange(sender.ranges, key), nullptr);
}

TEST(StateMachineBehaviourDispatcherTest, ADisabledBehaviourIsSkippedUntilEnabledAgain)
{
    FakeSender sender;
    sender.instances.behaviours.resize(1);
    sender.Attach(9, 0, {0});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    // Whether a behaviour can be called is asked at each send, so the change takes effect without
    // a new dispatcher.
    sender.instances.behaviours[0].callable = false;
    // The range is found, but no call is made, and that too gives false.
    EXPECT_FALSE(dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateUpdate));
    EXPECT_TRUE(sender.instances.behaviours[0].received.empty());
    sender.instances.behaviours[0].callable = true;
    EXPECT_TRUE(dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateUpdate));
    ASSERT_EQ(sender.instances.behaviours[0].received.size(), 1u);
    EXPECT_EQ(sender.instances.behaviours[0].received[0], "OnStateUpdate layer 0");
}

TEST(StateMachineBehaviourDispatcherTest, AnUnknownMessageIdWarnsOncePerBehaviourAndCallsNothing)
{
    FakeSender sender;
    sender.instances.behaviours.resize(2);
    sender.Attach(9, 0, {0, 1});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    TestLogRecorder log;
    // The range is found first and the bad id is noticed for each behaviour in it, hence two
    // warnings for two behaviours.
    EXPECT_FALSE(dispatcher.SendStateMessage(State(9), 0, 3));
    int warnings = 0;
    for (const auto& entry : log.Entries())
        if (entry.message == "Unknow Message ID: 3")
            ++warnings;
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(sender.instances.behaviours[0].received.empty());
    EXPECT_TRUE(sender.instances.behaviours[1].received.empty());
}

TEST(StateMachineBehaviourDispatcherTest, AnInvalidSenderPartWayStopsTheRemainingBehaviours)
{
    FakeSender sender;
    sender.instances.behaviours.resize(3);
    sender.Attach(9, 0, {0, 1, 2});
    s_Sender = &sender;
    // The first callee replaces the controller.
    sender.instances.onInvoke = [](size_t) { s_Sender->valid = false; };
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    // The result is true because the first call succeeded, even though the sender became invalid
    // and the other two were left out.
    EXPECT_TRUE(dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateEnter));
    EXPECT_EQ(sender.instances.behaviours[0].received.size(), 1u);
    EXPECT_TRUE(sender.instances.behaviours[1].received.empty());
    EXPECT_TRUE(sender.instances.behaviours[2].received.empty());
    // The sender is a local variable, so the pointer must not outlive the test.
    s_Sender = nullptr;
}

TEST(StateMachineBehaviourDispatcherTest, BehavioursWithoutTheMethodOrOutOfRangeAreSkipped)
{
    FakeSender sender;
    sender.instances.behaviours.resize(2);
    sender.instances.behaviours[0].hasMethods = false;
    // Index 7 lies past the two instances, and behaviour 0 has no method. Both come before
    // behaviour 1, which shows that a skipped entry does not end the walk.
    sender.Attach(9, 0, {0, 7, 1});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    EXPECT_TRUE(dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateEnter));
    EXPECT_TRUE(sender.instances.behaviours[0].received.empty());
    EXPECT_EQ(sender.instances.behaviours[1].received.size(), 1u);
}

TEST(StateMachineBehaviourDispatcherTest, TheResultIsFalseWhenEveryCallRaised)
{
    FakeSender sender;
    sender.instances.behaviours.resize(1);
    sender.instances.behaviours[0].throws = true;
    sender.Attach(9, 0, {0});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    // A range was found and a call was made, but the result counts only calls that returned
    // without raising.
    EXPECT_FALSE(dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateEnter));
    EXPECT_EQ(sender.instances.behaviours[0].received.size(), 1u);
}

// The parameter count decides whether the playable is passed, and the threshold depends on the
// message: a count of 3 means no playable for a state method but one for a state machine method.
TEST(StateMachineBehaviourDispatcherTest, ThePlayableIsAppendedOnlyForTheLongerSignatures)
{
    FakeSender sender;
    sender.instances.behaviours.resize(1);
    sender.Attach(9, 0, {0});
    sender.Attach(40, 0, {0});
    StateMachineBehaviourDispatcher dispatcher(&sender, HPlayable(), nullptr, nullptr);
    // State methods: 3 parameters plain, 4 with the playable.
    sender.instances.m_Parameters = 3;
    dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateEnter);
    sender.instances.m_Parameters = 4;
    dispatcher.SendStateMessage(State(9), 0, kStateMachineMessageStateEnter);
    // State-machine methods: 2 plain, 3 with the playable.
    sender.instances.m_Parameters = 2;
    dispatcher.SendStateMachineMessage(40, 0, kStateMachineMessageMachineEnter);
    sender.instances.m_Parameters = 3;
    dispatcher.SendStateMachineMessage(40, 0, kStateMachineMessageMachineExit);
    const FakeBehaviour& behaviour = sender.instances.behaviours[0];
    ASSERT_EQ(behaviour.withPlayable.size(), 4u);
    EXPECT_FALSE(behaviour.withPlayable[0]);
    // The dispatcher was given a default handle, and a pointer to it is still passed, so the
    // signature alone decides and not the handle's content.
    EXPECT_TRUE(behaviour.withPlayable[1]);
    EXPECT_FALSE(behaviour.withPlayable[2]);
    EXPECT_TRUE(behaviour.withPlayable[3]);
    EXPECT_EQ(behaviour.received[2], "OnStateMachineEnter hash 40");
    EXPECT_EQ(behaviour.received[3], "OnStateMachineExit hash 40");
}

TEST(StateMachineBehaviourDispatcherTest, TheSevenMessagesFillScriptSlots21To27)
{
    RegisterStateMachineBehaviourMessageSlots();
    const char* expected[] = {"OnStateEnter",  "OnStateExit",         "OnStateUpdate",      "OnStateMove",
                              "OnStateIK",     "OnStateMachineEnter", "OnStateMachineExit"};
    // Bit i must land in slot 21 + i, so the order of the names has to follow the order of the
    // message ids.
    for (int32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(StateMachineBehaviourMessageSlot(1 << i), 21 + i);
        EXPECT_STREQ(GetScriptMessageSlotName(21 + i), expected[i]);
    }
    // The slot just below belongs to another message and must keep its name after the
    // registration.
    EXPECT_STREQ(GetScriptMessageSlotName(20), "OnDidApplyAnimationProperties");
}
