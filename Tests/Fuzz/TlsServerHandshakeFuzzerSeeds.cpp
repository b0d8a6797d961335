// Writes the seed corpus of TlsServerHandshakeFuzzer: the first flights of real clients, one per
// protocol version, captured from client contexts.
#include <string>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
// Starts one client handshake per version 0 to 2 and saves what it sends as a seed. The write
// callback appends to a vector, and the read callback raises would-block, so the client stops once
// it needs an answer.
size_t NothingToRead(void*, uint8_t*, size_t, TlsErrorState* state)
{
    TlsErrorStateRaise(state, kTlsErrorWouldBlock);
    return 0;
}

size_t Record(void* userData, const uint8_t* data, size_t length, TlsErrorState*)
{
    std::vector<uint8_t>& out = *static_cast<std::vector<uint8_t>*>(userData);
    out.insert(out.end(), data, data + length);
    return length;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    for (uint32_t version = 0; version <= 2; ++version)
    {
        std::vector<uint8_t> flight;
        TlsErrorState state = TlsErrorStateCreate();
        TlsContext* client = TlsContextCreateClient({version, version}, TlsStreamCallbacks{&NothingToRead, &Record, &flight},
                                                    "localhost", 9, &state);
        // The state is not checked because the handshake can't complete here; the bytes recorded
        // decide.
        TlsContextProcessHandshake(client, &state);
        TlsContextFree(client);
        if (flight.empty())
            return false;
        // The flight is the whole seed, as the fuzzer takes no switch byte.
        corpus.Add("hello" + std::to_string(version), flight);
    }
    return corpus.IsWhole();
}
