/*
 * Checks how handlers registered for a class spread to its subclasses, and how messages are then
 * delivered, asked about or refused. The handlers add a Call to a shared list, and the checker
 * counts its calls and gives the answer a test has set. Order matters: the classes are registered,
 * FinalizeEngineMessages numbers the messages, the root type is set, handlers are registered, and
 * Initialize builds the table that queries and delivery use. In the small test tree TestObjectB
 * derives from TestObjectA, while TestOther stands beside them under Object.
 */
#include "Runtime/BaseClasses/MessageHandler.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

namespace
{
// One delivered message. The field who tells which handler ran, as several may be registered for
// the same message.
struct Call
{
    std::string who;
    Vuruz::Component* receiver;
    int32_t messageID;
    uint64_t value;
};
std::vector<Call> s_Calls;
bool s_CheckerAnswer = false;
int s_CheckerCalls = 0;

void Record(const char* who, Vuruz::Component* receiver, int32_t messageID, const MessageData& data)
{
    // Of the message data only the value is kept, which is enough to see that the parameter came
    // through.
    s_Calls.push_back(Call{who, receiver, messageID, data.value});
}
void RootHandler(Vuruz::Component* r, int32_t id, const MessageData& d)
{
    Record("root", r, id, d);
}
void AHandler(Vuruz::Component* r, int32_t id, const MessageData& d)
{
    Record("A", r, id, d);
}
void BHandler(Vuruz::Component* r, int32_t id, const MessageData& d)
{
    Record("B", r, id, d);
}
void ScriptHandler(Vuruz::Component* r, int32_t id, const MessageData& d)
{
    Record("script", r, id, d);
}
// Stands for the script's own answer to whether it wants a message. The question comes without a
// parameter, so the data must be empty.
bool ScriptChecker(Vuruz::Component*, int32_t, const MessageData& d)
{
    ++s_CheckerCalls;
    EXPECT_EQ(nullptr, d.type);
    EXPECT_EQ(0u, d.value);
    EXPECT_EQ(0u, d.secondValue);
    return s_CheckerAnswer;
}

// Never dereferenced: handlers only record it.
Vuruz::Component* FakeReceiver()
{
    // Being static, the storage gives the same non-null address on each call, so receivers can be
    // compared.
    static int s_Storage;
    return reinterpret_cast<Vuruz::Component*>(&s_Storage);
}

// Indices depend on which classes are registered, so they are looked up after set-up and not kept
// as constants.
RuntimeTypeIndex IndexOf(const Vuruz::Type* type)
{
    return type->GetRuntimeTypeIndex();
}

class MessageHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        RestartObjectUnitWithTestClasses();
        // Must come before any registration, because a message without a number is refused.
        FinalizeEngineMessages();
        m_Handler.SetRootType(&TypeRecords::Object);
        // These are globals and outlive the fixture, so each test has to reset them.
        s_Calls.clear();
        s_CheckerCalls = 0;
        s_CheckerAnswer = false;
    }
    void TearDown() override
    {
        m_Handler.Cleanup();
        CleanupObjectUnit();
    }

    MessageHandler m_Handler;
};
} // namespace

