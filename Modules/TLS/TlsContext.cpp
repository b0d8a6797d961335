/*
 * Runs a TLS connection over mbedTLS, with the caller's read and write callbacks as the transport.
 * A context is created for a client or a server, configured by the setters, driven through
 * TlsContextProcessHandshake until the handshake is over, then used for reading, writing and
 * closing, and finally freed. The library's hooks get the context as their data pointer, so
 * certificate verdicts, certificate choice and tracing reach the caller's callbacks from inside a
 * handshake step. The error state tells whether a call worked, while verifyResult keeps the
 * verdict on the peer between calls.
 */
#include <cstring>
#include <mbedtls/debug.h>
#include <mbedtls/ssl_ciphersuites.h>
#include "Modules/TLS/TlsModuleState.h"
#include "Modules/TLS/TlsObjects.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// A cipher suite id has two bytes on the wire, so this value cannot be a real suite. It stands for
// "none" in results and is refused in lists.
constexpr uint32_t kNoCipherSuite = 0xFFFFFF;
// One past the highest index: 0, 1 and 2 are TLS 1.0, 1.1 and 1.2.
constexpr uint32_t kNoProtocol = 3;
constexpr uint32_t kHighestProtocolIndex = 2;

// What the connection sees of a stream callback: its count, the library's want code for "would
// block", or a failure.
int StreamResult(const TlsErrorState& state, size_t count, int wouldBlock)
{
    // Tested before the general check, so that would-block comes back as the want code and the
    // step can be repeated, rather than as a count or a failure.
    if (state.magic == kTlsErrorStateMagic && state.code == kTlsErrorWouldBlock)
        return wouldBlock;
    return TlsErrorStateUsable(&state) ? static_cast<int>(count) : -1;
}

int Send(void* data, const unsigned char* bytes, size_t length)
{
    const TlsStreamCallbacks& stream = static_cast<TlsContext*>(data)->stream;
    // A fresh state for each call keeps an earlier would-block from sticking to the connection.
    // The count may be smaller than the length; the library then offers the rest again.
    TlsErrorState state = TlsErrorStateCreate();
    const size_t written = stream.write(stream.userData, bytes, length, &state);
    return StreamResult(state, written, MBEDTLS_ERR_SSL_WANT_WRITE);
}

int Receive(void* data, unsigned char* bytes, size_t length)
{
    const TlsStreamCallbacks& stream = static_cast<TlsContext*>(data)->stream;
    TlsErrorState state = TlsErrorStateCreate();
    const size_t read = stream.read(stream.userData, bytes, length, &state);
    // A count of 0 without an error reaches the library as the end of the stream.
    return StreamResult(state, read, MBEDTLS_ERR_SSL_WANT_READ);
}

// Only the peer's own certificate is judged; the chain above it is the verification's business.
int VerifyHook(void* data, mbedtls_x509_crt* certificate, int depth, uint32_t* flags)
{
    if (depth != 0)
    {
        *flags = 0;
        return 0;
    }
    TlsContext& context = *static_cast<TlsContext*>(data);
    TlsErrorState state = TlsErrorStateCreate();
    uint32_t result;
    // Without a callback the default CA check judges the certificate. A server's context has no
    // host name, so the length is chosen without calling strlen on null.
    if (context.verifyCallback != nullptr)
        result = context.verifyCallback(context.verifyUserData, TlsRefFromPointer(certificate), &state);
    else
        result = TlsX509VerifyDefaultCA(TlsRefFromPointer(certificate), context.hostName,
                                        context.hostName != nullptr ? std::strlen(context.hostName) : SIZE_MAX, nullptr, nullptr,
                                        &state);
    // A callback that raised an error counts as fatal, whatever it returned. The verdict is kept
    // for TlsContextProcessHandshake and also passed to the library as a flag.
    context.verifyResult = TlsErrorStateUsable(&state) ? result : kTlsVerifyFatal;
    *flags = context.verifyResult != 0 ? MBEDTLS_X509_BADCERT_OTHER : 0;
    // A non-zero return would mean that the hook itself failed; a bad verdict travels in the flags
    // instead.
    return 0;
}

