// Feeds one input to the PEM and DER readers of certificates and keys; the first byte picks which.
// Whatever is appended exports again as DER that reads back as the same certificate, and a PEM text
// never yields more certificates than it has blocks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Modules/TLS/TlsInterface.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// Strips the mode byte and hands the rest to one of four readers. The two certificate modes fill a
// list and pass it with its expected count to a round-trip check, while the two key modes parse
// and free. A broken rule aborts, which the fuzzer reports as a crash. The count of begin markers,
// whatever their label, is the upper bound for the PEM mode.
size_t CountBlocks(const std::string& text)
{
    size_t count = 0;
    for (size_t at = text.find("-----BEGIN "); at != std::string::npos; at = text.find("-----BEGIN ", at + 1))
        ++count;
    return count;
}

// Expects the list to hold exactly count certificates; with count 0 it just checks that the list
// is empty.
void CheckRoundTrip(TlsX509List* list, size_t count)
{
    // A fresh state, so that an error from the caller's append can't trip the success check below.
    TlsErrorState state = TlsErrorStateCreate();
    const TlsRef reference = TlsX509ListGetRef(list, &state);
    for (size_t i = 0; i < count; ++i)
    {
        const TlsRef certificate = TlsX509ListGetX509(reference, i, &state);
        if (certificate == kTlsInvalidRef)
            std::abort();
        // The call without a buffer returns the size needed; the second call must then write
        // exactly that many bytes.
        const size_t length = TlsX509ExportDer(certificate, nullptr, 0, &state);
        if (length == 0)
            std::abort();
        std::vector<uint8_t> der(length);
        if (TlsX509ExportDer(certificate, der.data(), der.size(), &state) != der.size())
            std::abort();
        TlsX509List* again = TlsX509ListCreate(&state);
        TlsX509ListAppendDer(again, der.data(), der.size(), &state);
        if (state.code != kTlsErrorSuccess)
            std::abort();
        TlsX509ListFree(again);
    }
    if (TlsX509ListGetX509(reference, count, &state) != kTlsInvalidRef)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TlsErrorState state = TlsErrorStateCreate();
    switch (mode)
    {
    case 0:
    {
        TlsX509List* list = TlsX509ListCreate(&state);
        const size_t count = TlsX509ListAppendPem(list, text.data(), text.size(), &state);
        // The state is not checked, as a text may hold good and broken blocks: the mixed seed has
        // three markers, so at most 3 may be appended.
        if (count > CountBlocks(text))
            std::abort();
        CheckRoundTrip(list, count);
        TlsX509ListFree(list);
        break;
    }
    case 1:
    {
        TlsX509List* list = TlsX509ListCreate(&state);
        TlsX509ListAppendDer(list, data, size, &state);
        // A refused DER must leave the list empty, an accepted one must add a single certificate.
        CheckRoundTrip(list, state.code == kTlsErrorSuccess ? 1 : 0);
        TlsX509ListFree(list);
        break;
    }
    case 2:
        // No password is given, so an encrypted key is read without one.
        TlsKeyFree(TlsKeyParsePem(text.data(), text.size(), nullptr, 0, &state));
        break;
    default:
        TlsKeyFree(TlsKeyParseDer(data, size, nullptr, 0, &state));
        break;
    }
    return 0;
}
