/*
 * Queues messages by object and method name, delivers them with ProcessQueuedSendMessages, and
 * checks what the behaviour on "Player" recorded or what was printed. TakeCalls hands over the
 * recorded calls and empties the record, so each test calls it once after loading the behaviour to
 * start from nothing. The queue is global and outlives a test, which is why the fixture drains it
 * first. The conversion tests skip the queue and turn SendMessageValue objects directly into
 * scripting objects.
 */
#include <string>
#include <thread>
#include <gtest/gtest.h>
#include "PlatformDependent/iPhonePlayer/SendMessageQueue.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"

namespace
{
class SendMessageQueueTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Drain before TakeCalls: delivering a leftover message can itself record a call, which
        // would otherwise show up in the next test.
        ProcessQueuedSendMessages();
        TakeCalls();
    }
};

void QueueFollowUpOnFirst(const char* message, ScriptingObject*)
{
    // Reacts to the first message alone. Answering its own follow-up as well would queue another
    // one on every delivery, and the pass would not end.
    if (std::string(message) == "TakeString first")
        QueueSendMessage("Player", "TakeString", "queued meanwhile");
}

TEST_F(SendMessageQueueTest, MessagesArriveInQueueOrderAndOnesQueuedByAReceiverInTheSamePass)
{
    GameObject& gameObject = NewGameObject("Player");
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    QueueSendMessage("Player", "TakeString", "first");
    QueueSendMessage("Player", "TakeString", "second");
    SetBehaviourCallHook(&QueueFollowUpOnFirst);
    ProcessQueuedSendMessages();
    SetBehaviourCallHook(nullptr);
    // The follow-up is queued while "first" is being delivered, yet it comes after "second"
    // because it joins at the tail. The zero count shows that the same pass took it.
    EXPECT_EQ((Calls{"TakeString first", "TakeString second", "TakeString queued meanwhile"}), TakeCalls());
    EXPECT_EQ(0u, GetSendMessageQueue().GetCount());
    ProcessQueuedSendMessages();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(SendMessageQueueTest, AMissingObjectOrReceiverIsPrintedAndTheMessageDropped)
{
    GameObject& gameObject = NewGameObject("Player");
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    // One case for each outcome: no such object, an object without the method, and a delivery that
    // prints nothing.
    const struct
    {
        const char* object;
        const char* method;
        std::string printed;
    } cases[] = {
        {"X", "Ping", "SendMessage: object X not found!\n"},
        {"Player", "NoSuchMethod", "SendMessage: object Player does not have receiver for function NoSuchMethod!\n"},
        {"Player", "Ping", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.printed);
        QueueSendMessage(c.object, c.method, "x");
        testing::internal::CaptureStdout();
        ProcessQueuedSendMessages();
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
    }
    // Of the three messages only the last reached a receiver. The empty pass below shows that the
    // two failed ones were not kept for another try.
    EXPECT_EQ(Calls{"Ping"}, TakeCalls());
    testing::internal::CaptureStdout();
    ProcessQueuedSendMessages();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST_F(SendMessageQueueTest, ValuesConvertToBoxedNumbersStringsAndObjectArrays)
{
    const ScriptingObjectPtr integer = ConvertSendMessageValue(SendMessageValue::Integer(-7));
    ASSERT_NE(nullptr, integer);
    EXPECT_STREQ("Int32", scripting_class_get_name(scripting_object_get_class(integer)));
    EXPECT_EQ(-7, *static_cast<int32_t*>(scripting_object_unbox(integer)));
    const ScriptingObjectPtr single = ConvertSendMessageValue(SendMessageValue::Float(2.5f));
    ASSERT_NE(nullptr, single);
    EXPECT_STREQ("Single", scripting_class_get_name(scripting_object_get_class(single)));
    EXPECT_EQ(2.5f, *static_cast<float*>(scripting_object_unbox(single)));
    SendMessageValue none;
    // 9 matches no known value type, and the conversion answers null for it.
    none.type = 9;
    EXPECT_EQ(nullptr, ConvertSendMessageValue(none));
    const SendMessageValue text = SendMessageValue::String("h\xc3\xa9");
    // A string value carries -1 in both number fields, not zero.
    EXPECT_EQ(-1, text.integerValue);
    EXPECT_EQ(-1.0f, text.floatValue);
    ScriptingObjectPtr converted = ConvertSendMessageValue(text);
    EXPECT_STREQ("String", scripting_class_get_name(scripting_object_get_class(converted)));
}

ScriptingObjectPtr ElementAt(ScriptingObjectPtr array, uintptr_t index)
{
    ScriptingArrayPtr a = reinterpret_cast<ScriptingArrayPtr>(array);
    // The elements are object references, so the element size is that of a pointer. The array must
    // really hold objects for this cast to be valid.
    return *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(a, sizeof(ScriptingObjectPtr), index));
}

TEST_F(SendMessageQueueTest, ArraysNestedElevenDeepHaveNullElementsBelowTheTenthLevel)
{
    SendMessageValue value = SendMessageValue::Integer(1);
    // Wraps from the inside out, so the outermost array carries 10 and the number falls by one per
    // level: depth 1 reads 11 - 1 = 10, depth 9 reads 2.
    for (int level = 0; level < 11; ++level)
        value = SendMessageValue::Array({SendMessageValue::Integer(level), value});
    ScriptingObjectPtr current = ConvertSendMessageValue(value);
    for (int depth = 1; depth <= 10; ++depth)
    {
        SCOPED_TRACE(depth);
        ASSERT_NE(nullptr, current);
        ASSERT_EQ(2, scripting_array_length32(reinterpret_cast<ScriptingArrayPtr>(current)));
        // The tenth array still exists with its length of 2, but both its elements are null, even
        // the plain integer 1 that was put there.
        if (depth == 10)
        {
            EXPECT_EQ(nullptr, ElementAt(current, 0));
            EXPECT_EQ(nullptr, ElementAt(current, 1));
        }
        else
            EXPECT_EQ(11 - depth, *static_cast<int32_t*>(scripting_object_unbox(ElementAt(current, 0))));
        current = ElementAt(current, 1);
    }
    // The depth is counted per conversion: the next one starts at the top again.
    EXPECT_NE(nullptr, ConvertSendMessageValue(SendMessageValue::Integer(3)));
}

// Plug-in threads queue while the main thread delivers; each message arrives exactly once.
TEST_F(SendMessageQueueTest, TwoThreadsQueueWhileTheMainThreadDelivers)
{
    GameObject& gameObject = NewGameObject("Player");
    Load(gameObject, VO2ROD_CLASS(BehaviourTests_Runner));
    TakeCalls();
    constexpr int kPerThread = 200;
    auto producer = []
    {
        for (int i = 0; i < kPerThread; ++i)
            QueueSendMessage("Player", "Ping", nullptr);
    };
    std::thread a(producer);
    std::thread b(producer);
    size_t delivered = 0;
    // Counts recorded calls, not passes, since one pass may deliver none or many of the 2 * 200 =
    // 400 messages.
    while (delivered < 2 * kPerThread)
    {
        ProcessQueuedSendMessages();
        delivered += TakeCalls().size();
        if (delivered < 2 * kPerThread)
            std::this_thread::yield();
    }
    a.join();
    b.join();
    // With both producers joined nothing more can be queued, so a message delivered twice would
    // turn up in this last pass and push the total over 400.
    ProcessQueuedSendMessages();
    EXPECT_EQ(2u * kPerThread, delivered + TakeCalls().size());
}
} // namespace