void Trace(void* data, int, const char*, int, const char* text)
{
    TlsContext& context = *static_cast<TlsContext*>(data);
    if (context.traceCallback != nullptr)
        context.traceCallback(context.traceUserData, &context, text, std::strlen(text));
}

// Installs copies of a list and key for the handshake under way; false when either is unusable.
bool SelectCertificate(TlsContext& context, TlsRef list, TlsRef key)
{
    const mbedtls_x509_crt* chain = TlsCertificateFromRef(list);
    // Both 0 and kTlsInvalidRef mean that there is no key.
    TlsKey* ownKey = key == kTlsInvalidRef || key == 0 ? nullptr : reinterpret_cast<TlsKey*>(key);
    if (chain == nullptr || ownKey == nullptr)
        return false;
    // The library keeps pointers to the chain and key, so the copies live in the context. An
    // earlier pair is released before the structs are filled again.
    mbedtls_x509_crt_free(&context.selectedChain);
    mbedtls_x509_crt_init(&context.selectedChain);
    mbedtls_pk_free(&context.selectedKey);
    mbedtls_pk_init(&context.selectedKey);
    if (TlsCopyCertificates(context.selectedChain, chain) != 0 || TlsCopyKey(context.selectedKey, ownKey->pk) != 0)
        return false;
    // A client's certificate is read from the configuration; only a server picks one per handshake.
    if (!context.isServer)
        return mbedtls_ssl_conf_own_cert(&context.config, &context.selectedChain, &context.selectedKey) == 0;
    return mbedtls_ssl_set_hs_own_cert(&context.ssl, &context.selectedChain, &context.selectedKey) == 0;
}

// Runs inside a handshake step when a client sends a server name. Both refs start out invalid, so
// a callback that sets neither is refused, and a non-zero return makes the library abort the
// handshake. The hook is installed only together with a callback, so the pointer is not tested
// here.
int ServerNameHook(void* data, mbedtls_ssl_context*, const unsigned char* name, size_t length)
{
    TlsContext& context = *static_cast<TlsContext*>(data);
    TlsErrorState state = TlsErrorStateCreate();
    TlsRef list = kTlsInvalidRef;
    TlsRef key = kTlsInvalidRef;
    context.certificateCallback(context.certificateUserData, &context, name, length, 0, 0, &list, &key, &state);
    return TlsErrorStateUsable(&state) && SelectCertificate(context, list, key) ? 0 : -1;
}

// Shared by both create functions. Arguments are checked before anything is allocated, and a
// failure during set-up frees the half-built context here, so the caller gets either a complete
// context or null.
TlsContext* CreateContext(TlsProtocolRange range, const TlsStreamCallbacks& callbacks, bool server, TlsErrorState* state)
{
    if (range.maximum < range.minimum || callbacks.read == nullptr || callbacks.write == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return nullptr;
    }
    // An index past TLS 1.2 would leave a bound the library cannot use; no context is better than
    // one whose failure shows only in the handshake.
    if (range.maximum > kHighestProtocolIndex)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        // The refused index is noted only if the state carries this very error code, so the
        // details of a different error stay untouched.
        if (state != nullptr && state->code == kTlsErrorInvalidArgument)
            state->reserved = range.maximum;
        return nullptr;
    }
    if (!TlsErrorStateUsable(state))
        return nullptr;

    TlsContext* context = static_cast<TlsContext*>(VZ_MALLOC_ALIGNED(kMemSecure, sizeof(TlsContext), 8));
    // Zeroing makes the optional pointers null. The init calls follow before the first call that
    // can fail, because TlsContextFree passes all of these structs to the library's free functions
    // however far the set-up got.
    std::memset(static_cast<void*>(context), 0, sizeof(TlsContext));
    context->stream = callbacks;
    context->isServer = server;
    // Remains the result when no peer certificate is judged, as on a server that does not ask for
    // one.
    context->verifyResult = kTlsVerifyNotRun;
    mbedtls_ssl_init(&context->ssl);
    mbedtls_ssl_config_init(&context->config);
    mbedtls_x509_crt_init(&context->ownChain);
    mbedtls_pk_init(&context->ownKey);
    mbedtls_x509_crt_init(&context->clientTrust);
    mbedtls_x509_crt_init(&context->selectedChain);
    mbedtls_pk_init(&context->selectedKey);

    int result = mbedtls_ssl_config_defaults(&context->config, server ? MBEDTLS_SSL_IS_SERVER : MBEDTLS_SSL_IS_CLIENT,
                                             MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT);
    if (result == 0)
    {
        mbedtls_ssl_conf_rng(&context->config, mbedtls_ctr_drbg_random, &GetTlsRandom());
        // The library's minor version is the index plus one: a range of 0 to 2 gives minors 1 to
        // 3, TLS 1.0 to 1.2.
        mbedtls_ssl_conf_min_version(&context->config, MBEDTLS_SSL_MAJOR_VERSION_3, static_cast<int>(range.minimum + 1));
        mbedtls_ssl_conf_max_version(&context->config, MBEDTLS_SSL_MAJOR_VERSION_3, static_cast<int>(range.maximum + 1));
        // The list holds no roots, so the library's chain check raises flags of its own;
        // VerifyHook overwrites them at each depth, and the verdict rests with it.
        mbedtls_ssl_conf_ca_chain(&context->config, &GetTlsEmptyTrustList(), nullptr);
        mbedtls_ssl_conf_verify(&context->config, &VerifyHook, context);
        mbedtls_ssl_conf_dbg(&context->config, &Trace, context);
        result = mbedtls_ssl_setup(&context->ssl, &context->config);
    }
    if (result != 0)
    {
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
        TlsContextFree(context);
        return nullptr;
    }
    // The library keeps this pointer for Send and Receive, so the context must stay at its address
    // for as long as the connection lives.
    mbedtls_ssl_set_bio(&context->ssl, context, &Send, &Receive, nullptr);
    return context;
}

