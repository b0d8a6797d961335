// Feeds one input to a server context as everything a client sends; the server's replies go
// nowhere. A handshake on bytes nobody signed never finishes, and the server never asks to read on
// after its state is spent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "Modules/TLS/TlsInterface.h"
#include "Tests/Fixtures/Certificates/TestCertificates.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// Runs a server context over callbacks that serve the input as the client's bytes and drop what
// the server writes. The read callback advances through the input and raises would-block at its
// end, which hands control back to the round loop. Each round steps the handshake and then checks
// that application data can't be read yet.
struct Input
{
    const uint8_t* data;
    size_t size;
};

// May return less than asked: with 3 bytes left and 5 wanted it copies 3, and the next call raises
// would-block.
size_t Read(void* userData, uint8_t* buffer, size_t length, TlsErrorState* state)
{
    Input& input = *static_cast<Input*>(userData);
    if (input.size == 0)
    {
        TlsErrorStateRaise(state, kTlsErrorWouldBlock);
        return 0;
    }
    const size_t count = length < input.size ? length : input.size;
    std::memcpy(buffer, input.data, count);
    input.data += count;
    input.size -= count;
    return count;
}

size_t Discard(void*, const uint8_t*, size_t length, TlsErrorState*)
{
    return length;
}

// Built once and kept for the whole process, since each server borrows references to the list and
// key. The state must stay declared before the list, whose initializer uses it.
struct Identity
{
    TlsErrorState state = TlsErrorStateCreate();
    TlsX509List* list = TlsX509ListCreate(&state);
    TlsKey* key;
    Identity()
    {
        const TestIssued& issued = TestCertificates::Localhost();
        TlsX509ListAppendDer(list, issued.certificateDer.data(), issued.certificateDer.size(), &state);
        key = TlsKeyParseDer(issued.keyDer.data(), issued.keyDer.size(), nullptr, 0, &state);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static Identity identity;
    Input input = {data, size};
    TlsErrorState state = TlsErrorStateCreate();
    // The context keeps a pointer to the local input, so it must be freed before this function
    // returns.
    TlsContext* server = TlsContextCreateServer({0, 2}, TlsStreamCallbacks{&Read, &Discard, &input},
                                                TlsX509ListGetRef(identity.list, &state), TlsKeyGetRef(identity.key, &state), &state);
    if (server == nullptr)
        std::abort();
    for (int round = 0; round < 4; ++round)
    {
        TlsErrorState step = TlsErrorStateCreate();
        TlsContextProcessHandshake(server, &step);
        uint8_t byte;
        TlsErrorState readState = TlsErrorStateCreate();
        TlsContextRead(server, &byte, 1, &readState);
        // The handshake can't have finished, so any code but invalid state, success included,
        // breaks the rule.
        if (readState.code != kTlsErrorInvalidState)
            std::abort();
        // Only a server still waiting for bytes is stepped again; any other result ends the
        // rounds.
        if (step.code != kTlsErrorWouldBlock)
            break;
    }
    TlsContextFree(server);
    return 0;
}
