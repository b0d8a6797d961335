/*
 * Builds private keys from DER or PEM input, hands out references to them and copies them by a
 * round trip through DER. The PEM route decodes into a temporary buffer and then joins the DER
 * route, so the password choice and the error mapping sit in one place. A failed parse raises into
 * the caller's error state and returns null. A returned key belongs to the caller until
 * TlsKeyFree.
 */
#include <mbedtls/pk.h>
#include "Modules/TLS/TlsKeyPassword.h"
#include "Modules/TLS/TlsObjects.h"
#include "Modules/TLS/TlsPem.h"
#include "Modules/TLS/TlsScratchBuffer.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Large enough for the DER of any key the TLS layer accepts (an RSA 4096-bit private key and more).
constexpr size_t kKeyExportBufferSize = 5679;

TlsKey* CreateKey()
{
    TlsKey* key = static_cast<TlsKey*>(VZ_MALLOC_ALIGNED(kMemSecure, sizeof(TlsKey), 16));
    // The allocation runs no constructor, so the context has to be initialised before a parse or a
    // free may touch it.
    mbedtls_pk_init(&key->pk);
    return key;
}
} // namespace

int TlsCopyKey(mbedtls_pk_context& target, mbedtls_pk_context& source)
{
    TlsScratchBuffer buffer(kKeyExportBufferSize);
    // A key of 1200 bytes lands at offsets 4479 to 5678, so the parse below starts at 5679 - 1200
    // = 4479.
    const int written = mbedtls_pk_write_key_der(&source, buffer.Get(), kKeyExportBufferSize);
    if (written < 0)
        return written;
    // The writer fills the buffer from its end.
    const int parsed = mbedtls_pk_parse_key(&target, buffer.Get() + kKeyExportBufferSize - written, written, nullptr, 0);
    // The scratch buffer's destructor frees without wiping, so the exported private key is cleared
    // here.
    mbedtls_platform_zeroize(buffer.Get(), kKeyExportBufferSize);
    return parsed;
}

TlsRef TlsKeyGetRef(TlsKey* key, TlsErrorState* state)
{
    if (key == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsInvalidRef;
    }
    if (!TlsErrorStateUsable(state))
        return kTlsInvalidRef;
    return TlsRefFromPointer(key);
}

TlsKey* TlsKeyParseDer(const uint8_t* bytes, size_t length, const uint8_t* password, size_t passwordLength,
                       TlsErrorState* state)
{
    if (bytes == nullptr || length == 0)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return nullptr;
    }
    if (!TlsErrorStateUsable(state))
        return nullptr;
    TlsKey* key = CreateKey();
    int result;
    if (password != nullptr && passwordLength != 0)
        result = mbedtls_pk_parse_key(&key->pk, bytes, length, password, passwordLength);
    else
    {
        unsigned char fallback[36];
        // Writes exactly 36 characters and no terminator; the length is passed on separately.
        const size_t fallbackLength = CopyTlsDefaultKeyPassword(fallback);
        result = mbedtls_pk_parse_key(&key->pk, bytes, length, fallback, fallbackLength);
        mbedtls_platform_zeroize(fallback, sizeof(fallback));
    }
    if (result == 0)
        return key;
    const bool passwordProblem = result == MBEDTLS_ERR_PK_PASSWORD_REQUIRED || result == MBEDTLS_ERR_PK_PASSWORD_MISMATCH;
    TlsErrorStateRaiseWithNumber(state, passwordProblem ? kTlsErrorInvalidPassword : kTlsErrorInvalidFormat, result);
    TlsKeyFree(key);
    return nullptr;
}

TlsKey* TlsKeyParsePem(const char* text, size_t length, const uint8_t* password, size_t passwordLength,
                       TlsErrorState* state)
{
    if (text == nullptr || length == 0)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return nullptr;
    }
    if (!TlsErrorStateUsable(state))
        return nullptr;
    TlsScratchBuffer der(length);
    // An empty PEM body gives length 0 with nothing raised; TlsKeyParseDer then raises the invalid
    // argument.
    const size_t derLength = TlsDecodePemBlock(text, length, der.Get(), state);
    TlsKey* key = TlsErrorStateUsable(state) ? TlsKeyParseDer(der.Get(), derLength, password, passwordLength, state) : nullptr;
    mbedtls_platform_zeroize(der.Get(), length);
    return key;
}

void TlsKeyFree(TlsKey* key)
{
    if (key == nullptr)
        return;
    mbedtls_pk_free(&key->pk);
    VZ_FREE(kMemSecure, key);
}