bool HandshakeOver(const TlsContext& context)
{
    return context.ssl.state == MBEDTLS_SSL_HANDSHAKE_OVER;
}

// Read, write and close need a finished, open connection.
bool CheckOpen(TlsContext* context, TlsErrorState* state)
{
    if (context == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return false;
    }
    // The order settles which error is reported: before the end of the handshake it is an invalid
    // state, after a close a closed stream. A state that is already unusable gets no new error.
    if (!TlsErrorStateUsable(state))
        return false;
    if (!HandshakeOver(*context))
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidState);
        return false;
    }
    if (context->closed)
    {
        TlsErrorStateRaise(state, kTlsErrorStreamClosed);
        return false;
    }
    return true;
}

// Turns a library result into a byte count plus an error state: 512 comes back as 512, while a
// negative code gives 0 and raises an error. The peer's close notice also marks the context
// closed, so later calls stop in CheckOpen; would-block leaves it open for another try.
size_t TransferResult(TlsContext& context, int result, TlsErrorState* state)
{
    if (result >= 0)
        return static_cast<size_t>(result);
    if (result == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY)
    {
        context.closed = true;
        TlsErrorStateRaise(state, kTlsErrorStreamClosed);
    }
    else if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE)
        TlsErrorStateRaise(state, kTlsErrorWouldBlock);
    else
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
    return 0;
}

bool CheckContext(TlsContext* context, TlsErrorState* state)
{
    if (context == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return false;
    }
    return TlsErrorStateUsable(state);
}

// A client asked for a certificate answers through the caller's callback, once per handshake.
void AnswerCertificateRequest(TlsContext& context, TlsErrorState* state)
{
    // Set before anything can return, so a missing callback or a failure also uses up the one
    // answer.
    context.certificateRequestAnswered = true;
    if (context.certificateCallback == nullptr)
        return;
    TlsRef list = kTlsInvalidRef;
    TlsRef key = kTlsInvalidRef;
    TlsErrorState callbackState = TlsErrorStateCreate();
    context.certificateCallback(context.certificateUserData, &context, nullptr, 0, 0, 0, &list, &key, &callbackState);
    // Leaving both refs invalid declines politely: the handshake goes on without a client
    // certificate. Setting only one fails, since SelectCertificate needs both.
    const bool none = list == kTlsInvalidRef && key == kTlsInvalidRef;
    if (TlsErrorStateUsable(&callbackState) && (none || SelectCertificate(context, list, key)))
        return;
    TlsErrorStateRaise(state, kTlsErrorInternal);
    context.verifyResult = kTlsVerifyFatal;
    // Outlives the error state: a later handshake call with a fresh state fails too instead of
    // taking another step.
    context.handshakeFailed = true;
}

