#include "Modules/TLS/TlsObjects.h"

TlsErrorState TlsErrorStateCreate()
{
    return TlsErrorState{kTlsErrorStateMagic, kTlsErrorSuccess, 0};
}

void TlsErrorStateRaise(TlsErrorState* state, uint32_t code)
{
    // The first failure of a run of calls is the one the caller reports.
    if (state == nullptr || state->code != kTlsErrorSuccess)
        return;
    state->code = code;
    state->reserved = 0;
}

void TlsErrorStateRaiseWithNumber(TlsErrorState* state, uint32_t code, int number)
{
    if (state == nullptr || state->code != kTlsErrorSuccess)
        return;
    state->code = code;
    state->reserved = static_cast<uint64_t>(static_cast<int64_t>(number));
}
