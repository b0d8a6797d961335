#pragma once
#include <cstddef>
#include <cstdint>

// The TLS layer the managed runtime's secure streams call: keys, certificates, verification, client
// and server connections and random bytes over mbedTLS. Failures never come back as return codes:
// each call raises into a caller-owned error state, so a run of calls can share one and stop at the
// first failure.

struct TlsErrorState
{
    uint32_t magic;
    uint32_t code;
    // The mbedTLS error number for invalid-format, invalid-password and internal errors.
    uint64_t reserved;
};

enum : uint32_t
{
    kTlsErrorStateMagic = 0x06CBFAC7,
};

enum TlsErrorCode : uint32_t
{
    kTlsErrorSuccess = 0,
    kTlsErrorInvalidArgument = 1,
    kTlsErrorInvalidFormat = 2,
    kTlsErrorInvalidPassword = 3,
    kTlsErrorInvalidState = 4,
    kTlsErrorBufferTooSmall = 5,
    kTlsErrorInternal = 7,
    kTlsErrorEntropySource = 9,
    kTlsErrorStreamClosed = 10,
    kTlsErrorWouldBlock = 0x100001,
    kTlsErrorVerifyCallbackFatal = 0x100004,
};

// Verification results: 0 or a set of the flags below.
enum TlsVerifyResult : uint32_t
{
    kTlsVerifySuccess = 0,
    kTlsVerifyExpired = 0x1,
    kTlsVerifyRevoked = 0x2,
    kTlsVerifyHostMismatch = 0x4,
    kTlsVerifyNotTrusted = 0x8,
    kTlsVerifyOther = 0x08000000,
    kTlsVerifyNotRun = 0x80000000,
    kTlsVerifyFatal = 0xFFFFFFFF,
};

// Objects cross the interface as their addresses; 1 is the invalid reference.
typedef uint64_t TlsRef;
constexpr TlsRef kTlsInvalidRef = 1;

// Version indices: 0 TLS 1.0, 1 TLS 1.1, 2 TLS 1.2; 3 where none is known.
struct TlsProtocolRange
{
    uint32_t minimum;
    uint32_t maximum;
};

struct TlsKey;
struct TlsX509List;
struct TlsContext;

struct TlsStreamCallbacks
{
    size_t (*read)(void* userData, uint8_t* buffer, size_t length, TlsErrorState* state);
    size_t (*write)(void* userData, const uint8_t* data, size_t length, TlsErrorState* state);
    void* userData;
};

// Called once per certificate of a chain, the leaf last; the last answer is the result.
typedef uint32_t (*TlsX509VerifyCallback)(void* userData, TlsRef certificate, uint32_t result, TlsErrorState* state);
// Replaces a context's own check of the peer's chain.
typedef uint32_t (*TlsContextVerifyCallback)(void* userData, TlsRef chain, TlsErrorState* state);
// Picks the certificate list and key for a requested host name; both outputs start invalid.
typedef void (*TlsCertificateCallback)(void* userData, TlsContext* context, const uint8_t* hostName, size_t hostNameLength,
                                       uint64_t, uint64_t, TlsRef* certificateList, TlsRef* key, TlsErrorState* state);
typedef void (*TlsTraceCallback)(void* userData, TlsContext* context, const char* text, size_t length);

TlsErrorState TlsErrorStateCreate();
void TlsErrorStateRaise(TlsErrorState* state, uint32_t code);

TlsRef TlsKeyGetRef(TlsKey* key, TlsErrorState* state);
TlsKey* TlsKeyParseDer(const uint8_t* bytes, size_t length, const uint8_t* password, size_t passwordLength,
                       TlsErrorState* state);
TlsKey* TlsKeyParsePem(const char* text, size_t length, const uint8_t* password, size_t passwordLength,
                       TlsErrorState* state);
void TlsKeyFree(TlsKey* key);

size_t TlsX509ExportDer(TlsRef certificate, uint8_t* buffer, size_t bufferSize, TlsErrorState* state);
TlsRef TlsX509ListGetRef(TlsX509List* list, TlsErrorState* state);
TlsRef TlsX509ListGetX509(TlsRef list, size_t index, TlsErrorState* state);
TlsX509List* TlsX509ListCreate(TlsErrorState* state);
void TlsX509ListAppend(TlsX509List* list, TlsRef certificate, TlsErrorState* state);
void TlsX509ListAppendDer(TlsX509List* list, const uint8_t* bytes, size_t length, TlsErrorState* state);
size_t TlsX509ListAppendPem(TlsX509List* list, const char* text, size_t length, TlsErrorState* state);
void TlsX509ListFree(TlsX509List* list);