// A server that requires client certificates must not finish with a client that sent none: the
// verification hook only runs for a certificate that arrived.
void CheckClientCertificate(TlsContext& context, TlsErrorState* state)
{
    context.clientCertificateChecked = true;
    // The library stores a certificate that arrived in the session under negotiation, so finding
    // one there means that the peer did not send an empty answer.
    if (context.ssl.session_negotiate != nullptr && context.ssl.session_negotiate->peer_cert != nullptr)
        return;
    context.verifyResult = kTlsVerifyOther;
    context.handshakeFailed = true;
    // The alert's own result is not looked at, because the handshake is already marked as failed.
    mbedtls_ssl_send_alert_message(&context.ssl, MBEDTLS_SSL_ALERT_LEVEL_FATAL, MBEDTLS_SSL_ALERT_MSG_HANDSHAKE_FAILURE);
    TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, MBEDTLS_ERR_SSL_NO_CLIENT_CERTIFICATE);
}
} // namespace

TlsContext* TlsContextCreateClient(TlsProtocolRange range, TlsStreamCallbacks callbacks, const char* hostName,
                                   size_t hostNameLength, TlsErrorState* state)
{
    TlsContext* context = CreateContext(range, callbacks, false, state);
    if (context == nullptr)
        return nullptr;
    if (hostName == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        TlsContextFree(context);
        return nullptr;
    }
    // The name comes with a length and need not be terminated, so one byte is added for the zero:
    // 11 characters take 12 bytes. VerifyHook reads this copy during the handshake.
    context->hostName = static_cast<char*>(VZ_MALLOC(kMemSecure, hostNameLength + 1));
    std::memcpy(context->hostName, hostName, hostNameLength);
    context->hostName[hostNameLength] = 0;
    // Gives the library the name for the server name extension, which lets a server choose its
    // certificate.
    if (const int result = mbedtls_ssl_set_hostname(&context->ssl, context->hostName))
    {
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
        TlsContextFree(context);
        return nullptr;
    }
    return context;
}

TlsContext* TlsContextCreateServer(TlsProtocolRange range, TlsStreamCallbacks callbacks, TlsRef certificateList, TlsRef key,
                                   TlsErrorState* state)
{
    // Checked before the context is created, so a missing list or key leaves nothing to free.
    const mbedtls_x509_crt* chain = TlsCertificateFromRef(certificateList);
    TlsKey* ownKey = key == kTlsInvalidRef || key == 0 ? nullptr : reinterpret_cast<TlsKey*>(key);
    if (chain == nullptr || ownKey == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return nullptr;
    }
    TlsContext* context = CreateContext(range, callbacks, true, state);
    if (context == nullptr)
        return nullptr;
    // The context works on its own copies, so the caller's list and key need not outlive this
    // call. Each step runs only if the one before returned 0, and the first failing code is the
    // one reported.
    int result = TlsCopyCertificates(context->ownChain, chain);
    if (result == 0)
        result = TlsCopyKey(context->ownKey, ownKey->pk);
    if (result == 0)
        result = mbedtls_ssl_conf_own_cert(&context->config, &context->ownChain, &context->ownKey);
    if (result != 0)
    {
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
        TlsContextFree(context);
        return nullptr;
    }
    return context;
}

