/*
 * Checks what the managed player connection hands to the engine and what it refuses beforehand.
 * The fixture puts recording functions into the internal call slots for send, register and
 * unregister, so a call that gets through leaves an entry in the shared s_Calls list, in call
 * order. The tests then read the ids back as the text the engine would receive. The last test does
 * without the fixture and runs against the engine's own side.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/PlayerConnectionInternal.h"

namespace
{
// What reached the engine, call by call.
struct EngineCall
{
    std::string what;
    std::string id;
    // Kept as a pointer to compare identity, and null for register and unregister, which carry no
    // data.
    ScriptingArray* data;
    int32_t playerId;
};
std::vector<EngineCall> s_Calls;

void RecordSend(ScriptingStringPtr id, ScriptingArrayPtr data, int32_t playerId)
{
    s_Calls.push_back({"send", scripting_string_to_utf8(id), data, playerId});
}

void RecordRegister(ScriptingStringPtr id)
{
    s_Calls.push_back({"register", scripting_string_to_utf8(id), nullptr, 0});
}

void RecordUnregister(ScriptingStringPtr id)
{
    s_Calls.push_back({"unregister", scripting_string_to_utf8(id), nullptr, 0});
}

class PlayerConnectionInternalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The list outlives each fixture object, so entries of an earlier test would otherwise
        // count in this one.
        s_Calls.clear();
        m_Connection = PlayerConnectionInternal_New();
    }

    // Makes an id whose 16 bytes are zero except for one. The index is the position in the array
    // given to the constructor and must be 0 to 15.
    System_Guid WithByte(int index, uint8_t value)
    {
        uint8_t bytes[16] = {};
        bytes[index] = value;
        ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 16);
        std::memcpy(ScriptingArrayElements(array), bytes, 16);
        System_Guid guid = {};
        Guid_ctor_bytes(&guid, array);
        return guid;
    }

    // The slots are members, so the recorders are in place before SetUp runs and for as long as
    // the fixture object lives.
    ScopedInternalCallSlot<Binding::PlayerConnectionInternal_SendMessage> m_Send{&RecordSend};
    ScopedInternalCallSlot<Binding::PlayerConnectionInternal_RegisterInternal> m_Register{&RecordRegister};
    ScopedInternalCallSlot<Binding::PlayerConnectionInternal_UnregisterInternal> m_Unregister{&RecordUnregister};
    VuruzEngine_PlayerConnectionInternal* m_Connection = nullptr;
};

TEST_F(PlayerConnectionInternalTest, EmptyMessageIdIsRefusedBeforeTheEngine)
{
    ScriptingArray* data = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 3);
    const RaisedException raised =
        RaisedBy([&] { PlayerConnectionInternal_SendMessage(m_Connection, Guid_get_Empty(), data, 7); });
    // The exception also has to name the offending parameter, not only be of the right class.
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("messageId", raised.parameter);
    EXPECT_TRUE(s_Calls.empty()) << "nothing may be sent for the empty id";

    // A single non-zero byte anywhere is a real id and goes through with the data and player unchanged.
    for (int index : {0, 3, 7, 8, 15})
    {
        // Cleared for each index, so that the size check below sees one send and entry 0 belongs
        // to this index.
        s_Calls.clear();
        PlayerConnectionInternal_SendMessage(m_Connection, WithByte(index, 1), data, 7);
        ASSERT_EQ(1u, s_Calls.size()) << "byte " << index;
        // The same array object has to arrive, not a copy with equal contents.
        EXPECT_EQ(data, s_Calls[0].data);
        EXPECT_EQ(7, s_Calls[0].playerId);
    }
}

// The engine matches registrations and messages by text: all three must spell one id the same way.
TEST_F(PlayerConnectionInternalTest, SendRegisterAndUnregisterPassOneTextForOneId)
{
    // Written with dashes and capitals on purpose: the expected text below has neither, so it has
    // to come from formatting the id and not from passing the input through.
    const System_Guid id = Guid_Parse(scripting_string_new("00112233-4455-6677-8899-AABBCCDDEEFF"));
    PlayerConnectionInternal_Register(m_Connection, id);
    // Null data is allowed; only the empty id is refused.
    PlayerConnectionInternal_SendMessage(m_Connection, id, nullptr, 0);
    PlayerConnectionInternal_Unregister(m_Connection, id);
    ASSERT_EQ(3u, s_Calls.size());
    EXPECT_EQ("register", s_Calls[0].what);
    EXPECT_EQ("send", s_Calls[1].what);
    EXPECT_EQ("unregister", s_Calls[2].what);
    for (const EngineCall& call : s_Calls)
        EXPECT_EQ("00112233445566778899aabbccddeeff", call.id) << call.what;

    s_Calls.clear();
    // The last byte becomes the last two digits, in lower case: 0xAB gives thirty zeros followed
    // by "ab".
    PlayerConnectionInternal_SendMessage(m_Connection, WithByte(15, 0xAB), nullptr, -1);
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ("000000000000000000000000000000ab", s_Calls[0].id);
    // A negative player id goes through without being clamped or refused.
    EXPECT_EQ(-1, s_Calls[0].playerId);
}

// Without the recording slots: the player's engine side accepts everything and is never connected.
TEST(PlayerConnectionInternalEngine, NativeSideAcceptsAndStaysDisconnected)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_PlayerConnectionInternal* connection = PlayerConnectionInternal_New();
    const System_Guid id = Guid_Parse(scripting_string_new("0123456789abcdef0123456789abcdef"));
    // The whole sequence runs in one capture, so an exception from whichever step raises first
    // ends it and shows up in the message below.
    const RaisedException raised = RaisedBy([&] {
        PlayerConnectionInternal_Initialize(connection);
        PlayerConnectionInternal_Register(connection, id);
        PlayerConnectionInternal_SendMessage(connection, id, scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 2), 1);
        PlayerConnectionInternal_Poll(connection);
        PlayerConnectionInternal_Unregister(connection, id);
        PlayerConnectionInternal_DisconnectAll(connection);
    });
    EXPECT_FALSE(raised.Raised()) << raised.klass << ": " << raised.message;
    EXPECT_FALSE(PlayerConnectionInternal_IsConnected(connection));
}
} // namespace