// A host-name length with all bits set means "no host name": nothing is compared.
uint32_t TlsX509VerifyDefaultCA(TlsRef chain, const char* hostName, size_t hostNameLength, TlsX509VerifyCallback callback,
                                void* userData, TlsErrorState* state);
uint32_t TlsX509VerifyExplicitCA(TlsRef chain, TlsRef trusted, const char* hostName, size_t hostNameLength,
                                 TlsX509VerifyCallback callback, void* userData, TlsErrorState* state);

TlsContext* TlsContextCreateServer(TlsProtocolRange range, TlsStreamCallbacks callbacks, TlsRef certificateList, TlsRef key,
                                   TlsErrorState* state);
TlsContext* TlsContextCreateClient(TlsProtocolRange range, TlsStreamCallbacks callbacks, const char* hostName,
                                   size_t hostNameLength, TlsErrorState* state);
void TlsContextRequireClientAuth(TlsContext* context, TlsRef trusted, TlsErrorState* state);
void TlsContextSetCertificateCallback(TlsContext* context, TlsCertificateCallback callback, void* userData,
                                      TlsErrorState* state);
void TlsContextSetTraceCallback(TlsContext* context, TlsTraceCallback callback, void* userData, TlsErrorState* state);
void TlsContextSetX509VerifyCallback(TlsContext* context, TlsContextVerifyCallback callback, void* userData,
                                     TlsErrorState* state);
void TlsContextSetSupportedCipherSuites(TlsContext* context, const uint32_t* suites, size_t count, TlsErrorState* state);
uint32_t TlsContextGetCipherSuite(TlsContext* context, TlsErrorState* state);
uint32_t TlsContextGetProtocol(TlsContext* context, TlsErrorState* state);
uint32_t TlsContextProcessHandshake(TlsContext* context, TlsErrorState* state);
size_t TlsContextRead(TlsContext* context, uint8_t* buffer, size_t length, TlsErrorState* state);
size_t TlsContextWrite(TlsContext* context, const uint8_t* data, size_t length, TlsErrorState* state);
void TlsContextNotifyClose(TlsContext* context, TlsErrorState* state);
void TlsContextFree(TlsContext* context);

void TlsRandomGenerateBytes(uint8_t* buffer, size_t length, TlsErrorState* state);

// The table handed to the managed runtime: its order is the contract with the runtime's streams.
struct TlsInterface
{
    TlsRef invalidRef;
    // TLS 1.0 to 1.2: what the runtime asks for when a stream names no range.
    TlsProtocolRange defaultRange;
    decltype(&TlsErrorStateCreate) errorStateCreate;
    decltype(&TlsErrorStateRaise) errorStateRaise;
    decltype(&TlsKeyGetRef) keyGetRef;
    decltype(&TlsKeyParseDer) keyParseDer;
    decltype(&TlsKeyParsePem) keyParsePem;
    decltype(&TlsKeyFree) keyFree;
    decltype(&TlsX509ExportDer) x509ExportDer;
    decltype(&TlsX509ListGetRef) x509ListGetRef;
    decltype(&TlsX509ListGetX509) x509ListGetX509;
    decltype(&TlsX509ListCreate) x509ListCreate;
    decltype(&TlsX509ListAppend) x509ListAppend;
    decltype(&TlsX509ListAppendDer) x509ListAppendDer;
    decltype(&TlsX509ListAppendPem) x509ListAppendPem;
    decltype(&TlsX509ListFree) x509ListFree;
    decltype(&TlsX509VerifyDefaultCA) x509VerifyDefaultCA;
    decltype(&TlsX509VerifyExplicitCA) x509VerifyExplicitCA;
    decltype(&TlsContextCreateServer) contextCreateServer;
    decltype(&TlsContextCreateClient) contextCreateClient;
    decltype(&TlsContextRequireClientAuth) contextRequireClientAuth;
    decltype(&TlsContextSetCertificateCallback) contextSetCertificateCallback;
    decltype(&TlsContextSetTraceCallback) contextSetTraceCallback;
    decltype(&TlsContextSetX509VerifyCallback) contextSetX509VerifyCallback;
    decltype(&TlsContextSetSupportedCipherSuites) contextSetSupportedCipherSuites;
    decltype(&TlsContextGetCipherSuite) contextGetCipherSuite;
    decltype(&TlsContextGetProtocol) contextGetProtocol;
    decltype(&TlsContextProcessHandshake) contextProcessHandshake;
    decltype(&TlsContextRead) contextRead;
    decltype(&TlsContextWrite) contextWrite;
    decltype(&TlsContextNotifyClose) contextNotifyClose;
    decltype(&TlsContextFree) contextFree;
    decltype(&TlsRandomGenerateBytes) randomGenerateBytes;
};