void TlsContextRequireClientAuth(TlsContext* context, TlsRef trusted, TlsErrorState* state)
{
    const mbedtls_x509_crt* list = TlsCertificateFromRef(trusted);
    if (context == nullptr || !context->isServer || list == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return;
    }
    if (!TlsErrorStateUsable(state))
        return;
    // Releases the list of an earlier call before the struct is filled again. If the copy fails,
    // the function returns before the authentication mode and requireClientAuth are touched, so
    // the caller has to look at the error state.
    mbedtls_x509_crt_free(&context->clientTrust);
    mbedtls_x509_crt_init(&context->clientTrust);
    if (const int result = TlsCopyCertificates(context->clientTrust, list))
    {
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
        return;
    }
    mbedtls_ssl_conf_ca_chain(&context->config, &context->clientTrust, nullptr);
    // Optional, so the verification hook decides rather than the library's own check.
    mbedtls_ssl_conf_authmode(&context->config, MBEDTLS_SSL_VERIFY_OPTIONAL);
    // Makes the handshake loop check that a certificate arrived, since optional mode lets a client
    // send none. In that mode a rejected certificate does not stop the handshake either; the
    // verdict reaches the caller as the handshake's return value.
    context->requireClientAuth = true;
}

void TlsContextSetCertificateCallback(TlsContext* context, TlsCertificateCallback callback, void* userData,
                                      TlsErrorState* state)
{
    if (!CheckContext(context, state))
        return;
    context->certificateCallback = callback;
    context->certificateUserData = userData;
    // A server asks the callback through the server name hook, and a null callback removes that
    // hook. A client needs no hook, because the handshake loop calls AnswerCertificateRequest.
    if (context->isServer)
        mbedtls_ssl_conf_sni(&context->config, callback != nullptr ? &ServerNameHook : nullptr, context);
}

void TlsContextSetTraceCallback(TlsContext* context, TlsTraceCallback callback, void* userData, TlsErrorState* state)
{
    if (!CheckContext(context, state))
        return;
    context->traceCallback = callback;
    context->traceUserData = userData;
    // The threshold is global to the library, so it applies to the other contexts as well; Trace
    // drops the text for those without a callback.
    mbedtls_debug_set_threshold(4);
}

void TlsContextSetX509VerifyCallback(TlsContext* context, TlsContextVerifyCallback callback, void* userData,
                                     TlsErrorState* state)
{
    if (!CheckContext(context, state))
        return;
    // Null brings back the default CA check. The setting counts from the next certificate that
    // VerifyHook judges, so it belongs before the handshake.
    context->verifyCallback = callback;
    context->verifyUserData = userData;
}

void TlsContextSetSupportedCipherSuites(TlsContext* context, const uint32_t* suites, size_t count, TlsErrorState* state)
{
    if (context == nullptr || (suites == nullptr && count != 0))
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return;
    }
    // The whole list is checked before anything is allocated, so a refused list leaves the one in
    // force untouched.
    for (size_t i = 0; i < count; ++i)
        if (suites[i] == kNoCipherSuite)
        {
            TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
            return;
        }
    if (!TlsErrorStateUsable(state))
        return;
    // The library keeps the pointer and reads up to a zero entry, so the context owns the array
    // and 3 suites take 4 ints.
    int* list = static_cast<int*>(VZ_MALLOC(kMemSecure, (count + 1) * sizeof(int)));
    for (size_t i = 0; i < count; ++i)
        list[i] = static_cast<int>(suites[i]);
    list[count] = 0;
    mbedtls_ssl_conf_ciphersuites(&context->config, list);
    // Freed only after the new list is installed, so the configuration does not point at freed
    // memory in between.
    if (context->cipherSuites != nullptr)
        VZ_FREE(kMemSecure, context->cipherSuites);
    context->cipherSuites = list;
}

uint32_t TlsContextGetCipherSuite(TlsContext* context, TlsErrorState* state)
{
    if (!CheckOpen(context, state))
        return kNoCipherSuite;
    // The library reports the negotiated suite by name, so the id is looked up from it; a name
    // without an id ends as kNoCipherSuite.
    const char* name = mbedtls_ssl_get_ciphersuite(&context->ssl);
    const int id = name != nullptr ? mbedtls_ssl_get_ciphersuite_id(name) : 0;
    return id != 0 ? static_cast<uint32_t>(id) : kNoCipherSuite;
}

uint32_t TlsContextGetProtocol(TlsContext* context, TlsErrorState* state)
{
    if (!CheckOpen(context, state))
        return kNoProtocol;
    // Reverses the step in CreateContext: minor 3 is index 2. A minor outside 1 to 3 gives
    // kNoProtocol.
    const int minor = context->ssl.minor_ver;
    return minor >= MBEDTLS_SSL_MINOR_VERSION_1 && minor <= MBEDTLS_SSL_MINOR_VERSION_3 ? static_cast<uint32_t>(minor - 1)
                                                                                          : kNoProtocol;
}

