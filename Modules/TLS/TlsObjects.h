#pragma once
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include "Modules/TLS/TlsInterface.h"

// What the references point at. A list's address is that of its first entry, so a list reference and
// a certificate reference walk the same chain.
struct TlsKey
{
    mbedtls_pk_context pk;
};

struct TlsX509List
{
    mbedtls_x509_crt chain;
};

struct TlsContext
{
    TlsStreamCallbacks stream;
    mbedtls_ssl_context ssl;
    mbedtls_ssl_config config;
    bool isServer;
    // Servers: their own certificate and key, and the list clients are checked against.
    mbedtls_x509_crt ownChain;
    mbedtls_pk_context ownKey;
    mbedtls_x509_crt clientTrust;
    bool requireClientAuth;
    bool clientCertificateChecked;
    // A certificate chosen per handshake (server name or certificate request).
    mbedtls_x509_crt selectedChain;
    mbedtls_pk_context selectedKey;
    char* hostName;
    TlsCertificateCallback certificateCallback;
    void* certificateUserData;
    bool certificateRequestAnswered;
    TlsTraceCallback traceCallback;
    void* traceUserData;
    TlsContextVerifyCallback verifyCallback;
    void* verifyUserData;
    int* cipherSuites;
    uint32_t verifyResult;
    bool handshakeFailed;
    bool closed;
};

// True when the state may take another call's failure.
inline bool TlsErrorStateUsable(const TlsErrorState* state)
{
    return state != nullptr && state->magic == kTlsErrorStateMagic && state->code == kTlsErrorSuccess;
}

// Raises code with the mbedTLS error number kept beside it.
void TlsErrorStateRaiseWithNumber(TlsErrorState* state, uint32_t code, int number);

inline mbedtls_x509_crt* TlsCertificateFromRef(TlsRef reference)
{
    return reference == kTlsInvalidRef || reference == 0 ? nullptr : reinterpret_cast<mbedtls_x509_crt*>(reference);
}

inline TlsRef TlsRefFromPointer(const void* pointer)
{
    return pointer == nullptr ? kTlsInvalidRef : reinterpret_cast<TlsRef>(pointer);
}

// Copies every certificate of source onto target; the mbedTLS number of the first failure, else 0.
int TlsCopyCertificates(mbedtls_x509_crt& target, const mbedtls_x509_crt* source);
// Copies a private key through its DER.
int TlsCopyKey(mbedtls_pk_context& target, mbedtls_pk_context& source);
