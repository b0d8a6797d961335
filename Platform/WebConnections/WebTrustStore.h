#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/WebConnections/URLAuthenticationChallenge.h"

struct mbedtls_x509_crt;

// The anchors a server's chain is checked against: the system's CA bundle, plus the certificates a
// test adds (the stand-in of a profile installed on the device). Any thread.
// Loads the system bundle and the added anchors into an empty chain; false when none could be read.
bool LoadWebTrustAnchors(mbedtls_x509_crt& chain);
// PEM text of one or more certificates; false when it doesn't parse.
bool AddWebTrustAnchor(const std::string& pem);
void ClearAddedWebTrustAnchors();
// The bundle read; a test can point it at a file of its own.
void SetSystemCABundlePath(const std::string& path);

// The server-trust decision of a TLS connection, filled by the platform's security layer: it gets
// the peer's chain (DER, leaf first) and the host asked for, and answers the trust result. Unset,
// the connection judges the chain against the anchors above itself. Any thread.
typedef URLAuthenticationChallenge::TrustResult (*WebServerTrustEvaluator)(const std::vector<std::vector<uint8_t>>& chain,
                                                                           const std::string& host);
void SetWebServerTrustEvaluator(WebServerTrustEvaluator evaluator);
WebServerTrustEvaluator GetWebServerTrustEvaluator();
