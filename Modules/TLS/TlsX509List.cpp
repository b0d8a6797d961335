/*
 * Manages certificate lists as mbedTLS chains and gives out references to their entries. Appending
 * parses DER into the chain, which keeps its own copy of the bytes; PEM text is first split into
 * blocks, each decoded to DER. The first entry is embedded in the list object, so an empty list is
 * a first entry without raw bytes, which is what HasCertificate tests. References point into the
 * list and end with TlsX509ListFree.
 */
#include <cstring>
#include "Modules/TLS/TlsObjects.h"
#include "Modules/TLS/TlsPem.h"
#include "Modules/TLS/TlsScratchBuffer.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
bool HasCertificate(const mbedtls_x509_crt* entry)
{
    return entry != nullptr && entry->raw.len > 0;
}
} // namespace

int TlsCopyCertificates(mbedtls_x509_crt& target, const mbedtls_x509_crt* source)
{
    // The source must not be target's own chain, or the walk would keep reaching the entries it
    // appends. After a failure the certificates already copied stay in target.
    for (const mbedtls_x509_crt* entry = source; HasCertificate(entry); entry = entry->next)
        if (const int result = mbedtls_x509_crt_parse_der(&target, entry->raw.p, entry->raw.len))
            return result;
    return 0;
}

size_t TlsX509ExportDer(TlsRef certificate, uint8_t* buffer, size_t bufferSize, TlsErrorState* state)
{
    const mbedtls_x509_crt* entry = TlsCertificateFromRef(certificate);
    if (!HasCertificate(entry))
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return 0;
    }
    if (!TlsErrorStateUsable(state))
        return 0;
    // A null buffer asks for the size: a certificate of 1200 bytes returns 1200 and copies
    // nothing, while a real buffer of 1000 bytes raises buffer-too-small.
    if (buffer == nullptr)
        return entry->raw.len;
    if (bufferSize < entry->raw.len)
    {
        TlsErrorStateRaise(state, kTlsErrorBufferTooSmall);
        return 0;
    }
    std::memcpy(buffer, entry->raw.p, entry->raw.len);
    return entry->raw.len;
}

TlsRef TlsX509ListGetRef(TlsX509List* list, TlsErrorState* state)
{
    if (list == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsInvalidRef;
    }
    if (!TlsErrorStateUsable(state))
        return kTlsInvalidRef;
    return TlsRefFromPointer(&list->chain);
}

TlsRef TlsX509ListGetX509(TlsRef list, size_t index, TlsErrorState* state)
{
    const mbedtls_x509_crt* entry = TlsCertificateFromRef(list);
    if (entry == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return kTlsInvalidRef;
    }
    if (!TlsErrorStateUsable(state))
        return kTlsInvalidRef;
    for (size_t i = 0; i < index && entry != nullptr; ++i)
        entry = entry->next;
    // Running past the end raises nothing: in a list of two, index 2 returns the invalid reference
    // and the state stays at success, so a caller can walk the list until then.
    return HasCertificate(entry) ? TlsRefFromPointer(entry) : kTlsInvalidRef;
}

TlsX509List* TlsX509ListCreate(TlsErrorState* state)
{
    if (!TlsErrorStateUsable(state))
        return nullptr;
    TlsX509List* list = static_cast<TlsX509List*>(VZ_MALLOC_ALIGNED(kMemSecure, sizeof(TlsX509List), 16));
    mbedtls_x509_crt_init(&list->chain);
    return list;
}

void TlsX509ListAppend(TlsX509List* list, TlsRef certificate, TlsErrorState* state)
{
    const mbedtls_x509_crt* entry = TlsCertificateFromRef(certificate);
    if (list == nullptr || !HasCertificate(entry))
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return;
    }
    if (!TlsErrorStateUsable(state))
        return;
    // Copies this one entry, not those linked after it. Its bytes come from a parsed certificate,
    // so a failure counts as internal, not as bad format.
    if (const int result = mbedtls_x509_crt_parse_der(&list->chain, entry->raw.p, entry->raw.len))
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInternal, result);
}

void TlsX509ListAppendDer(TlsX509List* list, const uint8_t* bytes, size_t length, TlsErrorState* state)
{
    if (list == nullptr || bytes == nullptr || length == 0)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return;
    }
    if (!TlsErrorStateUsable(state))
        return;
    if (const int result = mbedtls_x509_crt_parse_der(&list->chain, bytes, length))
        TlsErrorStateRaiseWithNumber(state, kTlsErrorInvalidFormat, result);
}

size_t TlsX509ListAppendPem(TlsX509List* list, const char* text, size_t length, TlsErrorState* state)
{
    if (list == nullptr || text == nullptr)
    {
        TlsErrorStateRaise(state, kTlsErrorInvalidArgument);
        return 0;
    }
    if (!TlsErrorStateUsable(state))
        return 0;
    static const char kBegin[] = "-----BEGIN ";
    const size_t beginLength = sizeof(kBegin) - 1;
    TlsScratchBuffer der(length);
    size_t count = 0;
    for (size_t at = 0; at + beginLength <= length; ++at)
    {
        if (std::memcmp(text + at, kBegin, beginLength) != 0)
            continue;
        // Each block on its own state: a broken one is reported, the good ones still count.
        TlsErrorState block = TlsErrorStateCreate();
        const size_t derLength = TlsDecodePemBlock(text + at, length - at, der.Get(), &block);
        if (TlsErrorStateUsable(&block))
            TlsX509ListAppendDer(list, der.Get(), derLength, &block);
        // With three blocks of which the second is broken, the result is 2 and state holds the
        // second's failure; a later broken block would replace it.
        if (TlsErrorStateUsable(&block))
            ++count;
        else
            *state = block;
        // With the loop's own step this moves 11 characters, just past the marker and not past the
        // block, so a block lacking its END line cannot hide the one after it.
        at += beginLength - 1;
    }
    if (count != 0)
        return count;
    // Blank text counts as an empty list, not an error. If a block has already failed, the raise
    // below changes nothing, because the code set first stays.
    for (size_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (c != ' ' && (c < 9 || c > 13))
        {
            TlsErrorStateRaise(state, kTlsErrorInvalidFormat);
            break;
        }
    }
    return 0;
}

void TlsX509ListFree(TlsX509List* list)
{
    if (list == nullptr)
        return;
    mbedtls_x509_crt_free(&list->chain);
    VZ_FREE(kMemSecure, list);
}