TEST_F(MessageHandlerTest, ClassesInheritTheNearestBasesHandlers)
{
    // OnLayersChanged has a handler on both Object and TestObjectA, OnApplicationQuit on Object
    // alone. The two together show where the search up the bases stops.
    m_Handler.RegisterMessageCallback(&TypeRecords::Object, EngineMessages::OnLayersChanged, &RootHandler, nullptr);
    m_Handler.RegisterMessageCallback(&TypeRecords::Object, EngineMessages::OnApplicationQuit, &RootHandler, nullptr);
    m_Handler.RegisterMessageCallback(TestObjectA::GetStaticType(), EngineMessages::OnLayersChanged, &AHandler,
                                      nullptr);
    m_Handler.Initialize();

    struct Case
    {
        const Vuruz::Type* type;
        const EngineMessage* message;
        const char* expected; // null: not handled
    };
    // TestObjectB has no handlers of its own. For OnLayersChanged it gets A, which is nearer than
    // Object; for OnApplicationQuit the search goes on up to root. The last row has no handler
    // anywhere.
    const Case cases[] = {
        {&TypeRecords::Object, &EngineMessages::OnLayersChanged, "root"},
        {TestObjectA::GetStaticType(), &EngineMessages::OnLayersChanged, "A"},
        {TestObjectA::GetStaticType(), &EngineMessages::OnApplicationQuit, "root"},
        {TestObjectB::GetStaticType(), &EngineMessages::OnLayersChanged, "A"},
        {TestObjectB::GetStaticType(), &EngineMessages::OnApplicationQuit, "root"},
        {TestOther::GetStaticType(), &EngineMessages::OnLayersChanged, "root"},
        {TestObjectB::GetStaticType(), &EngineMessages::OnDidAddComponent, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type->GetName()) + " " + c.message->GetName());
        const int32_t id = c.message->GetMessageID();
        EXPECT_EQ(c.expected != nullptr, m_Handler.HasMessageCallback(IndexOf(c.type), id));
        // With no checker registered, this must agree with HasMessageCallback for every row.
        EXPECT_EQ(c.expected != nullptr, m_Handler.WillHandleMessage(IndexOf(c.type), FakeReceiver(), *c.message));
        s_Calls.clear();
        // Also called for the unhandled row, where it must do nothing.
        m_Handler.HandleMessage(IndexOf(c.type), FakeReceiver(), id, MessageData::FromInt(nullptr, 7));
        if (c.expected == nullptr)
        {
            EXPECT_TRUE(s_Calls.empty());
            continue;
        }
        // Exactly one call: a nearer handler replaces the base's, it does not run in addition to
        // it.
        ASSERT_EQ(1u, s_Calls.size());
        EXPECT_EQ(c.expected, s_Calls[0].who);
        EXPECT_EQ(FakeReceiver(), s_Calls[0].receiver);
        EXPECT_EQ(id, s_Calls[0].messageID);
        EXPECT_EQ(7u, s_Calls[0].value);
    }
}

TEST_F(MessageHandlerTest, GenericHandlerTakesOnlyMessagesDeliveredToScripts)
{
    // A generic handler is tied to no single message; it serves those that are marked for scripts.
    // The checker is asked whenever someone wants to know if such a message will be handled.
    m_Handler.RegisterGenericCallback(TestObjectA::GetStaticType(), &ScriptHandler, &ScriptChecker);
    m_Handler.RegisterMessageCallback(TestObjectB::GetStaticType(), EngineMessages::OnTransformParentChanged, &BHandler,
                                      nullptr);
    m_Handler.Initialize();

    const RuntimeTypeIndex a = IndexOf(TestObjectA::GetStaticType());
    const RuntimeTypeIndex b = IndexOf(TestObjectB::GetStaticType());
    const RuntimeTypeIndex other = IndexOf(TestOther::GetStaticType());
    const int32_t parentChanged = EngineMessages::OnTransformParentChanged.GetMessageID();
    const int32_t quit = EngineMessages::OnApplicationQuit.GetMessageID();

    EXPECT_TRUE(m_Handler.HasMessageCallback(a, parentChanged));
    EXPECT_TRUE(m_Handler.HasMessageCallback(b, quit)); // inherited generic handler
    // OnLayersChanged is not delivered to scripts either, so the generic handler does not cover
    // it.
    EXPECT_FALSE(m_Handler.HasMessageCallback(a, EngineMessages::OnLayersChanged.GetMessageID()));
    // Options 8 and 4 without 1: not for scripts.
    EXPECT_FALSE(m_Handler.HasMessageCallback(a, EngineMessages::OnDidVelocityChange.GetMessageID()));
    EXPECT_FALSE(m_Handler.HasMessageCallback(other, parentChanged));

    // For this message TestObjectB has its own handler and also inherits the generic one. Its own
    // must win, while TestObjectA falls back to the generic.
    m_Handler.HandleMessage(b, FakeReceiver(), parentChanged, MessageData());
    m_Handler.HandleMessage(a, FakeReceiver(), parentChanged, MessageData());
    ASSERT_EQ(2u, s_Calls.size());
    EXPECT_EQ("B", s_Calls[0].who);
    EXPECT_EQ("script", s_Calls[1].who);
    EXPECT_EQ(parentChanged, s_Calls[1].messageID);

    // A native handler answers without asking the script.
    EXPECT_TRUE(m_Handler.WillHandleMessage(b, FakeReceiver(), EngineMessages::OnTransformParentChanged));
    EXPECT_EQ(0, s_CheckerCalls);
    // TestObjectA has only the generic handler here, so the result is whatever the checker says,
    // at one call per question.
    for (bool answer : {false, true})
    {
        s_CheckerAnswer = answer;
        EXPECT_EQ(answer, m_Handler.WillHandleMessage(a, FakeReceiver(), EngineMessages::OnTransformParentChanged));
    }
    EXPECT_EQ(2, s_CheckerCalls);
    // The checker would still answer true at this point, so both refusals must come from the
    // table. The count staying at 2 confirms that it was not asked.
    EXPECT_FALSE(m_Handler.WillHandleMessage(a, FakeReceiver(), EngineMessages::OnLayersChanged));
    EXPECT_FALSE(m_Handler.WillHandleMessage(other, FakeReceiver(), EngineMessages::OnTransformParentChanged));
    EXPECT_EQ(2, s_CheckerCalls);
}

