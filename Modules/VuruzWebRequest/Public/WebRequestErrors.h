#pragma once
#include <cstdint>

// The web error codes that requests, transports and handlers record. 0 and 1 are success (1: the
// download handler held its content already, so nothing was exchanged); 10 is the HTTP error.
enum WebError : uint32_t
{
    kWebErrorOK = 0,
    kWebErrorNoTransferNeeded = 1,
    kWebErrorUnknown = 2,
    kWebErrorBackendInitialization = 3,
    kWebErrorUnsupportedProtocol = 4,
    kWebErrorMalformedUrl = 5,
    kWebErrorCannotResolveProxy = 6,
    kWebErrorCannotResolveHost = 7,
    kWebErrorCannotConnectToHost = 8,
    kWebErrorHTTPError = 10,
    kWebErrorWriteError = 11,
    kWebErrorReadError = 12,
    kWebErrorOutOfMemory = 13,
    kWebErrorTimeout = 14,
    kWebErrorSSLCannotConnect = 16,
    kWebErrorAborted = 17,
    kWebErrorTooManyRedirects = 18,
    kWebErrorNoSSL = 20,
    kWebErrorSSLCertificateError = 23,
    kWebErrorUnrecognizedContentEncoding = 26,
    kWebErrorLoginFailed = 27,
    kWebErrorRedirectLimitInvalid = 29,
    kWebErrorInvalidRedirect = 30,
    kWebErrorCannotModifyRequest = 31,
    kWebErrorHeaderNameContainsInvalidCharacters = 32,
    kWebErrorHeaderValueContainsInvalidCharacters = 33,
    kWebErrorCannotOverrideSystemHeaders = 34,
    kWebErrorAlreadySent = 35,
    kWebErrorInvalidMethod = 36,
    kWebErrorNotImplemented = 37,
    kWebErrorNoInternetConnection = 38,
};

// Null below 2 and above 38.
const char* GetWebErrorText(uint32_t code);
// "Unknown HTTP status" for every status without a reason phrase of its own.
const char* GetHTTPStatusText(int64_t status);

inline bool IsWebErrorFailure(uint64_t code)
{
    return code >= kWebErrorUnknown;
}
