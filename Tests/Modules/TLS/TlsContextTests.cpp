/*
 * Runs a client and a server TLS context against each other in one thread, with in-memory pipes as
 * the transport, and checks handshake results, record transfer, error codes and option handling.
 * The fixture holds the identity, the pipes and both contexts. A test calls Create first, sets its
 * options next, then steps both sides with Handshake, and only after that reads, writes or closes.
 * Nothing here waits: a side that lacks input reports "would block", and the loops then give the
 * other side its turn. The remaining tests cover argument checks, the random source and the
 * module's function table without a connection.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Modules/TLS/TlsModule.h"
#include "Platform/VO2ROD/TlsInterfaceInstall.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Modules/TLS/TlsMemoryPipes.h"

namespace
{
// The CA is trusted explicitly, so the platform store is not involved.
uint32_t TrustTestAuthority(void*, TlsRef chain, TlsErrorState* state)
{
    // Errors from building the list go to a state of their own, so the caller's state carries only
    // what the verification reports.
    TlsErrorState listState = TlsErrorStateCreate();
    TlsX509List* trusted = TlsX509ListCreate(&listState);
    const TestIssued& authority = TestCertificates::Authority();
    TlsX509ListAppendDer(trusted, authority.certificateDer.data(), authority.certificateDer.size(), &listState);
    // 9 is the length of "localhost" without its terminator. The list must live until this call
    // returns, because the verification works from a reference to it.
    const uint32_t result = TlsX509VerifyExplicitCA(chain, TlsX509ListGetRef(trusted, &listState), "localhost", 9, nullptr, nullptr, state);
    TlsX509ListFree(trusted);
    return result;
}

// Owns one certificate list and its private key. The references it gives out point at objects that
// the destructor frees, so an Identity has to outlive the handshake that uses them.
struct Identity
{
    // Declared before the list because members are initialised in this order and the list's
    // initialiser already needs the state.
    TlsErrorState state = TlsErrorStateCreate();
    TlsX509List* list = TlsX509ListCreate(&state);
    TlsKey* key = nullptr;
    explicit Identity(const TestIssued& issued)
    {
        TlsX509ListAppendDer(list, issued.certificateDer.data(), issued.certificateDer.size(), &state);
        key = TlsKeyParseDer(issued.keyDer.data(), issued.keyDer.size(), nullptr, 0, &state);
    }
    ~Identity()
    {
        TlsKeyFree(key);
        TlsX509ListFree(list);
    }
    TlsRef ListRef() { return TlsX509ListGetRef(list, &state); }
    TlsRef KeyRef() { return TlsKeyGetRef(key, &state); }
};

class TlsConnection : public ::testing::Test
{
protected:
    // Both ranges default to 0 through 2, the full span the tests use. A failed ASSERT in here
    // returns from Create only, so the calling test carries on.
    void Create(TlsProtocolRange clientRange = {0, 2}, TlsProtocolRange serverRange = {0, 2})
    {
        TlsErrorState state = TlsErrorStateCreate();
        server = TlsContextCreateServer(serverRange, pipes.server.Callbacks(), identity.ListRef(), identity.KeyRef(), &state);
        client = TlsContextCreateClient(clientRange, pipes.client.Callbacks(), "localhost", 9, &state);
        ASSERT_EQ(kTlsErrorSuccess, state.code);
        TlsContextSetX509VerifyCallback(client, &TrustTestAuthority, nullptr, &state);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the contexts go while the pipes and
        // the identity still exist. The pointers keep their old values: a test that calls this
        // itself must call Create again, or the closing TearDown frees the same contexts twice.
        TlsContextFree(client);
        TlsContextFree(server);
    }

    // Keeps the values of the last round only; each round overwrites the one before.
    struct Outcome
    {
        uint32_t clientResult, serverResult, clientCode, serverCode;
    };
    // Steps both sides until neither can go on: each step stops at "would block" or at the end.
    Outcome Handshake()
    {
        Outcome outcome = {};
        // The limit keeps a stuck handshake from hanging the run. After 64 rounds the codes still
        // say "would block", which a check for success then reports.
        for (int round = 0; round < 64; ++round)
        {
            // Fresh states in each round keep an earlier "would block" from being taken for the
            // current answer.
            TlsErrorState clientState = TlsErrorStateCreate(), serverState = TlsErrorStateCreate();
            // The client goes first because it opens a TLS handshake: its hello is already in the
            // pipe when the server steps in the same round. A side that has finished is still
            // called while the other has not, so repeated calls must give the same answer.
            outcome.clientResult = TlsContextProcessHandshake(client, &clientState);
            outcome.serverResult = TlsContextProcessHandshake(server, &serverState);
            outcome.clientCode = clientState.code;
            outcome.serverCode = serverState.code;
            const bool clientDone = clientState.code != kTlsErrorWouldBlock;
            const bool serverDone = serverState.code != kTlsErrorWouldBlock;
            // Done means any code but "would block", so a failure on one side still lets the other
            // side run until it has its own result.
            if (clientDone && serverDone)
                break;
        }
        return outcome;
    }

    // Moves all of data from one side to the other through records.
    std::vector<uint8_t> Transfer(TlsContext* from, TlsContext* to, const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> received;
        std::vector<uint8_t> buffer(64 * 1024);
        size_t sent = 0;
        // Alternates one write with a full drain of the receiving side. Empty data returns at once
        // with nothing written or read.
        while (received.size() < data.size())
        {
            TlsErrorState state = TlsErrorStateCreate();
            // A write may take less than it was offered, so the next one continues at the sent
            // offset. Once everything is written, further rounds only read.
            if (sent < data.size())
                sent += TlsContextWrite(from, data.data() + sent, data.size() - sent, &state);
            EXPECT_EQ(kTlsErrorSuccess, state.code);
            for (;;)
            {
                TlsErrorState readState = TlsErrorStateCreate();
                const size_t count = TlsContextRead(to, buffer.data(), buffer.size(), &readState);
                // Appended before the code is looked at, so bytes that arrive together with an
                // error code are not lost.
                received.insert(received.end(), buffer.begin(), buffer.begin() + count);
                if (readState.code != kTlsErrorSuccess)
                {
                    EXPECT_EQ(kTlsErrorWouldBlock, readState.code);
                    break;
                }
            }
            // A failed write ends the transfer early, and the shorter result then fails the
            // caller's comparison.
            if (state.code != kTlsErrorSuccess)
                break;
        }
        return received;
    }

    Identity identity{TestCertificates::Localhost()};
    // The contexts hold pointers to the two ends inside this object through their callbacks, so it
    // must not move while they exist.
    TlsPipePair pipes;
    TlsContext* client = nullptr;
    TlsContext* server = nullptr;
};

std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    // The same seed gives the same bytes, so a failure can be repeated. The top byte is taken
    // because the low bits of such a generator repeat after short cycles. Seed 1 steps to
    // 1015568748, whose top byte is 60.
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        data[i] = static_cast<uint8_t>(seed >> 24);
    }
    return data;
}
} // namespace

TEST_F(TlsConnection, HandshakeThenOneMebibyteEachWayArrivesExact)
{
    Create();
    const Outcome outcome = Handshake();
    EXPECT_EQ(kTlsVerifySuccess, outcome.clientResult);
    EXPECT_EQ(kTlsErrorSuccess, outcome.clientCode);
    EXPECT_EQ(kTlsErrorSuccess, outcome.serverCode);
    TlsErrorState state = TlsErrorStateCreate();
    EXPECT_EQ(2u, TlsContextGetProtocol(client, &state));
    // 0xFFFFFF is the id that the cipher suite list test below passes as the invalid one, so a
    // finished handshake must not report it.
    EXPECT_NE(0xFFFFFFu, TlsContextGetCipherSuite(client, &state));
    EXPECT_EQ(TlsContextGetCipherSuite(client, &state), TlsContextGetCipherSuite(server, &state));

    // 1048576 bytes are far more than one TLS record or the 64 KiB read buffer can hold, so
    // splitting and joining are exercised. Different seeds make the two directions
    // distinguishable.
    const std::vector<uint8_t> up = Pattern(1 << 20, 1), down = Pattern(1 << 20, 2);
    EXPECT_TRUE(Transfer(client, server, up) == up);
    EXPECT_TRUE(Transfer(server, client, down) == down);
}

TEST_F(TlsConnection, ReadBeforeTheHandshakeIsAnInvalidStateAndAfterThePeersCloseAClosedStream)
{
    Create();
    uint8_t byte = 0;
    TlsErrorState state = TlsErrorStateCreate();
    EXPECT_EQ(0u, TlsContextRead(client, &byte, 1, &state));
    EXPECT_EQ(kTlsErrorInvalidState, state.code);
    state = TlsErrorStateCreate();
    // 3 lies just above the versions 0 to 2 and is the answer while no version has been agreed.
    EXPECT_EQ(3u, TlsContextGetProtocol(client, &state));
    EXPECT_EQ(kTlsErrorInvalidState, state.code);

    Handshake();
    state = TlsErrorStateCreate();
    // The close travels through the pipe like other records. The client learns of it by reading,
    // so the read has to come before the write that is expected to be refused.
    TlsContextNotifyClose(server, &state);
    EXPECT_EQ(kTlsErrorSuccess, state.code);
    EXPECT_EQ(0u, TlsContextRead(client, &byte, 1, &state));
    EXPECT_EQ(kTlsErrorStreamClosed, state.code);
    state = TlsErrorStateCreate();
    EXPECT_EQ(0u, TlsContextWrite(client, &byte, 1, &state));
    EXPECT_EQ(kTlsErrorStreamClosed, state.code);
}

TEST_F(TlsConnection, ProtocolRangesPickTheVersion)
{
    // The server keeps the range 0 to 2, so the client's range decides. With 0 to 2 on both sides
    // the highest common version, 2, is expected.
    struct Row
    {
        TlsProtocolRange client;
        uint32_t protocol;
    };
    for (const Row& row : {Row{{0, 0}, 0}, Row{{1, 1}, 1}, Row{{0, 2}, 2}})
    {
        TearDown();
        // Bytes left over from the previous handshake would otherwise reach the new contexts as
        // the start of theirs.
        pipes.toServer.bytes.clear();
        pipes.toClient.bytes.clear();
        Create(row.client);
        Handshake();
        TlsErrorState state = TlsErrorStateCreate();
        EXPECT_EQ(row.protocol, TlsContextGetProtocol(server, &state)) << row.client.minimum << "-" << row.client.maximum;
    }
}

TEST(TlsContext, BadRangesAndMissingCallbacksMakeNoContext)
{
    TlsPipePair pipes;
    // The rows are a reversed range, a range whose end is above 2, a range wholly above 2, and a
    // valid range with the read callback taken away. The last shows that the callbacks are checked
    // apart from the range.
    struct Row
    {
        TlsProtocolRange range;
        bool withCallbacks;
    };
    for (const Row& row : {Row{{2, 1}, true}, Row{{0, 3}, true}, Row{{3, 3}, true}, Row{{0, 2}, false}})
    {
        TlsStreamCallbacks callbacks = pipes.client.Callbacks();
        if (!row.withCallbacks)
            callbacks.read = nullptr;
        TlsErrorState state = TlsErrorStateCreate();
        EXPECT_EQ(nullptr, TlsContextCreateClient(row.range, callbacks, "localhost", 9, &state));
        EXPECT_EQ(kTlsErrorInvalidArgument, state.code);
    }
}

TEST_F(TlsConnection, AServerRequiringClientCertificatesFailsWhenNoneArrives)
{
    Create();
    Identity authority(TestCertificates::Authority());
    TlsErrorState state = TlsErrorStateCreate();
    TlsContextRequireClientAuth(server, authority.ListRef(), &state);
    // Asking for a client certificate is a server's option. The same call on the client is
    // refused, and the handshake below still runs.
    TlsContextRequireClientAuth(client, authority.ListRef(), &state);
    EXPECT_EQ(kTlsErrorInvalidArgument, state.code);
    const Outcome outcome = Handshake();
    // The client has no certificate callback and so sends none. The server ends with a verify
    // result as well as an error code.
    EXPECT_EQ(kTlsVerifyOther, outcome.serverResult);
    EXPECT_EQ(kTlsErrorInternal, outcome.serverCode);
}

TEST_F(TlsConnection, AClientAskedForACertificateAnswersThroughItsCallback)
{
    Create();
    Identity authority(TestCertificates::Authority());
    Identity clientIdentity(TestCertificates::Client());
    TlsErrorState state = TlsErrorStateCreate();
    TlsContextRequireClientAuth(server, authority.ListRef(), &state);
    // Receives the certificate that the server's verify callback is given. The callbacks are plain
    // function pointers and cannot capture, so this travels as their user data.
    struct Seen
    {
        std::vector<uint8_t> leaf;
    } seen;
    TlsContextSetX509VerifyCallback(
        server,
        [](void* userData, TlsRef chain, TlsErrorState* verifyState) -> uint32_t {
            TlsErrorState exportState = TlsErrorStateCreate();
            std::vector<uint8_t>& leaf = static_cast<Seen*>(userData)->leaf;
            // The first export passes no buffer and yields the size, the second fills the buffer
            // of that size.
            leaf.resize(TlsX509ExportDer(chain, nullptr, 0, &exportState));
            TlsX509ExportDer(chain, leaf.data(), leaf.size(), &exportState);
            // Accepts the chain without checking it, since the test is about which certificate
            // arrives. Without an error state it returns 1 instead.
            return verifyState != nullptr ? 0u : 1u;
        },
        &seen, &state);
    TlsContextSetCertificateCallback(
        client,
        [](void* userData, TlsContext*, const uint8_t*, size_t, uint64_t, uint64_t, TlsRef* list, TlsRef* key, TlsErrorState*) {
            // The references borrow from clientIdentity, which stays alive through the handshake.
            Identity& own = *static_cast<Identity*>(userData);
            *list = own.ListRef();
            *key = own.KeyRef();
        },
        &clientIdentity, &state);
    ASSERT_EQ(kTlsErrorSuccess, state.code);
    const Outcome outcome = Handshake();
    EXPECT_EQ(kTlsErrorSuccess, outcome.clientCode);
    EXPECT_EQ(kTlsErrorSuccess, outcome.serverCode);
    EXPECT_EQ(kTlsVerifySuccess, outcome.serverResult);
    EXPECT_EQ(TestCertificates::Client().certificateDer, seen.leaf);
}

TEST_F(TlsConnection, ACipherSuiteListWithTheInvalidIdKeepsThePreviousList)
{
    Create();
    // ECDHE-ECDSA with AES-128-GCM-SHA256.
    const uint32_t chosen[] = {0xC02B};
    // The valid entry comes first on purpose: if the list were applied up to the bad entry, 0xC02C
    // would replace 0xC02B and the last check would fail.
    const uint32_t broken[] = {0xC02C, 0xFFFFFF};
    TlsErrorState state = TlsErrorStateCreate();
    TlsContextSetSupportedCipherSuites(client, chosen, 1, &state);
    ASSERT_EQ(kTlsErrorSuccess, state.code);
    TlsContextSetSupportedCipherSuites(client, broken, 2, &state);
    EXPECT_EQ(kTlsErrorInvalidArgument, state.code);
    Handshake();
    state = TlsErrorStateCreate();
    EXPECT_EQ(0xC02Bu, TlsContextGetCipherSuite(client, &state));
}

TEST(TlsRandom, FillsLongBuffersAndRefusesNull)
{
    std::vector<uint8_t> first(5000), second(5000);
    TlsErrorState state = TlsErrorStateCreate();
    TlsRandomGenerateBytes(first.data(), first.size(), &state);
    TlsRandomGenerateBytes(second.data(), second.size(), &state);
    EXPECT_EQ(kTlsErrorSuccess, state.code);
    EXPECT_NE(first, second);
    // The last piece of a long request is filled too.
    EXPECT_NE(std::vector<uint8_t>(first.end() - 32, first.end()), std::vector<uint8_t>(32, 0));
    // A null buffer with a length above zero has to be reported as a bad argument.
    TlsRandomGenerateBytes(nullptr, 1, &state);
    EXPECT_EQ(kTlsErrorInvalidArgument, state.code);
}

TEST(TlsModule, LoadingHandsTheTableToTheManagedRuntime)
{
    TlsModuleInitialize();
    // Compares addresses, so the runtime must be given this very table and not an equal copy.
    EXPECT_EQ(&GetTlsInterface(), vo2rod_get_tls_interface());
    const TlsInterface& table = GetTlsInterface();
    EXPECT_EQ(kTlsInvalidRef, table.invalidRef);
    // Streams that name no range speak TLS 1.0 to 1.2.
    EXPECT_EQ(0u, table.defaultRange.minimum);
    EXPECT_EQ(2u, table.defaultRange.maximum);
    EXPECT_EQ(kTlsErrorStateMagic, table.errorStateCreate().magic);
    TlsModuleCleanup();
}