TEST_F(MessageHandlerTest, MismatchedParameterTypeIsReportedAndNotHandled)
{
    EngineMessage typed("OnTestTypedMessage", 0, TestOther::GetStaticType());
    // A message created during a test has no number yet; running the initializers and finalizing
    // again gives it one.
    RunStaticInitializers();
    FinalizeEngineMessages();

    struct Case
    {
        const EngineMessage* message;
        const Vuruz::Type* registered;
        const char* error; // null: accepted
    };
    // The error puts the registered type first and the message's own type second. In the last row
    // the handler names no type, which is accepted even though the message has one.
    const Case cases[] = {
        {&EngineMessages::OnLayersChanged, TestOther::GetStaticType(), "TestOther != null."},
        {&typed, TestObjectA::GetStaticType(), "TestObjectA != TestOther."},
        {&typed, TestOther::GetStaticType(), nullptr},
        {&typed, nullptr, nullptr},
    };
    const RuntimeTypeIndex b = IndexOf(TestObjectB::GetStaticType());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.message->GetName()) + (c.error != nullptr ? c.error : " accepted"));
        // Each case needs a fresh handler, since registrations made after Initialize have no
        // effect.
        MessageHandler handler;
        handler.SetRootType(&TypeRecords::Object);
        // TestObjectB has no subclasses, so a refused registration is reported just once.
        handler.RegisterMessageCallback(TestObjectB::GetStaticType(), *c.message, &BHandler, c.registered);
        // Recording starts after the registration and before Initialize, as it is Initialize that
        // compares the types and reports.
        LogRecorder log;
        handler.Initialize();
        // A refused registration leaves the class with no handler for the message, not with one
        // that would misread its data.
        EXPECT_EQ(c.error == nullptr, handler.HasMessageCallback(b, c.message->GetMessageID()));
        if (c.error == nullptr)
        {
            EXPECT_TRUE(log.entries.empty());
            continue;
        }
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(kLogModeError, log.entries[0].mode);
        EXPECT_EQ(std::string("The message: ") + c.message->GetName() +
                      " in the class with type index: " + std::to_string(b) +
                      " uses a parameter type that is different from the message's parameter " + "type: " + c.error,
                  log.entries[0].message);
    }
}

TEST_F(MessageHandlerTest, RegisteringAnUnnumberedMessageIsRefused)
{
    // FinalizeEngineMessages is not run again after this, so the message stays without a number.
    EngineMessage unnumbered("OnTestUnnumbered", 0, nullptr);
    LogRecorder log;
    m_Handler.RegisterMessageCallback(TestObjectA::GetStaticType(), unnumbered, &AHandler, nullptr);
    EXPECT_EQ(kLogModeAssert, log.ModeOf("Message callbacks can only be registered after"));
    // The class entry exists although the handler was dropped, so the refusal concerns the one
    // registration and not the class.
    const MessageHandler::ClassEntry* entry = m_Handler.GetClassEntry(IndexOf(TestObjectA::GetStaticType()));
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->handlers.empty());
}

