/*
 * Creates the shared mbedTLS state on first use and serves random bytes from it. The entropy pool,
 * the generator and the empty list are built together under a lock, then published through one
 * atomic pointer that later calls read without locking. A failed seeding is stored rather than
 * raised, so TlsRandomGenerateBytes checks it before drawing. Cleanup takes the pointer back and
 * frees everything; references handed out earlier end there, and a later call builds a new state.
 */
#include "Modules/TLS/TlsModuleState.h"
#include <mbedtls/entropy.h>
#include <atomic>
#include <mutex>
#include "Modules/TLS/TlsObjects.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
struct ModuleState
{
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context random;
    mbedtls_x509_crt emptyList;
    int seedResult;
};

std::atomic<ModuleState*> s_State{nullptr};
std::mutex s_Lock;

// Debian's mbedTLS is built with its own pthread mutexes and without the alternative-threading hooks,
// so the generator's and the entropy pool's locking is the library's, not the engine's mutexes.
ModuleState& State()
{
    if (ModuleState* state = s_State.load(std::memory_order_acquire))
        return *state;
    std::lock_guard<std::mutex> lock(s_Lock);
    // Another thread may have built the state while this one waited for the lock.
    if (ModuleState* state = s_State.load(std::memory_order_relaxed))
        return *state;
    ModuleState* state = new ModuleState;
    mbedtls_entropy_init(&state->entropy);
    mbedtls_ctr_drbg_init(&state->random);
    mbedtls_x509_crt_init(&state->emptyList);
    state->seedResult = mbedtls_ctr_drbg_seed(&state->random, mbedtls_entropy_func, &state->entropy, nullptr, 0);
    // Published last, so a reader that sees the pointer also sees the finished seeding.
    s_State.store(state, std::memory_order_release);
    return *state;
}

void Cleanup(void*)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    ModuleState* state = s_State.exchange(nullptr);
    if (state == nullptr)
        return;
    mbedtls_x509_crt_free(&state->emptyList);
    // The generator holds a pointer to the entropy pool, so it is freed first.
    mbedtls_ctr_drbg_free(&state->random);
    mbedtls_entropy_free(&state->entropy);
    delete state;
}

StaticInitRegistration s_Registration(nullptr, &Cleanup);
} // namespace

mbedtls_ctr_drbg_context& GetTlsRandom()
{
    return State().random;
}

int GetTlsRandomSeedResult()
{
    return State().seedResult;
}

mbedtls_x509_crt& GetTlsEmptyTrustList()
{
    return State().emptyList;
}

void TlsRandomGenerateBytes(uint8_t* buffer, size_t length, TlsErrorState* state)
{
    if (buffer == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return;
    }
    if (!TlsErrorStateUsable(state))
        return;
    if (GetTlsRandomSeedResult() != 0)
    {
        TlsErrorStateRaise(state, kTlsErrorEntropySource);
        return;
    }
    for (size_t done = 0; done < length;)
    {
        // The library limits the size of one request, so 2500 bytes are drawn as 1024, 1024 and
        // 452. After a failure the chunks already drawn stay in buffer.
        const size_t chunk = length - done < 1024 ? length - done : 1024;
        const int result = mbedtls_ctr_drbg_random(&GetTlsRandom(), buffer + done, chunk);
        if (result == MBEDTLS_ERR_CTR_DRBG_ENTROPY_SOURCE_FAILED || result == MBEDTLS_ERR_CTR_DRBG_REQUEST_TOO_BIG)
        {
            TlsErrorStateRaise(state, kTlsErrorEntropySource);
            return;
        }
        if (result != 0)
        {
            TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
            return;
        }
        done += chunk;
    }
}
