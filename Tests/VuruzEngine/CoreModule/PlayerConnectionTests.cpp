/*
 * Tests the shared player connection between a recording transport below it and recording
 * subscribers above it, both registered as managed classes backed by plain functions. Outgoing
 * calls such as register, send and poll end up in s_Transport. Incoming traffic enters through the
 * callback methods that the core scripting classes hold, and what the subscribers hear ends up in
 * s_Heard and s_Data. The fixture must put the transport in place before it first asks for the
 * instance, because creating the instance already initialises the transport.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PlayerConnection.h"

// A transport that records what the player connection asks of it; a poll runs the test's delivery.
struct PlayerConnectionTests_Transport
{
    // The header is the whole object: the transport keeps its records in the file's own lists, and
    // a pointer to it can serve as a plain object pointer.
    ScriptingObject header;
};
// The subscribers: each records what reached it.
struct PlayerConnectionTests_Subscribers
{
    // Never instantiated here; the callbacks are static and take no object.
    ScriptingObject header;
};

namespace
{
// One line of text for each recorded call, in call order and with its arguments, so that a test
// can compare a whole sequence at once.
std::vector<std::string> s_Transport;
// Runs inside a poll, which lets a message arrive while WaitForMessage is still waiting. When it
// is empty, a poll is only recorded.
std::function<void()> s_OnPoll;
std::vector<std::string> s_Heard;
// Grows along with s_Heard for messages, while player callbacks add nothing here. The pointers are
// kept as they come, so tests can check that subscribers share one array.
std::vector<ScriptingArray*> s_Data;

std::string Text(System_Guid id)
{
    return scripting_string_to_utf8(Guid_ToString(&id));
}

void Transport_Initialize(PlayerConnectionTests_Transport*)
{
    s_Transport.push_back("initialize");
}
void Transport_DisconnectAll(PlayerConnectionTests_Transport*)
{
    s_Transport.push_back("disconnect all");
}
// The data is left out of the record; only the id and the player are kept.
void Transport_SendMessage(PlayerConnectionTests_Transport*, System_Guid id, ScriptingArray*, int32_t playerId)
{
    s_Transport.push_back("send " + Text(id) + " to " + std::to_string(playerId));
}
void Transport_Poll(PlayerConnectionTests_Transport*)
{
    s_Transport.push_back("poll");
    // Calling an empty std::function would throw, and most tests set no delivery.
    if (s_OnPoll)
        s_OnPoll();
}
void Transport_RegisterInternal(PlayerConnectionTests_Transport*, System_Guid id)
{
    s_Transport.push_back("register " + Text(id));
}
void Transport_UnregisterInternal(PlayerConnectionTests_Transport*, System_Guid id)
{
    s_Transport.push_back("unregister " + Text(id));
}
// Answers true without condition, so a false from the connection can only come from another
// transport.
bool Transport_IsConnected(PlayerConnectionTests_Transport*)
{
    return true;
}

void Heard(const char* who, VuruzEngine_Networking_PlayerConnection_MessageArgs* args)
{
    s_Heard.push_back(std::string(who) + " " + std::to_string(args->playerId));
    s_Data.push_back(args->data);
}
void Subscribers_First(VuruzEngine_Networking_PlayerConnection_MessageArgs* args)
{
    Heard("first", args);
}
void Subscribers_Second(VuruzEngine_Networking_PlayerConnection_MessageArgs* args)
{
    Heard("second", args);
}
void Subscribers_Player(int32_t playerId)
{
    s_Heard.push_back("player " + std::to_string(playerId));
}
} // namespace

#define TEST_IMAGE "PlayerConnectionTests.dll"
#define MESSAGE_ARGS "System.Object" // the shape of the message event's callbacks

VO2ROD_CLASS_BEGIN(PlayerConnectionTests_Transport, TEST_IMAGE, "PlayerConnectionTests", "Transport",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi");
    // The methods stand in for those of the interface named above, so they have to be virtual and
    // carry its names and signatures.
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("Initialize", Transport_Initialize, "System.Void", "", member);
    VO2ROD_METHOD("DisconnectAll", Transport_DisconnectAll, "System.Void", "", member);
    VO2ROD_METHOD("SendMessage", Transport_SendMessage, "System.Void", "System.Guid,System.Byte[],System.Int32", member);
    VO2ROD_METHOD("Poll", Transport_Poll, "System.Void", "", member);
    VO2ROD_METHOD("RegisterInternal", Transport_RegisterInternal, "System.Void", "System.Guid", member);
    VO2ROD_METHOD("UnregisterInternal", Transport_UnregisterInternal, "System.Void", "System.Guid", member);
    VO2ROD_METHOD("IsConnected", Transport_IsConnected, "System.Boolean", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(PlayerConnectionTests_Subscribers, TEST_IMAGE, "PlayerConnectionTests", "Subscribers",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t member = kMethodAttrPublic | kMethodAttrStatic;
    // Declared with System.Object although the function takes the message arguments, because the
    // delegate class used in OnMessage is the one for plain object references.
    VO2ROD_METHOD("First", Subscribers_First, "System.Void", MESSAGE_ARGS, member);
    VO2ROD_METHOD("Second", Subscribers_Second, "System.Void", MESSAGE_ARGS, member);
    VO2ROD_METHOD("Player", Subscribers_Player, "System.Void", "System.Int32", member);
VO2ROD_CLASS_END()

namespace
{
// The dashed lower-case form, the same one Text produces, so expected transport lines can be put
// together from it.
const char kId[] = "00112233-4455-6677-8899-aabbccddeeff";

class PlayerConnectionTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        ASSERT_NE(nullptr, GetCoreScriptingClasses().playerConnection_MessageCallbackInternal);
        // The lists are emptied before the instance is created further down, so the "initialize"
        // that its creation records is still there when a test starts.
        s_Transport.clear();
        s_Heard.clear();
        s_Data.clear();
        s_OnPoll = nullptr;
        m_Id = Guid_Parse(scripting_string_new(kId));
        // The class has to be initialised before its static field is written; if initialisation
        // ran later, at first use, it could overwrite the transport set next.
        scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_PlayerConnection));
        Statics()->connectionNative =
            vo2rod_collections::NewObject<ScriptingObject>(VO2ROD_CLASS(PlayerConnectionTests_Transport));
        // TearDown leaves no shared instance behind, so this creates a new one, which initialises
        // the transport just installed.
        m_Connection = PlayerConnection_get_instance();
        ASSERT_NE(nullptr, m_Connection);
    }
    void TearDown() override
    {
        // The delivery may hold references to locals of the finished test, so it must not survive
        // it.
        s_OnPoll = nullptr;
        // The native half is destroyed only if there is one; the cached pointer can be null.
        if (Object* native = reinterpret_cast<Object*>(m_Connection->base.base.m_CachedPtr))
            DestroyObjectChecked(native, false);
        // With the shared instance forgotten, the next SetUp gets a fresh one without the
        // subscribers and players of this test.
        Statics()->s_Instance = nullptr;
        Statics()->connectionNative = nullptr;
        BehaviourFixture::TearDown();
    }

    static VuruzEngine_Networking_PlayerConnection_PlayerConnection_StaticFields* Statics()
    {
        return VO2ROD_STATICS(VuruzEngine_Networking_PlayerConnection_PlayerConnection);
    }
    // Makes a new delegate for one of the subscriber methods. The target is null because the
    // methods are static, and the 1 is the parameter count used to look the method up.
    template <typename Callback> static Callback* Subscriber(ScriptingClass* callbackClass, const char* name)
    {
        return reinterpret_cast<Callback*>(ManagedDelegate::Create(
            callbackClass, nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(PlayerConnectionTests_Subscribers), name, 1)));
    }
    static MessageCallback* OnMessage(const char* name)
    {
        return Subscriber<MessageCallback>(
            EventCallbackRecords<ScriptingObject*>::Class(), name);
    }
    static PlayerIdCallback* OnPlayer() { return Subscriber<PlayerIdCallback>(EventCallbackRecords<int32_t>::Class(), "Player"); }

    // The engine's delivery, through the entry it looks up.
    static void Deliver(const void* data, uint64_t size, uint64_t player, const char* id)
    {
        // The arguments go in the order the entry expects them: data pointer, size in bytes,
        // player and id as text.
        ScriptingInvocation invocation(GetCoreScriptingClasses().playerConnection_MessageCallbackInternal);
        invocation.AddIntPtr(const_cast<void*>(data));
        invocation.AddUInt64(size);
        invocation.AddUInt64(player);
        invocation.AddString(id);
        ScriptingExceptionPtr exception = nullptr;
        // Caught here so that an exception leaving the delivery fails the test at this point.
        invocation.Invoke(&exception);
        EXPECT_EQ(nullptr, exception);
    }
    // Serves both the connected and the disconnected entry, as each takes only the player id.
    static void Connected(ScriptingMethodPtr entry, int32_t player)
    {
        ScriptingInvocation invocation(entry);
        invocation.AddInt(player);
        invocation.Invoke();
    }

    System_Guid m_Id{};
    ManagedPlayerConnection* m_Connection = nullptr;
};

TEST_F(PlayerConnectionTest, TheSharedInstanceIsHiddenAndInitialisesItsTransportOnce)
{
    EXPECT_EQ(std::vector<std::string>{"initialize"}, s_Transport);
    Object* native = reinterpret_cast<Object*>(m_Connection->base.base.m_CachedPtr);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(61, native->GetHideFlags());
    EXPECT_EQ(m_Connection, PlayerConnection_get_instance());
    // Still a single entry: the second request found the existing instance and did not initialise
    // the transport again.
    EXPECT_EQ(std::vector<std::string>{"initialize"}, s_Transport);
}

TEST_F(PlayerConnectionTest, AnIdIsRegisteredWithTheTransportWhileItHasSubscribers)
{
    MessageCallback* first = OnMessage("First");
    MessageCallback* second = OnMessage("Second");
    // Drops the "initialize" left by SetUp, so that only registrations remain to be compared.
    s_Transport.clear();
    PlayerConnection_Register(m_Connection, m_Id, first);
    PlayerConnection_Register(m_Connection, m_Id, second);
    // Two subscribers give one registration, because only the first one for an id is passed on to
    // the transport.
    EXPECT_EQ(std::vector<std::string>{std::string("register ") + kId}, s_Transport);

    PlayerConnection_Unregister(m_Connection, m_Id, first);
    EXPECT_EQ(1u, s_Transport.size()) << "one subscriber is left";
    const char bytes[] = {1, 2};
    Deliver(bytes, 2, 4, kId);
    // The removed subscriber stays silent, while the other one still gets the message from player
    // 4.
    EXPECT_EQ(std::vector<std::string>{"second 4"}, s_Heard);

    PlayerConnection_Unregister(m_Connection, m_Id, second);
    ASSERT_EQ(2u, s_Transport.size());
    EXPECT_EQ(std::string("unregister ") + kId, s_Transport[1]);
    // The entry for the id goes away with its last subscriber instead of staying behind empty.
    EXPECT_EQ(0, List_get_Count(m_Connection->m_PlayerEditorConnectionEvents->messageTypeSubscribers));
}

TEST_F(PlayerConnectionTest, AConnectionCallbackHearsThePlayersAlreadyConnectedInOrder)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    Connected(core.playerConnection_ConnectedCallbackInternal, 7);
    Connected(core.playerConnection_ConnectedCallbackInternal, 3);
    PlayerConnection_RegisterConnection(m_Connection, OnPlayer());
    // Registering calls the new subscriber at once for each connected player, in order of arrival:
    // 7 before 3, not sorted.
    EXPECT_EQ((std::vector<std::string>{"player 7", "player 3"}), s_Heard);
    Connected(core.playerConnection_ConnectedCallbackInternal, 9);
    // Two calls from the registration and one for the new player 9.
    EXPECT_EQ(3u, s_Heard.size());
    EXPECT_EQ("player 9", s_Heard.back());

    // A disconnection takes the player out of the list the next subscriber hears.
    PlayerConnection_RegisterDisconnection(m_Connection, OnPlayer());
    Connected(core.playerConnection_DisconnectedCallback, 7);
    EXPECT_EQ("player 7", s_Heard.back());
    s_Heard.clear();
    PlayerConnection_RegisterConnection(m_Connection, OnPlayer());
    // Exactly two entries: only the newly added subscriber is told about the present players, and
    // the one registered earlier is not called again. Player 7 is gone and the others keep their
    // order.
    EXPECT_EQ((std::vector<std::string>{"player 3", "player 9"}), s_Heard);
}

TEST_F(PlayerConnectionTest, AMessageReachesItsSubscribersWithItsBytesOrNullWhenEmpty)
{
    PlayerConnection_Register(m_Connection, m_Id, OnMessage("First"));
    PlayerConnection_Register(m_Connection, m_Id, OnMessage("Second"));
    Deliver(nullptr, 0, 5, kId);
    EXPECT_EQ((std::vector<std::string>{"first 5", "second 5"}), s_Heard);
    // A size of zero gives the subscribers a null array, not an empty one.
    EXPECT_EQ((std::vector<ScriptingArray*>{nullptr, nullptr}), s_Data);

    // The id may come in either text form; the player id is cut to 32 bits.
    s_Heard.clear();
    s_Data.clear();
    const unsigned char bytes[] = {9, 8, 7};
    // 0x100000002 is 2^32 + 2, so its low 32 bits leave player 2. The id has capitals and no
    // dashes, yet reaches the subscribers registered under the same value.
    Deliver(bytes, 3, 0x100000002ull, "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ((std::vector<std::string>{"first 2", "second 2"}), s_Heard);
    ASSERT_EQ(2u, s_Data.size());
    ASSERT_NE(nullptr, s_Data[0]);
    EXPECT_EQ(s_Data[0], s_Data[1]) << "one argument for every subscriber";
    ASSERT_EQ(3, scripting_array_length(s_Data[0]));
    EXPECT_EQ(0, std::memcmp(bytes, ScriptingArrayElements(s_Data[0]), 3));
}

TEST_F(PlayerConnectionTest, WaitingPollsUntilTheMessageArrivesAndNeverWithoutTime)
{
    s_Transport.clear();
    EXPECT_FALSE(PlayerConnection_WaitForMessage(m_Connection, m_Id, 0));
    // The wait subscribes and unsubscribes even with no time, but there is no "poll" between the
    // two.
    EXPECT_EQ((std::vector<std::string>{std::string("register ") + kId, std::string("unregister ") + kId}),
              s_Transport);

    s_Transport.clear();
    int polls = 0;
    // The first two polls bring nothing and the third delivers the message from inside the poll,
    // so the wait has to look at the result after each one.
    s_OnPoll = [&] {
        if (++polls == 3)
            Deliver(nullptr, 0, 1, kId);
    };
    // The time allowed is generous, so the wait ends because of the message and not because time
    // ran out.
    EXPECT_TRUE(PlayerConnection_WaitForMessage(m_Connection, m_Id, 60000));
    EXPECT_EQ(3, polls);
    // A successful wait also takes back its own subscription, the last one for the id, so the
    // transport is told to unregister.
    EXPECT_EQ(std::string("unregister ") + kId, s_Transport.back());
    EXPECT_EQ(0, List_get_Count(m_Connection->m_PlayerEditorConnectionEvents->messageTypeSubscribers));
}

TEST_F(PlayerConnectionTest, TheEmptyIdIsRefusedBeforeAnythingChanges)
{
    s_Transport.clear();
    const System_Guid empty = Guid_get_Empty();
    // Both calls are made while the list is being built; the loop only inspects what each of them
    // raised.
    for (const RaisedException& raised :
         {RaisedBy([&] { PlayerConnection_Register(m_Connection, empty, OnMessage("First")); }),
          RaisedBy([&] { PlayerConnection_Send(m_Connection, empty, nullptr); })})
    {
        EXPECT_EQ("System.ArgumentException", raised.klass);
        EXPECT_EQ("messageId", raised.parameter);
    }
    EXPECT_TRUE(s_Transport.empty());
    EXPECT_EQ(0, List_get_Count(m_Connection->m_PlayerEditorConnectionEvents->messageTypeSubscribers));

    PlayerConnection_Send(m_Connection, m_Id, nullptr);
    // Send names no player, and the transport receives 0 in its place.
    EXPECT_EQ(std::vector<std::string>{std::string("send ") + kId + " to 0"}, s_Transport);
}
TEST_F(PlayerConnectionTest, AMessageWithoutSubscribersIsDroppedWithAnError)
{
    // Has to exist before the delivery, or the message would be logged unrecorded.
    TestLogRecorder log;
    Deliver(nullptr, 0, 1, kId);
    EXPECT_TRUE(s_Heard.empty());
    // Counts only entries that mention the id, so unrelated log output does not disturb the
    // result.
    size_t errors = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        errors += entry.message.find(kId) != std::string::npos ? 1 : 0;
    EXPECT_EQ(1u, errors);
}

// Separate from s_Transport, so that the test can tell which of the two transports carried a call.
std::vector<std::string> s_EngineIds;
void EngineRegister(ScriptingStringPtr id)
{
    s_EngineIds.push_back(scripting_string_to_utf8(id));
}

// Without a transport put in its place, the engine's adapter carries the calls.
TEST_F(PlayerConnectionTest, TheEnginesAdapterIsTheDefaultTransport)
{
    ScopedInternalCallSlot<Binding::PlayerConnectionInternal_RegisterInternal> engineRegister{&EngineRegister};
    s_EngineIds.clear();
    // The instance was created with the test transport; clearing the field makes its next call
    // fall back to the default.
    Statics()->connectionNative = nullptr;
    PlayerConnection_Register(m_Connection, m_Id, OnMessage("First"));
    // The adapter passes the id to the engine as 32 digits without dashes, unlike the form in kId.
    EXPECT_EQ(std::vector<std::string>{"00112233445566778899aabbccddeeff"}, s_EngineIds);
    // The test transport would have answered true, so this answer comes from the adapter.
    EXPECT_FALSE(PlayerConnection_get_isConnected(m_Connection));
    EXPECT_EQ(std::vector<std::string>{"initialize"}, s_Transport) << "the test transport is out of the way";
}
// The subscriptions live only in managed memory: a collection must find all of them.
TEST_F(PlayerConnectionTest, SubscriptionsOutliveACollection)
{
    PlayerConnection_Register(m_Connection, m_Id, OnMessage("First"));
    PlayerConnection_Register(m_Connection, m_Id, OnMessage("Second"));
    // The test holds no delegate of its own, so the collector can reach both only through the
    // connection.
    GarbageCollector::Collect();
    Deliver(nullptr, 0, 3, kId);
    EXPECT_EQ((std::vector<std::string>{"first 3", "second 3"}), s_Heard);
}
} // namespace