TEST_F(MessageHandlerTest, TableCoversTheClassTreeAndIsFixedByInitialize)
{
    // The global handler is a single object: repeated calls return the same one.
    EXPECT_EQ(&GetMessageHandler(), &GetMessageHandler());

    m_Handler.RegisterMessageCallback(TestObjectA::GetStaticType(), EngineMessages::OnLayersChanged, &AHandler,
                                      nullptr);
    // The whole tree under the root at once: Object and the three test classes.
    EXPECT_EQ(static_cast<size_t>(TypeRecords::Object.GetDescendantCount()), m_Handler.GetClassEntryCount());
    EXPECT_EQ(4u, m_Handler.GetClassEntryCount());
    m_Handler.Initialize();
    // The class count belongs to the built table and is read after Initialize, whereas the entries
    // counted above exist from the first registration.
    EXPECT_EQ(4, m_Handler.GetClassCount());
    EXPECT_EQ(static_cast<int32_t>(GetEngineMessageRegistry().size()), m_Handler.GetMessageCount());

    const RuntimeTypeIndex other = IndexOf(TestOther::GetStaticType());
    const int32_t quit = EngineMessages::OnApplicationQuit.GetMessageID();
    // Comes after Initialize, so the table no longer takes it in and the check below still finds
    // no handler.
    m_Handler.RegisterMessageCallback(TestOther::GetStaticType(), EngineMessages::OnApplicationQuit, &BHandler,
                                      nullptr);
    EXPECT_FALSE(m_Handler.HasMessageCallback(other, quit));
    // Numbers outside the table answer false: a class index far beyond the four classes, a
    // negative message, and the message count itself, which is one past the last message.
    EXPECT_FALSE(m_Handler.HasMessageCallback(500, quit));
    EXPECT_FALSE(m_Handler.HasMessageCallback(other, -1));
    EXPECT_FALSE(m_Handler.HasMessageCallback(other, m_Handler.GetMessageCount()));

    // Cleanup drops the root type along with the tables, so SetRootType is needed again before the
    // handler can be reused.
    m_Handler.Cleanup();
    EXPECT_EQ(nullptr, m_Handler.GetRootType());
    EXPECT_EQ(0, m_Handler.GetClassCount());
    EXPECT_EQ(0u, m_Handler.GetClassEntryCount());
    // The class still has its index, but the table is empty, so the lookup must fail and not read
    // old data.
    EXPECT_FALSE(m_Handler.HasMessageCallback(IndexOf(TestObjectA::GetStaticType()),
                                              EngineMessages::OnLayersChanged.GetMessageID()));
}

// Runs without the fixture, as that one registers only the small test classes. Here the full class
// list is needed, so set-up and clean-up are done by hand.
TEST(MessageHandlerClassList, HandlersSpreadOverTheBuildsClassTree)
{
    RunStaticInitializers();
    RestartObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();

    MessageHandler handler;
    handler.SetRootType(&TypeRecords::Object);
    handler.RegisterMessageCallback(&TypeRecords::Component, EngineMessages::OnDidAddComponent, &RootHandler,
                                    &TypeRecords::Component);
    // Registered with float while the message carries an int, to provoke the refusal checked at
    // the end.
    handler.RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnLevelWasLoaded, &AHandler,
                                    &TypeRecords::PseudoType_float);
    LogRecorder log;
    handler.Initialize();

    // The classes under Object; the message pseudo-types after them are never components.
    EXPECT_EQ(93, handler.GetClassCount());
    const int32_t added = EngineMessages::OnDidAddComponent.GetMessageID();
    // A handler on Component reaches classes at any depth: RectTransform gets it by way of
    // Transform.
    for (const Vuruz::Type* type : {&TypeRecords::Component, &TypeRecords::Transform, &TypeRecords::RectTransform,
                                    &TypeRecords::MonoBehaviour, &TypeRecords::Camera})
        EXPECT_TRUE(handler.HasMessageCallback(IndexOf(type), added)) << type->GetName();
    // Handlers spread only downwards. Object is above Component, and the other two are not derived
    // from it.
    for (const Vuruz::Type* type : {&TypeRecords::Object, &TypeRecords::GameObject, &TypeRecords::NamedObject})
        EXPECT_FALSE(handler.HasMessageCallback(IndexOf(type), added)) << type->GetName();

    // The mistyped registration is refused for Transform and for RectTransform, which inherits it.
    EXPECT_FALSE(
        handler.HasMessageCallback(IndexOf(&TypeRecords::Transform), EngineMessages::OnLevelWasLoaded.GetMessageID()));
    // One entry for each class that would have had the handler. That RectTransform only inherits
    // it does not suppress the second report.
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("The message: OnLevelWasLoaded in the class with type index: 37 uses a parameter type that is different "
              "from the message's parameter type: float != int.",
              log.entries[0].message);
    handler.Cleanup();
    CleanupObjectUnit();
}