// Takes library steps one at a time, so the certificate checks can run between them. The caller
// repeats the call until it returns without an error; the verdict then still has to be read from
// the return value, as a finished handshake alone does not mean an accepted peer.
uint32_t TlsContextProcessHandshake(TlsContext* context, TlsErrorState* state)
{
    if (context == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsVerifyFatal;
    }
    while (TlsErrorStateUsable(state))
    {
        if (HandshakeOver(*context))
            return context->verifyResult;
        if (context->handshakeFailed)
        {
            TlsErrorStateRaise(state, kTlsErrorInternal);
            break;
        }
        const int result = mbedtls_ssl_handshake_step(&context->ssl);
        if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE)
        {
            // The library remembers its place in the handshake, so a later call with a fresh state
            // repeats just the step that had to wait.
            TlsErrorStateRaise(state, kTlsErrorWouldBlock);
            break;
        }
        if (result != 0)
        {
            context->handshakeFailed = true;
            TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
            break;
        }
        // By this state the server's request has been read but the client's certificate has not
        // been sent, so a pair chosen now still goes into the answer.
        if (!context->isServer && !context->certificateRequestAnswered && context->ssl.handshake != nullptr &&
            context->ssl.client_auth && context->ssl.state > MBEDTLS_SSL_CERTIFICATE_REQUEST)
            AnswerCertificateRequest(*context, state);
        // Past this state the client's certificate message has been handled, so a missing
        // certificate is final. Earlier it would only mean that the message had not come yet.
        if (context->isServer && context->requireClientAuth && !context->clientCertificateChecked &&
            context->ssl.state > MBEDTLS_SSL_CLIENT_CERTIFICATE)
            CheckClientCertificate(*context, state);
    }
    return context->verifyResult;
}

size_t TlsContextRead(TlsContext* context, uint8_t* buffer, size_t length, TlsErrorState* state)
{
    // A length of 0 returns 0 without an error on an open connection, even with a null buffer.
    if (!CheckOpen(context, state) || length == 0)
        return 0;
    if (buffer == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return 0;
    }
    return TransferResult(*context, mbedtls_ssl_read(&context->ssl, buffer, length), state);
}

size_t TlsContextWrite(TlsContext* context, const uint8_t* data, size_t length, TlsErrorState* state)
{
    if (!CheckOpen(context, state) || length == 0)
        return 0;
    if (data == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return 0;
    }
    // May take fewer bytes than offered, so the caller sends the rest from the returned count on.
    // After would-block the library expects the call again with the same arguments.
    return TransferResult(*context, mbedtls_ssl_write(&context->ssl, data, length), state);
}

void TlsContextNotifyClose(TlsContext* context, TlsErrorState* state)
{
    if (!CheckOpen(context, state))
        return;
    // Success closes the context for reading as well as writing. If the notice would block, the
    // context stays open and the call can be repeated.
    const int result = mbedtls_ssl_close_notify(&context->ssl);
    if (result == 0)
        context->closed = true;
    else
        TransferResult(*context, result, state);
}

// Releases the connection first, then the configuration, and only then the chains, keys and suite
// list that these two point to. The host name and suite list are tested because they may not have
// been set; a null context is accepted.
void TlsContextFree(TlsContext* context)
{
    if (context == nullptr)
        return;
    mbedtls_ssl_free(&context->ssl);
    mbedtls_ssl_config_free(&context->config);
    mbedtls_x509_crt_free(&context->ownChain);
    mbedtls_pk_free(&context->ownKey);
    mbedtls_x509_crt_free(&context->clientTrust);
    mbedtls_x509_crt_free(&context->selectedChain);
    mbedtls_pk_free(&context->selectedKey);
    if (context->hostName != nullptr)
        VZ_FREE(kMemSecure, context->hostName);
    if (context->cipherSuites != nullptr)
        VZ_FREE(kMemSecure, context->cipherSuites);
    VZ_FREE(kMemSecure, context);
}
